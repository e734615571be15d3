/*
 * Taps a RadioButton and checks which of its two child objects is shown and what onValueChange
 * reports. Make builds the toggle with its start state and runs one frame, so a test begins with
 * the toggle already started.
 */
#include "game/ui/RadioButton.h"

#include <gtest/gtest.h>

#include "game/ui/UIEventListener.h"
#include "tests/game/ui/GameUiFixture.h"

namespace {

class RadioButtonTest : public rrtest::GameUiFixture {
protected:
  void Make(bool loop, bool isTrue) {
    go = MakeImage(canvas, "lamp", {0, 0}, {120, 120})->gameObject();
    on = go->CreateChild("on");
    off = go->CreateChild("off");
    toggle = go->AddComponent<RadioButton>();
    toggle->loop = loop;
    toggle->isTrue = isTrue;
    toggle->trueOption = on;
    toggle->falseOption = off;
    toggle->onValueChange = [this](bool v) { reports.push_back(v); };
    // A level script's own click, set before the toggle starts.
    UIEventListener::Get(go)->onClick = [this] { ++levelClicks; };
    Frame();
  }

  engine::SceneObject *go = nullptr, *on = nullptr, *off = nullptr;
  RadioButton* toggle = nullptr;
  std::vector<bool> reports;
  int levelClicks = 0;
};

TEST_F(RadioButtonTest, AOneShotToggleFlipsReportsAndGoesInertWithTheLevelsClick) {
  Make(false, false);
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  Tap(go);
  EXPECT_EQ(levelClicks, 1) << "the earlier click runs first";
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  // The first tap used up the toggle, so neither its report nor the level's own click may run
  // again.
  Tap(go);
  EXPECT_EQ(levelClicks, 1);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(RadioButtonTest, ALoopingToggleFlipsOnEveryTapUnlessNotInteractable) {
  Make(true, true);
  Tap(go);
  Tap(go);
  // The toggle starts out true, so the first tap reports false and the second true.
  EXPECT_EQ(reports, (std::vector<bool>{false, true}));
  toggle->interactable = false;
  Tap(go);
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(RadioButtonTest, SetValueReportsEvenWithoutAChange) {
  Make(true, false);
  toggle->SetValue(false);
  // The value was already false, yet the call is reported, so listeners must cope with a repeated
  // value.
  EXPECT_EQ(reports, std::vector<bool>{false});
  toggle->SetValue(true);
  EXPECT_TRUE(on->activeSelf());
  EXPECT_EQ(reports, (std::vector<bool>{false, true}));
}

}  // namespace
