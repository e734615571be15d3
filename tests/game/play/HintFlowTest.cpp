#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/play/GetHintNode.h"
#include "game/play/HintItem.h"
#include "game/play/HintNode.h"
#include "game/play/LTLocalization.h"
#include "game/play/MenuNode.h"
#include "game/sdk/AdsManager.h"
#include "tests/game/play/PlayWorld.h"

namespace playtest {
namespace {

class HintFlowTest : public ::testing::Test {
protected:
  void SetUp() override {
    p.WriteLevel("Lv_6", 1136);
    ASSERT_NE(p.Open("Lv_6"), nullptr);
  }
  GetHintNode* Popup() { return NodeManager::GetNode<GetHintNode>(); }
  // A null component counts as not shown, so tests that expect false check the pointer first where
  // its absence would matter. Activity in the hierarchy also covers a closed popup around an
  // active child.
  bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  std::string HintButtonSprite() { return PlayWorld::Hud()->tiShiBtn->GetComponent<engine::Image>()->sprite->name; }

  PlayWorld p;
};

TEST_F(HintFlowTest, TwoWatchedVideosUnlockTheHintThenTheAnswer) {
  EXPECT_EQ(HintButtonSprite(), "btn_tishiwu");
  ASSERT_EQ(p.Run("tap tiShiBtn\nframes 1"), "");
  EXPECT_EQ(p.ads->videos, 1);
  // One watched video unlocks one step: the hint is set while the answer still waits for the
  // second.
  EXPECT_TRUE(PlayWorld::Record(6).hint);
  EXPECT_FALSE(PlayWorld::Record(6).answer);
  EXPECT_EQ(HintButtonSprite(), "btn_tishiyou") << "the HUD follows the record";
  GetHintNode* popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Shown(popup));
  EXPECT_TRUE(Shown(popup->text_ts.get()));
  EXPECT_EQ(popup->text_ts->text, LTLocalization::GetText("t6"));
  EXPECT_FALSE(Shown(popup->btn_hdts.get()));
  EXPECT_TRUE(Shown(popup->btn_hdda.get()));
  EXPECT_TRUE(popup->btn_hdda->interactable);
  EXPECT_FALSE(Shown(popup->btn_wzda.get()));

  // The answer's own callback opens the answer first; the HUD's handler then brings the unlocking
  // popup back, now offering the answer.
  ASSERT_EQ(p.Run("tap btn_hdda\nframes 1"), "");
  EXPECT_EQ(p.ads->videos, 2);
  EXPECT_TRUE(PlayWorld::Record(6).answer);
  // The result callback has to be gone once it has run, or a later video could trigger this unlock
  // again.
  EXPECT_FALSE(AdsManager::Instance().showResultEvent);
  EXPECT_TRUE(Shown(Popup()));
  // The answer page must exist yet be hidden, which proves it was opened and then covered by the
  // popup.
  ASSERT_NE(NodeManager::GetNode<HintNode>(), nullptr);
  EXPECT_FALSE(Shown(NodeManager::GetNode<HintNode>()));
  EXPECT_TRUE(Shown(popup->btn_wzda.get()));
  EXPECT_FALSE(Shown(popup->btn_hdda.get()));

  ASSERT_EQ(p.Run("tap btn_wzda\nframes 1\nexpect node HintNode"), "");
}

TEST_F(HintFlowTest, AnAbandonedVideoStillOpensThePopupWithNothingUnlocked) {
  p.ads->watched = false;
  ASSERT_EQ(p.Run("tap tiShiBtn\nframes 1\nexpect node GetHintNode"), "");
  EXPECT_FALSE(PlayWorld::Record(6).hint);
  GetHintNode* popup = Popup();
  EXPECT_FALSE(Shown(popup->text_ts.get()));
  EXPECT_TRUE(Shown(popup->btn_hdts.get()));
  EXPECT_TRUE(Shown(popup->btn_hdda.get()));
  EXPECT_FALSE(popup->btn_hdda->interactable) << "the answer needs the hint first";
  ASSERT_EQ(p.Run("tap btn_hdda\nframes 1"), "");
  // Still one video, the abandoned one: the tap on the disabled answer button started none.
  EXPECT_EQ(p.ads->videos, 1);

  p.ads->watched = true;
  ASSERT_EQ(p.Run("tap btn_hdts\nframes 1"), "");
  EXPECT_TRUE(PlayWorld::Record(6).hint);
  EXPECT_TRUE(popup->btn_hdda->interactable) << "the open popup follows the record at once";
}

TEST_F(HintFlowTest, TheHudButtonUnlocksTheAnswerOnceTheHintIsOpen) {
  // With the hint already in the record, the same HUD button goes on to the next locked step, the
  // answer.
  LevelData& record = PlayWorld::Record(6);
  record.hint = true;
  DataManage::Instance().SetLevelData(record);
  ASSERT_EQ(p.Run("tap tiShiBtn\nframes 1"), "");
  EXPECT_TRUE(PlayWorld::Record(6).answer);
}

TEST_F(HintFlowTest, TheMenuAttachesItsVolumeSliderOncePerOpening) {
  ASSERT_EQ(p.Run("tap menuBtn\nframes 1\nexpect node MenuNode"), "");
  MenuNode* menu = NodeManager::GetNode<MenuNode>();
  EXPECT_EQ(menu->slider->onValueChanged.GetListenerCount(), 1);
  ASSERT_EQ(p.Run("tap Canvas/Lv_6/MenuNode/window/btnClose\nframes 1\ntap menuBtn\nframes 1"), "");
  // A listener added at each opening would make this 2, and every slider change would be handled
  // twice.
  EXPECT_EQ(menu->slider->onValueChanged.GetListenerCount(), 1);
  // Setting the value through the slider fires its listener, which is how the volume arrives in
  // AudioManager.
  menu->slider->value(0.25f);
  EXPECT_FLOAT_EQ(AudioManager::Instance().SoundValue(), 0.25f);
  // Its hint button is the HUD's.
  ASSERT_EQ(p.Run("tap tishiBtn\nframes 1\nexpect node GetHintNode"), "");
  EXPECT_TRUE(PlayWorld::Record(6).hint);
}

class HintPagesTest : public ::testing::Test {
protected:
  // Called by each test rather than from SetUp, because the number of hints must be in the table
  // before the level opens. Existing rows of level 6 go first, so the page count equals `hints`.
  void Open(int hints) {
    auto& table = DataManage::Instance().hintList;
    std::erase_if(table, [](const HintData& h) { return h.Level == 6; });
    // Open(2) adds ids 60 and 61 with the names lv6_1 and lv6_2.
    for (int i = 0; i < hints; ++i) table.push_back({60 + i, 6, "lv6_" + std::to_string(i + 1), false});
    p.WriteLevel("Lv_6", 1136);
    ASSERT_NE(p.Open("Lv_6"), nullptr);
    node = NodeManager::OpenNode<HintNode>(true, true);
    ASSERT_NE(node, nullptr);
  }
  // The content moves left as pages advance: 0 is the first page and -560 the second.
  float PageX() { return node->scrollRect->content->transform()->localPosition().x; }
  bool Left() { return node->leftBtn->activeSelf(); }
  bool Right() { return node->rightBtn->activeSelf(); }

  PlayWorld p;
  HintNode* node = nullptr;
};

TEST_F(HintPagesTest, TwoHintsMakeTwoPagesWithOneArrowEach) {
  Open(2);
  EXPECT_TRUE(node->hintItems[0]->gameObject()->activeSelf());
  EXPECT_TRUE(node->hintItems[1]->gameObject()->activeSelf());
  EXPECT_EQ(PageX(), 0.f);
  EXPECT_FALSE(Left());
  EXPECT_TRUE(Right());
  ASSERT_EQ(p.Run("tap rightBtn"), "");  // the first step of the slide ends the tap's frame
  // The tap's frame made step one, so these four make five, still short of 0.1 s. The sixth
  // completes it, which fits frames of 1/60 s.
  p.Frames(4);
  EXPECT_GT(PageX(), -560.f) << "a 0.1 s slide";
  p.Frames(1);
  EXPECT_EQ(PageX(), -560.f);
  EXPECT_TRUE(Left());
  EXPECT_FALSE(Right());
  // Six frames after the tap's own step are one more than the slide needs.
  ASSERT_EQ(p.Run("tap leftBtn\nframes 6"), "");
  EXPECT_EQ(PageX(), 0.f);
  EXPECT_FALSE(Left());
  EXPECT_TRUE(Right());

  node->Close(false);
  EXPECT_FALSE(node->hintItems[0]->gameObject()->activeSelf()) << "closing hides the pages";
}

TEST_F(HintPagesTest, OneHintShowsNoArrows) {
  Open(1);
  EXPECT_TRUE(node->hintItems[0]->gameObject()->activeSelf());
  // The second page object exists even with one hint; it is merely left inactive.
  EXPECT_FALSE(node->hintItems[1]->gameObject()->activeSelf());
  EXPECT_FALSE(Left());
  EXPECT_FALSE(Right());
}

}  // namespace
}  // namespace playtest
