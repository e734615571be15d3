/*
 * Taps a canvas button twice and checks that its group's alpha goes from 0 to 1 and back. The
 * value it reports is isTrue as configured, not whether the group is now visible, so both taps
 * report false.
 */
#include "game/ui/CanvasButton.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "game/ui/UIEventListener.h"
#include "tests/game/ui/GameUiFixture.h"

namespace {

class CanvasButtonTest : public rrtest::GameUiFixture {};

TEST_F(CanvasButtonTest, TapsFadeInAndOutAndReportTheConfiguredState) {
  engine::SceneObject* go = MakeImage(canvas, "curtain", {0, 0}, {200, 200})->gameObject();
  int other = 0;
  UIEventListener::Get(go)->onClick = [&] { ++other; };
  auto* button = go->AddComponent<CanvasButton>();
  button->isTrue = false;
  button->Loop = true;
  std::vector<bool> reports;
  button->onValueChange = [&](bool v) { reports.push_back(v); };
  Frame();
  ASSERT_NE(button->canvas(), nullptr);
  EXPECT_EQ(button->canvas()->alpha, 0.f);

  Tap(go);
  EXPECT_EQ(button->canvas()->alpha, 1.f);
  Tap(go);
  EXPECT_EQ(button->canvas()->alpha, 0.f);
  EXPECT_EQ(reports, (std::vector<bool>{false, false}));
  EXPECT_EQ(other, 0) << "its tap replaced the object's other click";

  // Without Loop, one more tap leaves the group no longer interactable.
  button->Loop = false;
  Tap(go);
  EXPECT_FALSE(button->canvas()->interactable);
}

}  // namespace
