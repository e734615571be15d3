// Level 11: the main switch's clip (darkness lifted at its win event, father back at its end, no
// second tap while it runs) and the antenna taken with and without father in the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/levels/LV_11.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

bool Active(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
bool Active(const engine::Ref<MyAnimEvent>& c) { return c && c->gameObject()->activeSelf(); }

TEST(Level11, SwitchDarkensUntilItsWinEventAndBringsFatherBackAtEachEnd) {
  LevelWorld lw(11);
  auto* lv = lw.Level<LV_11>();
  ASSERT_NE(lv, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    lw.Run("tap sw_dz\nframes 2\n");
    EXPECT_TRUE(Active(lv->dark));
    EXPECT_TRUE(Active(lv->sw_dz2));
    EXPECT_FALSE(Active(lv->sw_dz3));
    EXPECT_FALSE(Active(lv->sw_ba));
    // Lights back at the win event, while the clip still runs and father is still away.
    lw.Run("wait 2.6\n");
    EXPECT_FALSE(Active(lv->dark));
    EXPECT_FALSE(Active(lv->sw_dz2));
    EXPECT_TRUE(Active(lv->sw_dz3));
    EXPECT_TRUE(Active(lv->sw_dzAnim));
    EXPECT_FALSE(Active(lv->sw_ba));
    // A tap now neither darkens the room nor restarts the clip.
    lw.Run("tap sw_dz\nframes 2\n");
    EXPECT_FALSE(Active(lv->dark));
    EXPECT_TRUE(Active(lv->sw_dz3));
    lw.Run("wait 4.6\n");
    EXPECT_FALSE(Active(lv->sw_dzAnim));
    EXPECT_TRUE(Active(lv->sw_ba));
  }
}

struct AntennaCase {
  const char* name;
  const char* before;  // script run before the antenna is tapped
  bool caught;
};

class Level11Antenna : public ::testing::TestWithParam<AntennaCase> {};

TEST_P(Level11Antenna, IsTakenOnlyWhileFatherIsAway) {
  const AntennaCase& c = GetParam();
  LevelWorld lw(11);
  auto* lv = lw.Level<LV_11>();
  ASSERT_NE(lv, nullptr);
  lw.Run(c.before);
  lw.Run("tap tx_dj\nframes 2\n");
  EXPECT_EQ(Active(lv->sw_xcAnim), c.caught);
  EXPECT_EQ(LevelWorld::NodeShown("OverNode"), false);
  EXPECT_EQ(Active(lv->tx_dj), c.caught);
  lw.Run("wait 3\n");
  EXPECT_EQ(LevelWorld::NodeShown("OverNode"), c.caught);
}

INSTANTIATE_TEST_SUITE_P(Cases, Level11Antenna,
                         ::testing::Values(AntennaCase{"FatherReading", "frames 1\n", true},
                                           AntennaCase{"LightsBackFatherAway", "tap sw_dz\nwait 2.6\n", false},
                                           AntennaCase{"FatherBack", "tap sw_dz\nwait 7.2\n", true}),
                         [](const ::testing::TestParamInfo<AntennaCase>& i) { return std::string(i.param.name); });

// The scenes of levels 11 to 15 load whole and every clip in them plays cleanly: each object,
// field, sprite and clip a scene names exists, each track finds its object and property, each
// event its method.

}  // namespace
