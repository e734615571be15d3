// Level 23: where the bottle goes and what it turns into, the fridge door with and without it,
// and what each bottle does to brother.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/LV_23.h"
#include "game/play/MenuFrame.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

// The same tap opens and shuts the door, so this string opens the fridge only when it is shut at
// that moment.
const std::string kOpenFridge = "tap sw_bxm\nframes 2\n";

TEST(Level23, TheFridgeDoorDoesNothingWhileTheBottleIsNotIn) {
  LevelWorld lw(23);
  auto* lv = lw.Level<LV_23>();
  // Three taps open, shut and open the door again. The odd number leaves it open, which the last
  // check relies on, and none of the changes may chill anything.
  lw.Run(kOpenFridge + "tap sw_bxm\nframes 2\n" + kOpenFridge);
  EXPECT_FALSE(lv->sw_sjqlAnim->gameObject()->activeSelf());
  EXPECT_TRUE(lv->sw_bxm->isTrue);
}

TEST(Level23, EachDoorChangeWithTheBottleInChillsAnotherOne) {
  LevelWorld lw(23);
  auto* lv = lw.Level<LV_23>();
  // The door has to be opened before the drag, since the drop zone sits under the door's open
  // part, bx_open.
  lw.Run(leveltest::Collect({"d_sjq"}) + kOpenFridge + "drag goods:d_sjq sw23_bxkai\nframes 2\n");
  EXPECT_TRUE(lv->sw_sjq->activeSelf());
  EXPECT_FALSE(lv->sw_sjqlAnim->gameObject()->activeSelf());  // putting it in is no door change
  lw.Run("tap sw_bxm\nframes 2\nexpect active sw_sjqlAnim\nwait 1.3\n");
  lw.Run("tap sw_sjqlAnim\nframes 2\nexpect inactive sw_sjqlAnim\ntap trueBtn\nframes 2\n");
  EXPECT_NE(MenuFrame::Instance()->FindGoods(LV_23::kIced), nullptr);
  // The bottle put in at the start is still inside, so opening the door is another change and must
  // chill a second one, although the first has already been taken.
  lw.Run(kOpenFridge + "expect active sw_sjqlAnim\n");
}

struct BottleRow {
  const char* zone;
  bool inFridge;
  bool heated;
};

class Level23Bottle : public ::testing::TestWithParam<BottleRow> {};

TEST_P(Level23Bottle, TurnsIntoWhatItsPlaceMakesOfIt) {
  const BottleRow& row = GetParam();
  LevelWorld lw(23);
  auto* lv = lw.Level<LV_23>();
  // The zone is the level's real object, found by its path below Back. No door is tapped first, so
  // the fridge row tests the choice of zone and not the way there.
  engine::SceneObject* zone = lv->gameObject()->Find(std::string("Back/") + row.zone);
  ASSERT_NE(zone, nullptr) << row.zone;
  lv->UseGoods("d_sjq", zone);
  lw.Run("frames 2\n");
  EXPECT_EQ(lv->sw_sjq->activeSelf(), row.inFridge);
  EXPECT_EQ(lv->sw_sjqhAnim->gameObject()->activeSelf(), row.heated);
}

// Only the fridge and sw23_cz do something with the plain bottle. Used on brother at sw23_ge or on
// sw_ds, it must neither land in the fridge nor heat up.
INSTANTIATE_TEST_SUITE_P(Zones, Level23Bottle,
                         ::testing::Values(BottleRow{"sw_bxm/bx_open/sw23_bxkai", true, false},
                                           BottleRow{"sw23_cz", false, true}, BottleRow{"sw23_ge", false, false},
                                           BottleRow{"sw_ds", false, false}),
                         [](const auto& tc) {
                           std::string z = tc.param.zone;
                           // Test names may not contain a slash, so only the last part of the path
                           // is kept: sw_bxm/bx_open/sw23_bxkai becomes sw23_bxkai. For sw_ds
                           // rfind returns npos, adding 1 wraps to 0, and the whole name stays.
                           return z.substr(z.rfind('/') + 1);
                         });

TEST(Level23, TheBoilingBottleScaldsBrotherAndFails) {
  LevelWorld lw(23);
  auto* lv = lw.Level<LV_23>();
  // The heated bottle is a new item, d23_sjqh; it must be tapped and confirmed with trueBtn before
  // it can be dragged from the bar.
  lw.Run(leveltest::Collect({"d_sjq"}) + "drag goods:d_sjq sw23_cz\nwait 1.3\n" +
         "tap sw_sjqhAnim\nframes 2\ntap trueBtn\nframes 2\ndrag goods:d23_sjqh sw23_ge\nframes 2\n");
  EXPECT_TRUE(lv->sw_bxAnim->gameObject()->activeSelf());
  lw.Run("wait 3\nexpect node OverNode\nexpect inactive nextBtn\n");
}

TEST(Level23, TheIcedBottleBringsTheKeyAndTheKeyTheRemote) {
  LevelWorld lw(23);
  auto* lv = lw.Level<LV_23>();
  // Shutting the door with the bottle inside produces the iced one, which goes to the same zone as
  // the boiling one but brings out the key instead of a failure.
  lw.Run(leveltest::Collect({"d_sjq"}) + kOpenFridge + "drag goods:d_sjq sw23_bxkai\nframes 2\ntap sw_bxm\nwait 1.3\n" +
         "tap sw_sjqlAnim\nframes 2\ntap trueBtn\nframes 2\ndrag goods:d23_sjql sw23_ge\nwait 2\n");
  EXPECT_TRUE(lv->sw_ysAnim->gameObject()->activeSelf());
  EXPECT_FALSE(lv->sw_cgkai->activeSelf());
  // Each step supplies what the next one needs: the key opens sw_cgkai, the remote is collected
  // after that, and using it on sw_ds ends the level with nextBtn on offer.
  lw.Run(leveltest::Collect({"d_ys"}) + "drag goods:d_ys sw23_cg\nframes 2\nexpect active sw_cgkai\n" +
         leveltest::Collect({"d_ykq"}) +
         "drag goods:d_ykq sw_ds\nwait 3.5\nexpect node OverNode\nexpect active nextBtn\n");
}

}  // namespace
