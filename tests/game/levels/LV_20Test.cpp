// Level 20: the outcome of each dart by the zone it is thrown at, and the board's timing.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "game/levels/LV_20.h"
#include "game/base/GameController.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

enum class Result { Poster, Sheep, YellowInBoard, Door, Father, Vase, Nothing };

struct Dart {
  const char* dart;
  const char* zone;
  Result result;
};

class Level20Darts : public ::testing::TestWithParam<Dart> {};

// Two moments are checked: shortly after the throw, which animation has started, and five seconds
// later, what the throw has left behind. Both follow from the single expected result in the row.
TEST_P(Level20Darts, OutcomeByZone) {
  const Dart& c = GetParam();
  LevelWorld lw(20);
  auto* lv = lw.Level<LV_20>();
  ASSERT_NE(lv, nullptr);
  engine::SceneObject zone(c.zone);
  lv->UseGoods(c.dart, &zone);
  lw.Run("frames 2\n");
  EXPECT_EQ(lv->sw_hpAnim->gameObject()->activeSelf(), c.result == Result::Poster);
  EXPECT_EQ(lv->sw_xyyAnim->gameObject()->activeSelf(), c.result == Result::Sheep);
  // Four of the seven results go through the throwing animation. Poster and Sheep have animations
  // of their own, and Nothing must start none of the three.
  const bool thrown = c.result == Result::YellowInBoard || c.result == Result::Door || c.result == Result::Father ||
                      c.result == Result::Vase;
  EXPECT_EQ(lv->sw_tzAnim->gameObject()->activeSelf(), thrown);
  // Long enough for the throw, the rest of the board's turn, the hit and what follows.
  lw.Run("wait 5\n");
  EXPECT_EQ(lv->huangfeibiao->activeSelf(), c.result == Result::YellowInBoard);
  // The first star is earned in two ways, by the yellow dart in the board and by the sheep, but
  // only the former leaves huangfeibiao showing.
  EXPECT_EQ(lv->sw_xx0->activeSelf(), c.result == Result::YellowInBoard || c.result == Result::Sheep);
  EXPECT_EQ(lv->fenfeibiao->activeSelf(), c.result == Result::Door);
  EXPECT_EQ(lv->lanfeibiao->activeSelf(), c.result == Result::Father);
  EXPECT_EQ(lv->huifeibiao->activeSelf(), c.result == Result::Vase);
  EXPECT_EQ(lv->sw_baAnim->gameObject()->activeSelf(), c.result == Result::Father);
  EXPECT_EQ(lv->sw_gwAnim->gameObject()->activeSelf(), c.result == Result::Vase);
  const auto* door = lv->sw_men->gameObject()->GetComponent<engine::CanvasGroup>();
  // The door starts to catch taps only after the dart that ends there; with any other result it
  // must still let them through.
  EXPECT_EQ(door->blocksRaycasts, c.result == Result::Door);
  // Whatever the dart did, the board has to be turning at the end, including after a hit that
  // stopped it.
  EXPECT_TRUE(lv->BoardTurning());
}

// Four darts times four zones give sixteen rows. The poster zone wins for every dart; elsewhere
// only d_hb depends on its zone, with the door giving Nothing, while the other three keep one
// result each, so d_fb ends as Door at the sheep, the board and the door alike.
INSTANTIATE_TEST_SUITE_P(
    Table, Level20Darts,
    ::testing::Values(Dart{"d_hb", "sw20_hp", Result::Poster}, Dart{"d_hb", "sw20_xyy", Result::Sheep},
                      Dart{"d_hb", "sw20_zp", Result::YellowInBoard}, Dart{"d_hb", "door", Result::Nothing},
                      Dart{"d_fb", "sw20_hp", Result::Poster}, Dart{"d_fb", "sw20_xyy", Result::Door},
                      Dart{"d_fb", "sw20_zp", Result::Door}, Dart{"d_fb", "door", Result::Door},
                      Dart{"d_lb", "sw20_hp", Result::Poster}, Dart{"d_lb", "sw20_xyy", Result::Father},
                      Dart{"d_lb", "sw20_zp", Result::Father}, Dart{"d_lb", "door", Result::Father},
                      Dart{"d_huib", "sw20_hp", Result::Poster}, Dart{"d_huib", "sw20_xyy", Result::Vase},
                      Dart{"d_huib", "sw20_zp", Result::Vase}, Dart{"d_huib", "door", Result::Vase}),
    [](const auto& tc) { return std::string(tc.param.dart) + "_at_" + tc.param.zone; });

TEST(Level20, AThrowWaitsForTheEndOfTheTurnAndTheBoardTurnsOnASecondAfterTheHit) {
  LevelWorld lw(20);
  auto* lv = lw.Level<LV_20>();
  ASSERT_NE(lv, nullptr);
  engine::SceneObject board(LV_20::kBoardZone);
  lv->UseGoods("d_hb", &board);
  // Once the dart is showing, input is locked and looping is off, which lets the turn in progress
  // run to its end before the hit.
  lw.Run("await active huangfeibiao 2\n");
  EXPECT_FALSE(GameController::Instance()->isInput);
  EXPECT_FALSE(lv->sw_xzAnim->isLoop);
  // Waiting for the hit animation to appear and then vanish lands the test in the short
  // standstill, where the star is already counted but the board has not restarted.
  lw.Run("await active sw_zpAnim 3\nawait inactive sw_zpAnim 2\n");
  EXPECT_FALSE(lv->BoardTurning());
  EXPECT_EQ(lv->CurxxNum(), 1);
  // The pause lasts one second, so 1.1 is just enough to see the board turning and looping again.
  lw.Run("wait 1.1\n");
  EXPECT_TRUE(lv->BoardTurning());
  EXPECT_TRUE(lv->sw_xzAnim->isLoop);
}

TEST(Level20, AThrowWhileTheBoardStandsStillHitsAtOnceAndDoesNotLockTheLevel) {
  LevelWorld lw(20);
  auto* lv = lw.Level<LV_20>();
  ASSERT_NE(lv, nullptr);
  engine::SceneObject board(LV_20::kBoardZone);
  lv->UseGoods("d_hb", &board);
  lw.Run("await active sw_zpAnim 3\nawait inactive sw_zpAnim 2\n");
  ASSERT_FALSE(lv->BoardTurning());
  // The second throw must come inside the standstill, which the assertion above guarantees. There
  // is no turn left to wait for, so a throw that waited for one would never hit and would leave
  // input locked.
  lv->UseGoods("d_hb", &board);
  // The hit gets a limit of 1 here instead of the 3 used for the first throw, since it should not
  // wait for a turn. The second dart shows as huangfeibiao1.
  lw.Run("await active huangfeibiao1 2\nawait active sw_zpAnim 1\nawait inactive sw_zpAnim 2\nwait 1.2\n");
  EXPECT_EQ(lv->CurxxNum(), 2);
  EXPECT_TRUE(GameController::Instance()->isInput);
  EXPECT_TRUE(lv->BoardTurning());
}

}  // namespace
