/*
 * Taps a SwapButton that holds three sprites and checks which one its image shows and how often
 * the callback ran.
 */
#include "game/ui/SwapButton.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/game/ui/GameUiFixture.h"

namespace {

class SwapButtonTest : public rrtest::GameUiFixture {
protected:
  void Make(bool loop) {
    engine::Image* image = MakeImage(canvas, "clock", {0, 0}, {120, 120});
    go = image->gameObject();
    swap = go->AddComponent<SwapButton>();
    swap->img = image;
    swap->loop = loop;
    for (int i = 0; i < 3; ++i) {
      auto s = std::make_shared<engine::Sprite>();
      s->name = "s" + std::to_string(i);
      swap->spriteList.push_back(s);
    }
    image->sprite = swap->spriteList[0];
    swap->call = [this] { ++calls; };
    // One frame runs before the first tap, so that the component has started.
    Frame();
  }
  std::string Shown() const { return go->GetComponent<engine::Image>()->sprite->name; }

  engine::SceneObject* go = nullptr;
  SwapButton* swap = nullptr;
  int calls = 0;
};

TEST_F(SwapButtonTest, TapsStepThroughTheSpritesAndTheLastCalls) {
  Make(false);
  Tap(go);
  EXPECT_EQ(Shown(), "s1");
  EXPECT_EQ(calls, 0);
  Tap(go);
  EXPECT_EQ(Shown(), "s2");
  // The callback runs on arriving at the last sprite, not on a tap made after it.
  EXPECT_EQ(calls, 1);
  Tap(go);
  Tap(go);
  EXPECT_EQ(Shown(), "s2") << "nothing new past the end";
  EXPECT_EQ(calls, 1);
}

TEST_F(SwapButtonTest, ALoopWrapsToTheFirstSprite) {
  Make(true);
  Tap(go);
  Tap(go);
  Tap(go);
  EXPECT_EQ(Shown(), "s0");
  Tap(go);
  Tap(go);
  EXPECT_EQ(Shown(), "s2");
  // The five taps show s1, s2, s0, s1 and s2; the last sprite is reached twice, once in each
  // round.
  EXPECT_EQ(calls, 2);
}

}  // namespace
