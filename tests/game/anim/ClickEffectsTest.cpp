#include "game/anim/ClickEffects.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "game/anim/CommonAnimation.h"
#include "game/shell/FrameManager.h"
#include "game/base/GameController.h"
#include "game/base/ResourcesManager.h"
#include "game/ui/GameTool.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UIUtils.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::SceneObject;
using engine::Vector2;

// The shipped effect, loaded and attached the way the game controller does it.
class ClickEffectsTest : public uitest::UiFixture {
protected:
  ClickEffectsTest() { canvas = MakeCanvas(); }

  ClickEffects* Load() {
    SceneObject* go = ResourcesManager::Instance().GetSceneObject("Effect/ClickEffects", "ClickEffects", nullptr);
    if (!go) return nullptr;
    UIUtils::AttachAndReset(go, canvas, nullptr);
    return GameTool::GetCom<ClickEffects>(go);
  }
  // Frames until `done` holds, at most `limit`; the number run, or -1.
  template <class F>
  int FramesUntil(F done, int limit = 240) {
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (done()) return i;
    }
    return -1;
  }
  static SceneObject* Ring(ClickEffects* e) { return e->anim->gameObject(); }
  static SceneObject* Ring1(ClickEffects* e) { return e->anim1->gameObject(); }

  SceneObject* canvas = nullptr;
};

TEST_F(ClickEffectsTest, OneCycleFromLoadToFree) {
  ClickEffects* fx = Load();
  ASSERT_NE(fx, nullptr);
  ASSERT_TRUE(fx->anim && fx->anim1);
  EXPECT_NE(fx->anim.get(), fx->anim1.get());
  fx->Play();
  EXPECT_FALSE(fx->isPlaying);  // a fresh effect is in use until its second ring ends

  // The first ring hides at its end; the effect is still showing and must not be taken.
  const int firstEnd = FramesUntil([&] { return !Ring(fx)->activeSelf(); });
  ASSERT_GT(firstEnd, 0);
  EXPECT_EQ(Ring(fx)->rectTransform()->sizeDelta, Vector2(0, 0));
  EXPECT_TRUE(fx->gameObject()->activeSelf());
  EXPECT_FALSE(fx->isPlaying);

  const int secondEnd = FramesUntil([&] { return fx->isPlaying; });
  ASSERT_GT(secondEnd, 0);
  EXPECT_FALSE(fx->gameObject()->activeSelf());
  EXPECT_EQ(Ring1(fx)->rectTransform()->sizeDelta, Vector2(0, 0));
  // About half a second in all at 60 frames per second.
  EXPECT_GT(firstEnd + secondEnd, 15);
  EXPECT_LT(firstEnd + secondEnd, 60);
}

TEST_F(ClickEffectsTest, AFreedEffectPlaysAgainFromTheFirstKeys) {
  ClickEffects* fx = Load();
  ASSERT_NE(fx, nullptr);
  fx->Play();
  ASSERT_GT(FramesUntil([&] { return fx->isPlaying; }), 0);

  fx->Play();
  EXPECT_FALSE(fx->isPlaying);
  EXPECT_TRUE(fx->gameObject()->activeSelf());
  EXPECT_TRUE(Ring(fx)->activeSelf());
  Frame();
  const Vector2 early = Ring(fx)->rectTransform()->sizeDelta;
  EXPECT_GT(early.x, 0);
  EXPECT_LT(early.x, 20);  // growing again from nothing
  ASSERT_GT(FramesUntil([&] { return fx->isPlaying; }), 0);
  EXPECT_FALSE(fx->gameObject()->activeSelf());
}

TEST_F(ClickEffectsTest, EndCallbacksGivenBeforehandAreKept) {
  SceneObject* root = rt.CreateRoot("Detached");
  root->SetActive(false);
  SceneObject* e = root->CreateChild("fx");
  auto* a = e->CreateChild("ring")->AddComponent<CommonAnimation>();
  auto* b = e->CreateChild("ring1")->AddComponent<CommonAnimation>();
  int own = 0;
  a->sizeEndAction = [&] { ++own; };
  auto* fx = e->AddComponent<ClickEffects>();
  fx->anim = a;
  fx->anim1 = b;
  root->SetActive(true);  // wakes the effect
  a->sizeEndAction();
  EXPECT_EQ(own, 1);
  EXPECT_TRUE(a->gameObject()->activeSelf());  // not replaced by AnimEnd
  ASSERT_TRUE(static_cast<bool>(b->sizeEndAction));
  b->sizeEndAction();
  EXPECT_TRUE(fx->isPlaying);
  EXPECT_FALSE(e->activeSelf());
}

TEST_F(ClickEffectsTest, TheEffectNeverTakesTheTap) {
  int clicks = 0;
  SceneObject* button = MakeImage(canvas, "btn", {0, 0}, {200, 200})->gameObject();
  UIEventListener::Get(button)->onClick = [&] { ++clicks; };
  ClickEffects* fx = Load();
  ASSERT_NE(fx, nullptr);
  fx->Play();
  for (int i = 0; i < 8; ++i) Frame();  // rings grown over the button
  ASSERT_GT(Ring(fx)->rectTransform()->sizeDelta.x, 20);
  Tap(WindowOf(button));
  EXPECT_EQ(clicks, 1);
}

// The game controller's pool with the real rings: whether an effect may be taken is decided by
// its rings' timing alone (the controller's own choice is tested with the shell).
class ClickEffectsPoolTest : public ClickEffectsTest {
protected:
  ClickEffectsPoolTest() {
    canvas->AddComponent<FrameManager>()->canvas = canvas->GetComponent<engine::Canvas>();
    MakeImage(canvas, "Back", {0, 0}, {1136, 640})->gameObject()->tag = "Effects";
    controller = rt.CreateRoot("GameController")->AddComponent<GameController>();
    Frame();
  }
  std::vector<ClickEffects*> Pool() const {
    std::vector<ClickEffects*> out;
    for (const auto& e : controller->effects()) out.push_back(e.get());
    return out;
  }
  GameController* controller = nullptr;
};

TEST_F(ClickEffectsPoolTest, QuickTapsTakeFreshEffectsAndAFreedOneIsReused) {
  Tap({100, 100});
  Tap({300, 300});
  Tap({500, 200});
  const auto pool = Pool();
  ASSERT_EQ(pool.size(), 3u);  // each still showing when the next tap came
  for (ClickEffects* e : pool) {
    EXPECT_FALSE(e->isPlaying);
    EXPECT_TRUE(e->gameObject()->activeSelf());
  }
  ASSERT_GT(FramesUntil([&] { return pool[0]->isPlaying && pool[1]->isPlaying && pool[2]->isPlaying; }), 0);
  Tap({700, 400});
  EXPECT_EQ(Pool(), pool);  // no new effect: the first free one
  EXPECT_FALSE(pool[0]->isPlaying);
  EXPECT_TRUE(pool[1]->isPlaying);
  EXPECT_TRUE(pool[0]->gameObject()->activeSelf());
}

}  // namespace
