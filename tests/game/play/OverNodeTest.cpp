/*
 * Plays a level to its end in a booted headless game and checks what the result popup shows, saves
 * and leads to. Each test opens Lv_5 through the fixture, ends it with End() and then inspects the
 * popup it gets back, or taps its buttons through scripts run by PlayWorld. The adapters in
 * PlayWorld count ads and analytics events on the way. Caption and picture lookups are also tested
 * without a game, as static functions that ask a predicate which names exist. A derived fixture
 * swaps in its own text table before the level opens, so that captions and riddles have known
 * words.
 */
#include "game/play/OverNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/anim/CommonAnimation.h"
#include "game/menu/MainSelectPanel.h"
#include "game/play/LTLocalization.h"
#include "game/play/LevelRiddle.h"
#include "tests/game/play/PlayWorld.h"

namespace playtest {
namespace {

class OverNodeTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Two consecutive levels are written because "next" from level 5 has to find Lv_6. The width
    // 1136 equals the width of the test screen.
    p.WriteLevel("Lv_5", 1136);
    p.WriteLevel("Lv_6", 1136);
    level = p.Open("Lv_5");
    ASSERT_NE(level, nullptr);
  }
  // Reads the raw bytes, so a comparison before and after catches any change. A file that does not
  // exist reads as an empty string, so its creation counts as a change too.
  std::string Save(const std::string& file) {
    std::ifstream in(p.w.dataDir / "config" / file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Ends the level and waits for the popup and its entry animation.
  OverNode* End(bool pass) {
    // The checks here are EXPECT and not ASSERT because ASSERT can only be used in a function
    // returning void. A missing popup is therefore recorded as a failure and still returned as
    // null.
    level->OverFrame(pass, pass ? "sw_cg" : "sw_sb", 1, false);
    EXPECT_EQ(p.Run("wait 1.05"), "");
    OverNode* over = NodeManager::GetNode<OverNode>();
    EXPECT_NE(over, nullptr);
    return over;
  }
  // Counts the parents as well: an active button under a hidden parent is not shown. A null
  // reference gives false, the same answer as a hidden object.
  bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
  // A picture's name without the language variant the loader preferred ("btn_clear@en").
  static std::string Picture(const engine::Image* image) {
    const std::string& name = image->sprite->name;
    // Without an '@', find gives npos and substr keeps the whole name; "btn_clear@en" is cut at
    // position 9 to "btn_clear".
    return name.substr(0, name.find('@'));
  }
  std::string Badge(OverNode* over) { return Picture(over->anim->GetComponent<engine::Image>()); }

  PlayWorld p;
  LevelFrame* level = nullptr;
};

TEST_F(OverNodeTest, AFirstPassOpensTheNextLevelAndRecordsThePass) {
  BarrierData& barrier = DataManage::Instance().GetBarrierData();
  // The unlock stands at the level being played, so passing level 5 has to raise it to 6. The
  // snapshots below are taken after this change, so the differences found later come from the
  // pass.
  barrier.unlockLevel = 5;
  DataManage::Instance().SetBarrierData(barrier);
  const std::string setBefore = Save("Set.json"), levelBefore = Save("Level.json");

  OverNode* over = End(true);
  EXPECT_EQ(DataManage::Instance().GetBarrierData().unlockLevel, 6);
  EXPECT_TRUE(PlayWorld::Record(5).isPass);
  EXPECT_NE(Save("Set.json"), setBefore);
  EXPECT_NE(Save("Level.json"), levelBefore);
  EXPECT_NE(Save("Set.json").find("\"unlockLevel\":6"), std::string::npos);
  EXPECT_TRUE(p.analytics->events.empty()) << "a first pass reports nothing";
  EXPECT_EQ(Badge(over), "btn_clear");
  EXPECT_EQ(Picture(over->icon.get()), "sw_cg");
  EXPECT_EQ(p.ads->cubeShows, 1);
  EXPECT_GE(p.ads->interstitials, 1);

  // No way on until the badge has grown in; input stays off meanwhile.
  EXPECT_FALSE(Shown(over->resetBtn));
  EXPECT_FALSE(Shown(over->nextBtn));
  EXPECT_FALSE(GameController::Instance()->isInput);
  // End() has already waited 1.05 seconds; this half second more is enough for the buttons and the
  // input to come back.
  ASSERT_EQ(p.Run("wait 0.5"), "");
  EXPECT_TRUE(Shown(over->resetBtn));
  EXPECT_TRUE(Shown(over->homeBtn));
  EXPECT_TRUE(Shown(over->nextBtn));
  EXPECT_TRUE(GameController::Instance()->isInput);

  ASSERT_EQ(p.Run("tap nextBtn\nframes 1\nexpect frame Lv_6\nexpect level 6"), "");
  EXPECT_GE(p.ads->cubeHides, 1) << "the boxed ad goes with the popup";
}

TEST_F(OverNodeTest, ASecondPassIsReportedAndNeverLowersTheUnlock) {
  BarrierData& barrier = DataManage::Instance().GetBarrierData();
  // 9 lies beyond the 6 that passing level 5 would unlock, so an unconditional write would show up
  // as a lowered value.
  barrier.unlockLevel = 9;
  DataManage::Instance().SetBarrierData(barrier);
  PlayWorld::Record(5).isPass = true;
  End(true);
  EXPECT_EQ(DataManage::Instance().GetBarrierData().unlockLevel, 9);
  EXPECT_EQ(p.analytics->events, std::vector<std::string>{"解锁关卡 5"});
}

TEST_F(OverNodeTest, AFailWritesNothingAndOffersOnlyRetryAndHome) {
  // A save made during this frame belongs to the baseline and is not counted against the fail.
  p.Frames(1);
  const std::string setBefore = Save("Set.json"), levelBefore = Save("Level.json");
  OverNode* over = End(false);
  ASSERT_EQ(p.Run("wait 0.5"), "");
  EXPECT_EQ(Badge(over), "btn_gameover");
  EXPECT_TRUE(Shown(over->resetBtn));
  EXPECT_TRUE(Shown(over->homeBtn));
  EXPECT_FALSE(Shown(over->nextBtn));
  EXPECT_EQ(Save("Set.json"), setBefore);
  EXPECT_EQ(Save("Level.json"), levelBefore);
  EXPECT_FALSE(PlayWorld::Record(5).isPass);

  ASSERT_EQ(p.Run("tap resetBtn\nframes 1\nexpect frame Lv_5\nexpect input on"), "");
  EXPECT_EQ(NodeManager::GetNode<OverNode>(), nullptr) << "a fresh level without the old popup";
}

TEST_F(OverNodeTest, PassingTheLastOfferedLevelEndsTheGameWithATip) {
  BarrierData& barrier = DataManage::Instance().GetBarrierData();
  // The change goes through the reference into the live record, which makes level 5 the last one
  // on offer while Lv_6 still exists as a scene.
  barrier.maxLevel = 5;
  End(true);
  ASSERT_EQ(p.Run("wait 0.5\ntap nextBtn\nframes 2"), "");
  EXPECT_NE(FrameManager::Instance()->CurrentFrame(), nullptr) << "no level past the last";
  ASSERT_EQ(p.Run("expect text Canvas/TipManager/ChooseTip/Describe \"The End\"\ntap BtnSure\nframes 2"), "");
  ASSERT_EQ(p.Run("expect frame MainFrame\nexpect active selectPanel"), "");
}

// The caption's row: the level's own row for what ended it, else the level's plain pass or fail
// row, else the generic one; a cause never reaches another level's rows.
TEST(ResultCaption, TheMostSpecificKnownRowWins) {
  struct Case {
    int level;
    bool pass;
    std::string cause;
    std::vector<std::string> known;
    std::string want;
  };
  // Keys are tried from over6_sw_xgAnim through over6_fail to over_fail. An empty cause must not
  // match the bare "over6_" row, the digits of 16 stay together, and with nothing known the key is
  // empty.
  const Case cases[] = {
      {6, false, "sw_xgAnim", {"over6_sw_xgAnim", "over6_fail", "over_fail"}, "over6_sw_xgAnim"},
      {6, false, "sw_sheAnim", {"over6_sw_xgAnim", "over6_fail", "over_fail"}, "over6_fail"},
      {6, false, "sw_sheAnim", {"over6_sw_xgAnim", "over_fail"}, "over_fail"},
      {6, true, "sw_dsAnim", {"over6_fail", "over6_pass", "over_pass"}, "over6_pass"},
      {6, true, "", {"over6_", "over_pass"}, "over_pass"},
      {7, false, "sw_xgAnim", {"over6_sw_xgAnim", "over_fail"}, "over_fail"},
      {16, false, "sw_maAnim", {"over1_6_sw_maAnim", "over16_sw_maAnim"}, "over16_sw_maAnim"},
      {6, false, "x", {}, ""},
  };
  for (const Case& c : cases) {
    auto has = [&](const std::string& k) { return std::find(c.known.begin(), c.known.end(), k) != c.known.end(); };
    EXPECT_EQ(OverNode::CaptionKey(c.level, c.pass, c.cause, has), c.want)
        << "level " << c.level << " cause " << c.cause;
  }
}

// The picture: the level's own drawing of what ended it where the sheet has one, else the shared
// picture the level named; another level's drawing of the same cause is never taken.
TEST(ResultPicture, TheLevelsOwnDrawingOfTheCauseWins) {
  struct Case {
    int level;
    std::string cause;
    std::vector<std::string> known;
    std::string want;
  };
  // The third row returns sw8_sb although it is not in the known list: the shared picture is
  // handed back without asking the predicate. An empty cause skips the "over24_" entry in the same
  // way.
  const Case cases[] = {
      {24, "sw_qp", {"over24_sw_qp", "sw8_sb"}, "over24_sw_qp"},
      {24, "sw_lwhAnim", {"over24_sw_qp", "sw8_sb"}, "sw8_sb"},
      {21, "sw_qp", {"over24_sw_qp"}, "sw8_sb"},
      {24, "", {"over24_", "sw8_sb"}, "sw8_sb"},
  };
  for (const Case& c : cases) {
    auto has = [&](const std::string& k) { return std::find(c.known.begin(), c.known.end(), k) != c.known.end(); };
    EXPECT_EQ(OverNode::PictureName(c.level, "sw8_sb", c.cause, has), c.want)
        << "level " << c.level << " cause " << c.cause;
  }
}

class ResultWordsTest : public OverNodeTest {
protected:
  void SetUp() override {
    // The test's asset root comes before the shipped ones, so this table is the one found. The
    // game has already booted by now, hence the reload, and the base set-up comes last so that the
    // level opens with these words.
    p.assets.Write("Config/Localizedtest.csv",
                   "key,CN,JP,KR,EN\n"
                   "riddle5,猪在睡觉,ブタが寝ている,돼지가 자요,The pig sleeps by the TV\n"
                   "over5_sw_maAnim,妈妈来了,ママが来た,엄마가 왔어요,Mum came in!\n"
                   "over5_fail,失败,失敗,실패,Level five failed\n"
                   "over_fail,哎呀,あれれ,앗,Oops\n"
                   "The End,完,おしまい,끝,That was the last one\n");
    LTLocalization::Reload();
    LTLocalization::SetLanguage("EN");
    OverNodeTest::SetUp();
  }
  void TearDown() override { LTLocalization::Reload(); }
  std::string Caption(const std::string& cause) {
    // The cause has to be set before the level ends, because the popup's caption is chosen from
    // it: sw_maAnim on level 5 gives the key over5_sw_maAnim. A missing popup or caption becomes a
    // readable text instead of a null access.
    level->resultCause = cause;
    OverNode* over = End(false);
    return over && over->caption ? over->caption->text : std::string("(no caption)");
  }
};

TEST_F(ResultWordsTest, TheCaptionNamesWhatEndedTheLevel) { EXPECT_EQ(Caption("sw_maAnim"), "Mum came in!"); }

// The end of the game asks its question in the player's words, not in the message's own.
TEST_F(ResultWordsTest, TheEndSpeaksThePlayersLanguage) {
  DataManage::Instance().GetBarrierData().maxLevel = 5;
  End(true);
  ASSERT_EQ(p.Run("wait 0.5\ntap nextBtn\nframes 2\n"
                  "expect text Canvas/TipManager/ChooseTip/Describe \"That was the last one\""),
            "");
}

TEST_F(ResultWordsTest, AnUnnamedCauseShowsTheLevelsOwnFailRow) {
  // There is no over5_sw_unknownAnim row, so the level's over5_fail wins over the generic "Oops".
  EXPECT_EQ(Caption("sw_unknownAnim"), "Level five failed");
}

// The riddle comes up with the level, goes by itself, and the badge brings it back; it never
// takes the taps meant for the scene under it.
TEST_F(ResultWordsTest, TheRiddleShowsOnOpeningAndOnABadgeTap) {
  LevelRiddle* riddle = PlayWorld::Hud()->riddle.get();
  ASSERT_NE(riddle, nullptr);
  ASSERT_EQ(p.Run("expect text riddle \"The pig sleeps by the TV\""), "");
  EXPECT_TRUE(riddle->gameObject()->activeInHierarchy());
  ASSERT_EQ(p.Run("wait 5"), "");
  EXPECT_FALSE(riddle->gameObject()->activeInHierarchy()) << "gone by itself";
  ASSERT_EQ(p.Run("tap levelBadge\nframes 1\nexpect active riddle"), "");
  ASSERT_EQ(p.Run("wait 5\nexpect inactive riddle"), "");
  // Under a popup its time waits for the player.
  ASSERT_EQ(p.Run("tap levelBadge\nframes 1\ntap menuBtn\nframes 2\nexpect node MenuNode\nwait 6\n"
                  "tap btnClose\nframes 2\nexpect active riddle\nwait 5\nexpect inactive riddle"),
            "");
}

TEST_F(ResultWordsTest, ALevelWithoutARiddleShowsNoStrip) {
  // The table has a riddle5 row but no riddle6, so neither opening the level nor tapping the badge
  // has anything to show.
  ASSERT_NE(p.Open("Lv_6"), nullptr);
  ASSERT_EQ(p.Run("frames 1\nexpect inactive riddle\ntap levelBadge\nframes 1\nexpect inactive riddle"), "");
}

}  // namespace
}  // namespace playtest
