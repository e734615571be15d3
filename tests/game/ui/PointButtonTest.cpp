/*
 * Taps a PointButton and runs frames to see it slide between startPos and targetPos. The tests
 * watch the object's y and the number of endAction calls, which depend on needNum and loop.
 */
#include "game/ui/PointButton.h"

#include <gtest/gtest.h>

#include "game/ui/UIEventListener.h"
#include "tests/game/ui/GameUiFixture.h"

namespace {

class PointButtonTest : public rrtest::GameUiFixture {
protected:
  PointButtonTest() {
    go = MakeImage(canvas, "slider", {0, 0}, {100, 100})->gameObject();
    button = go->AddComponent<PointButton>();
    button->startPos = {0, 0, 0};
    button->targetPos = {0, -200, 0};
    button->endAction = [this] { ++ends; };
    Frame();  // Start: the tap handler
  }
  float Y() const { return go->transform()->localPosition().y; }

  engine::SceneObject* go = nullptr;
  PointButton* button = nullptr;
  int ends = 0;
};

TEST_F(PointButtonTest, WithNeedNumZeroTheFirstSlideCompletesItForGood) {
  Tap(go);
  EXPECT_TRUE(button->isOn());
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(Y(), -200.f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(go->GetComponent<UIEventListener>()->onClick) << "the switch goes dead";
  Tap(WindowOf(go));
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(Y(), -200.f);
  EXPECT_EQ(ends, 1);
}

TEST_F(PointButtonTest, TapsDuringASlideAreIgnoredAndNeedNumCountsSlides) {
  button->needNum = 1;
  Tap(go);
  Frame();
  // The tap position is worked out afresh because the button has already moved.
  Tap(WindowOf(go));  // mid-slide
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_EQ(Y(), -200.f);
  EXPECT_TRUE(button->isOn()) << "the second tap changed nothing";
  // Just one slide is counted. With needNum at 1 that is not yet enough, so endAction has not run.
  EXPECT_EQ(button->curNum(), 1);
  EXPECT_EQ(ends, 0);
  Tap(WindowOf(go));
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_EQ(Y(), 0.f) << "back to the start";
  EXPECT_EQ(ends, 1) << "slide number needNum + 1 completes it";
}

TEST_F(PointButtonTest, ALoopingSwitchNeverCompletes) {
  button->loop = true;
  for (int k = 0; k < 3; ++k) {
    Tap(WindowOf(go));
    for (int i = 0; i < 8; ++i) Frame();
  }
  // Three slides, an odd number, leave the button at the target; a looping button does not call
  // endAction for any of them.
  EXPECT_EQ(Y(), -200.f);
  EXPECT_EQ(ends, 0);
  button->SetValue(false);
  EXPECT_EQ(ends, 1) << "SetValue reports without moving";
  EXPECT_EQ(Y(), -200.f);
}

}  // namespace
