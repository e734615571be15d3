// Level 22: what a tap on the piano does with and without mother and the sheet music, and the
// scissors wherever they are used.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/LV_22.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

enum class Piano { Silent, Noise, Lullaby };

struct PianoRow {
  const char* name;
  bool mother;
  bool music;
  Piano outcome;
};

class Level22Piano : public ::testing::TestWithParam<PianoRow> {};

// The room is set up first, music through a real drag and mother's absence by hiding her, then a
// single tap decides. The animations are checked at once and the consequences after four seconds.
TEST_P(Level22Piano, PlaysAsTheRoomIs) {
  const PianoRow& row = GetParam();
  LevelWorld lw(22);
  auto* lv = lw.Level<LV_22>();
  ASSERT_NE(lv, nullptr);
  if (row.music) lw.Run(leveltest::Collect({"d_qp"}) + "drag goods:d_qp sw_gq\nframes 2\nexpect active sw_qp\n");
  // Hiding the object directly takes mother away without playing the lullaby or the scissors
  // scene, so nothing else in the room changes.
  if (!row.mother) lv->sw_ma->SetActive(false);
  lw.Run("tap sw_gq\nframes 2\n");
  EXPECT_EQ(lv->sw_zyAnim->gameObject()->activeSelf(), row.outcome == Piano::Noise);
  EXPECT_EQ(lv->sw_yfAnim->gameObject()->activeSelf(), row.outcome == Piano::Lullaby);
  // Run hands back a text that is empty when the script held. Its result is compared rather than
  // required, because input stays on only for the silent piano and is locked during both
  // animations.
  EXPECT_EQ(lw.world->Run("expect input on\n").empty(), row.outcome == Piano::Silent);

  lw.Run("wait 4\n");
  EXPECT_EQ(LevelWorld::NodeShown("OverNode"), row.outcome == Piano::Noise);
  // Asleep, mother has let go of the remote.
  EXPECT_EQ(lv->d_ykq->activeInHierarchy(), row.outcome == Piano::Lullaby);
  // Only this outcome leaves a level that can still be won, so the case plays on to the end.
  // OverNode also appears after the noise; the active nextBtn is what marks a pass.
  if (row.outcome == Piano::Lullaby) {
    EXPECT_FALSE(lv->sw_ma->activeSelf());
    lw.Run(leveltest::Collect({"d_ykq"}) +
           "drag goods:d_ykq sw_ds\nwait 3.5\nexpect node OverNode\nexpect active nextBtn\n");
  }
}

// All four combinations of mother and music are listed. Without mother the sheet makes no
// difference, and the piano stays silent.
INSTANTIATE_TEST_SUITE_P(Rooms, Level22Piano,
                         ::testing::Values(PianoRow{"MotherAndMusic", true, true, Piano::Lullaby},
                                           PianoRow{"MotherNoMusic", true, false, Piano::Noise},
                                           PianoRow{"NoMotherMusic", false, true, Piano::Silent},
                                           PianoRow{"NoMotherNoMusic", false, false, Piano::Silent}),
                         [](const auto& tc) { return std::string(tc.param.name); });

class Level22Scissors : public ::testing::TestWithParam<const char*> {};

TEST_P(Level22Scissors, GetMotherAngryWhereverTheyAreUsed) {
  LevelWorld lw(22);
  auto* lv = lw.Level<LV_22>();
  // The parameter is pasted into the script as the drop zone, so it must name an object a drag can
  // reach.
  lw.Run(leveltest::Collect({"d_jz"}) + "drag goods:d_jz " + GetParam() + "\nframes 2\n");
  EXPECT_TRUE(lv->sw_maAnim->gameObject()->activeSelf());
  EXPECT_FALSE(lv->sw_ma->activeSelf());
  lw.Run("wait 3\nexpect node OverNode\nexpect inactive nextBtn\n");
}

INSTANTIATE_TEST_SUITE_P(Zones, Level22Scissors, ::testing::Values("sw_ma", "sw_gq"));

}  // namespace
