// Level 10: who wins each pair of signs, mother's sign and the outcome of every turn for whole
// games, the last-turn tap after a win, and the pending turn cancelled by closing the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/SetTimeout.h"
#include "game/levels/LV_10.h"
#include "game/base/GameController.h"
#include "tests/game/levels/LevelResult.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;
using leveltest::OverPicture;

// 'J' scissors, 'S' rock, 'B' paper: the button and the sign.
const char* Button(char sign) { return sign == 'J' ? "jdBtn" : sign == 'S' ? "stBtn" : "bBtn"; }

engine::SpritePtr Sign(const LV_10& lv, char sign) {
  return sign == 'J' ? lv.jiandao : sign == 'S' ? lv.shitou : lv.bu;
}

TEST(Level10, OnlyTheBeatingSignWins) {
  LevelWorld lw(10);
  auto* lv = lw.Level<LV_10>();
  ASSERT_NE(lv, nullptr);
  // ai, player, player wins
  const std::vector<std::string> pairs = {"JSy", "SBy", "BJy", "JJn", "SSn", "BBn", "JBn", "SJn", "BSn"};
  for (const std::string& p : pairs) EXPECT_EQ(lv->CompareSprite(Sign(*lv, p[0]), Sign(*lv, p[1])), p[2] == 'y') << p;
  EXPECT_FALSE(lv->CompareSprite(nullptr, lv->shitou));
}

// A whole game: the signs played, then per turn what mother shows and how it ends.
struct Game {
  std::string signs;
  std::string mother;    // mother's sign per turn
  std::string outcomes;  // per turn: d draw, w win, n next turn, L lost the level
};

class Level10Games : public ::testing::TestWithParam<Game> {};

TEST_P(Level10Games, TurnByTurn) {
  const Game& g = GetParam();
  LevelWorld lw(10);
  auto* lv = lw.Level<LV_10>();
  ASSERT_NE(lv, nullptr);
  EXPECT_EQ(lv->numDisplay->sprite, lv->sprList[6]);
  bool won = false;
  for (size_t turn = 0; turn < g.signs.size(); ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn + 1));
    lw.Run(std::string("tap ") + Button(g.signs[turn]) + "\nframes 2\n");
    EXPECT_EQ(lv->CurNum(), 5 - static_cast<int>(turn));
    EXPECT_EQ(lv->numDisplay->sprite, lv->sprList[static_cast<size_t>(lv->CurNum())]);
    EXPECT_EQ(lv->aiDisplay->sprite, Sign(*lv, g.mother[turn]));
    EXPECT_EQ(lv->wjDisplay->sprite, Sign(*lv, g.signs[turn]));
    EXPECT_FALSE(GameController::Instance()->isInput);
    const char outcome = g.outcomes[turn];
    if (outcome == 'L') {
      EXPECT_TRUE(lv->sw_maAnim->gameObject()->activeSelf());
      EXPECT_TRUE(lv->sw_redAnim->gameObject()->activeSelf());
      lw.Run("wait 3.5\n");
      EXPECT_EQ(OverPicture(), "sw10_sb");
      return;
    }
    lw.Run("wait 1.1\n");
    EXPECT_TRUE(GameController::Instance()->isInput);
    won = won || outcome == 'w';
    EXPECT_EQ(lv->sw10_xspkai->activeSelf(), won);
    EXPECT_EQ(lv->sw_greenAnim->gameObject()->activeSelf(), won);
    // Signs are cleared for the next turn, except after a win.
    if (outcome != 'w') {
      EXPECT_EQ(lv->aiDisplay->sprite, lv->sprList[0]);
    }
  }
  EXPECT_EQ(OverPicture(), "");
}

INSTANTIATE_TEST_SUITE_P(Games, Level10Games,
                         ::testing::Values(
                             // The same sign every turn: draws, then mother's copy of the turn before, lost at the end.
                             Game{"SSSSSS", "SSSSSS", "dddnnL"},
                             // Rock then paper wins in turn 4; the game goes on and the last turn is lost all the same.
                             Game{"SSSBBB", "SSSSBB", "dddwnL"}, Game{"JJJS", "JJJJ", "dddw"},
                             Game{"BBBJ", "BBBB", "dddw"},
                             // Losing a middle turn just moves on.
                             Game{"SSSJ", "SSSS", "dddn"},
                             // Won in turn 5 and again in turn 6.
                             Game{"SJBBJS", "SJBBBJ", "dddnww"}));

TEST(Level10, TapAfterAWinInTheLastTurnDoesNothing) {
  LevelWorld lw(10);
  auto* lv = lw.Level<LV_10>();
  ASSERT_NE(lv, nullptr);
  for (char s : std::string("SSSSSB")) lw.Run(std::string("tap ") + Button(s) + "\nwait 1.1\n");
  ASSERT_EQ(lv->CurNum(), 0);
  EXPECT_TRUE(lv->sw10_xspkai->activeSelf());
  lw.Run("tap jdBtn\nwait 1.1\n");
  EXPECT_EQ(lv->CurNum(), 0);
  EXPECT_EQ(lv->numDisplay->sprite, lv->sprList[0]);
  EXPECT_EQ(lv->wjDisplay->sprite, lv->bu);
  EXPECT_TRUE(GameController::Instance()->isInput);
  EXPECT_FALSE(lv->sw_maAnim->gameObject()->activeSelf());
}

TEST(Level10, ClosingWithinThePauseCancelsThePendingTurn) {
  for (const char* sign : {"stBtn", "bBtn"}) {
    LevelWorld lw(10);
    auto* lv = lw.Level<LV_10>();
    ASSERT_NE(lv, nullptr);
    // "bBtn" after rock three times wins: the pending call is WinGame, otherwise ClearSprite.
    if (std::string(sign) == "bBtn") lw.Run("tap stBtn\nwait 1.1\ntap stBtn\nwait 1.1\ntap stBtn\nwait 1.1\n");
    lw.Run(std::string("tap ") + sign + "\nframes 2\n");
    const CallBack<> pending =
        std::string(sign) == "bBtn" ? MakeCallBack<&LV_10::WinGame>(lv) : MakeCallBack<&LV_10::ClearSprite>(lv);
    EXPECT_TRUE(SetTimeout::contains(pending));
    lv->Close();
    EXPECT_FALSE(SetTimeout::contains(pending));
  }
}

}  // namespace
