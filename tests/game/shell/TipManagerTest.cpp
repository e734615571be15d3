/*
 * Checks the layer that shows alerts, toasts and questions above the game. Each test opens tips
 * through the single manager, moves the virtual clock or taps a button, then looks at the layer's
 * children and at how often each callback ran. Toasts get an object each, whereas one question
 * object is reused; whether that object is hidden or destroyed depends on how it ended.
 */
#include "game/shell/TipManager.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/play/LevelFrame.h"
#include "game/shell/FrameManager.h"
#include "tests/game/shell/GameWorld.h"

namespace shelltest {
namespace {

class TipManagerTest : public ::testing::Test {
protected:
  World w{true, 284, 160};  // seconds of frames: a small screen keeps drawing them cheap
  int sure = 0, cancel = 0;
  TipManager* tips = nullptr;

  void SetUp() override {
    w.Frames(2);
    tips = TipManager::Instance();
    ASSERT_NE(tips, nullptr);
  }
  CallBack<> Sure() {
    return [this] { ++sure; };
  }
  CallBack<> Cancel() {
    return [this] { ++cancel; };
  }
  // Hidden tips are listed too, so an empty result means destroyed, while a listed but inactive
  // tip was only hidden.
  std::vector<engine::SceneObject*> Tips(const std::string& name) const {
    std::vector<engine::SceneObject*> out;
    for (const auto& c : tips->gameObject()->children())
      if (c->name() == name) out.push_back(c.get());
    return out;
  }
  static std::string Describe(engine::SceneObject* tip) {
    return tip->Find("Describe")->GetComponent<engine::Text>()->text;
  }
};

TEST_F(TipManagerTest, TheLayerSitsOnTopOfTheCanvasAndOutlivesFrames) {
  engine::SceneObject* layer = tips->gameObject();
  EXPECT_EQ(layer->name(), "TipManager");
  // Parented to the canvas and not to a frame, which is why replacing the frame leaves the layer
  // and its tips alone.
  EXPECT_EQ(layer->parent(), w.canvas);
  EXPECT_EQ(TipManager::Instance(), tips);

  tips->OpenTip(TipType::AlertTip, "hello", 0);
  w.Frames(1);
  EXPECT_EQ(layer->GetSiblingIndex() + 1, static_cast<int>(w.canvas->childCount()));
  FrameManager::Instance()->OpenFrame("Lv_2", true);
  w.Frames(1);
  EXPECT_EQ(TipManager::Instance(), tips);
  ASSERT_EQ(Tips("AlertTip").size(), 1u);
  EXPECT_TRUE(Tips("AlertTip")[0]->activeSelf());
  // The level went beneath the tips.
  EXPECT_LT(FrameManager::Instance()->CurrentFrame()->gameObject()->GetSiblingIndex(), layer->GetSiblingIndex());
}

TEST_F(TipManagerTest, ToastsAreSeparateAndEachGoesByItsBackgroundOrAfterTwoSeconds) {
  tips->OpenTip(TipType::SimpleTip, "one", 0);
  ASSERT_EQ(w.Run("wait 1"), "");
  tips->OpenTip(TipType::SimpleTip, "two", 0);
  w.Frames(1);
  auto toasts = Tips("SimpleTip");
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(Describe(toasts[0]), "one");
  EXPECT_EQ(Describe(toasts[1]), "two");
  EXPECT_TRUE(toasts[0]->Find("Timer")->activeSelf()) << "a toast always has a timeout";

  // The first toast is now 1 + 1.1 = 2.1 s old and gone; the second, opened a second later, has
  // about 0.9 s left.
  ASSERT_EQ(w.Run("wait 1.1"), "");
  ASSERT_EQ(Tips("SimpleTip").size(), 1u) << "the first toast timed out after 2 s";
  EXPECT_EQ(Describe(Tips("SimpleTip")[0]), "two");
  ASSERT_EQ(w.Run("tap Canvas/TipManager/SimpleTip/Background\nframes 1"), "");
  EXPECT_TRUE(Tips("SimpleTip").empty());
}

TEST_F(TipManagerTest, AnUnansweredQuestionTimesOutIntoItsCancel) {
  tips->OpenTip(TipType::ChooseTip, "sure?", 5, Sure(), Cancel());
  // The timeout is 5 s: nothing may happen at 4.9 s, and at 4.9 + 0.2 = 5.1 s cancel must have
  // run.
  ASSERT_EQ(w.Run("wait 4.9"), "");
  EXPECT_EQ(cancel, 0);
  ASSERT_EQ(w.Run("wait 0.2"), "");
  EXPECT_EQ(cancel, 1);
  EXPECT_EQ(sure, 0);
  // A question that times out is destroyed, whereas one that is answered stays as a hidden child.
  EXPECT_TRUE(Tips("ChooseTip").empty());

  // Made again from its asset for the next question.
  tips->OpenTip(TipType::ChooseTip, "again?", 0, Sure(), Cancel());
  w.Frames(1);
  ASSERT_EQ(Tips("ChooseTip").size(), 1u);
  // A timeout of 0 means none for a question, so its timer is switched off; a toast given 0 still
  // times out.
  EXPECT_FALSE(Tips("ChooseTip")[0]->Find("Timer")->activeSelf());
}

TEST_F(TipManagerTest, ConfirmingRunsSureOnceAndDisarmsTheTimeout) {
  tips->OpenTip(TipType::ChooseTip, "sure?", 3, Sure(), Cancel());
  ASSERT_EQ(w.Run("wait 1\ntap BtnSure\nframes 1"), "");
  EXPECT_EQ(sure, 1);
  ASSERT_EQ(Tips("ChooseTip").size(), 1u) << "kept, hidden, for the next question";
  EXPECT_FALSE(Tips("ChooseTip")[0]->activeSelf());
  // This takes the clock to about 4 s, past the 3 s deadline that the answer at 1 s should have
  // disarmed.
  ASSERT_EQ(w.Run("wait 3"), "");
  EXPECT_EQ(cancel, 0);
  EXPECT_EQ(sure, 1);
}

TEST_F(TipManagerTest, CancelAndCloseButtons) {
  tips->OpenTip(TipType::ChooseTip, "q", 0, Sure(), Cancel());
  ASSERT_EQ(w.Run("tap BtnCancel\nframes 1"), "");
  EXPECT_EQ(cancel, 1);
  tips->OpenTip(TipType::ChooseTip, "q", 0, Sure(), Cancel());
  ASSERT_EQ(w.Run("frames 1\ntap Canvas/TipManager/ChooseTip/BtnClose\nframes 1"), "");
  EXPECT_EQ(sure, 0);
  // The close button runs neither callback: the count is still the 1 from the cancel tap.
  EXPECT_EQ(cancel, 1);
  EXPECT_FALSE(Tips("ChooseTip")[0]->activeSelf());
  EXPECT_EQ(Tips("ChooseTip").size(), 1u) << "one question object, reused";
}

TEST_F(TipManagerTest, AQuestionShownAgainIsNotTimedOutByItsEarlierShowing) {
  tips->OpenTip(TipType::ChooseTip, "first", 2, Sure(), Cancel());
  ASSERT_EQ(w.Run("wait 1\ntap BtnSure"), "");
  int laterCancel = 0;
  tips->OpenTip(TipType::ChooseTip, "second", 0, {}, [&] { ++laterCancel; });
  // The first showing would have timed out at 2 s; the clock is now near 3 s, and the reused
  // object must still be open.
  ASSERT_EQ(w.Run("wait 2"), "");
  ASSERT_EQ(Tips("ChooseTip").size(), 1u);
  EXPECT_TRUE(Tips("ChooseTip")[0]->activeSelf());
  EXPECT_EQ(Describe(Tips("ChooseTip")[0]), "second");
  EXPECT_EQ(cancel + laterCancel, 0);
}

TEST(TipManagerDestroy, ForgetsItsInstanceWhenItsLayerGoes) {
  World w;
  TipManager* first = TipManager::Instance();
  // Destroyed at once, not at the end of the frame, so the next Instance call already has to build
  // a new layer.
  engine::DestroyImmediate(first->gameObject());
  TipManager* second = TipManager::Instance();
  ASSERT_NE(second, nullptr);
  // The new manager may land at the old address, so comparing it with first would prove nothing.
  EXPECT_NE(second->GetInstanceID(), 0u);
  EXPECT_EQ(second->gameObject()->name(), "TipManager");
}

}  // namespace
}  // namespace shelltest
