/*
 * Builds the tween demo page on a bare canvas, runs it for a while and checks that its list is
 * filled and no error is logged.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Text.h"
#include "game/demo/TweenDemoPage.h"
#include "game/menu/UIWarpContent.h"

using namespace engine;

namespace {

TEST(TweenDemoPage, BuildsAndRunsWithTheListFilled) {
  Runtime rt;
  SceneObject* canvas = rt.CreateRoot("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<GraphicRaycaster>();
  SceneObject* page = BuildTweenDemoPage(canvas);
  ASSERT_NE(page, nullptr);
  // 120 steps of 1/60 make two seconds of game time.
  for (int i = 0; i < 120; ++i) rt.RunFrame(1.0 / 60);
  auto* list = page->Find("list")->GetComponent<UIWarpContent>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->dataCount(), 1000);
  // The 1000 entries share 24 row objects. Row 0 shows "Entry 1", as labels count from one.
  EXPECT_EQ(list->listItem.size(), 24u);
  EXPECT_EQ(page->Find("list/content/0/label")->GetComponent<Text>()->text, "Entry 1");
  EXPECT_FALSE(Log::Contains("[ERROR]"));
  EXPECT_EQ(BuildTweenDemoPage(nullptr), nullptr);
}

}  // namespace
