// Level 14: which wardrobe door answers which tap. A door opens only after its own lamp has been
// tapped on; only the third one lets mother out.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/LV_14.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

struct DoorCase {
  int lamp;  // lamp tapped first; 0 for none
  int door;  // door tapped then
  bool opens;
};

class Level14Doors : public ::testing::TestWithParam<DoorCase> {};

TEST_P(Level14Doors, OpenOnlyUnderTheirOwnLamp) {
  const DoorCase& c = GetParam();
  LevelWorld lw(14);
  auto* lv = lw.Level<LV_14>();
  ASSERT_NE(lv, nullptr);
  const LV_14::Group groups[] = {lv->sw_xyg1, lv->sw_xyg2, lv->sw_xyg3};
  const engine::Ref<RadioButton> doors[] = {lv->sw_yg1, lv->sw_yg2, lv->sw_yg3};
  for (const auto& g : groups) EXPECT_LT(g->alpha, 1.0f);
  for (const auto& d : doors) EXPECT_FALSE(d->interactable);

  if (c.lamp) lw.Run("tap sw_xyg" + std::to_string(c.lamp) + "\nframes 2\n");
  // Lamp numbers start at 1 and the arrays at 0, hence i + 1. With lamp 0 no index matches, so all
  // three lamps must stay dim and all three doors disabled.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(groups[i]->alpha == 1.0f, i + 1 == c.lamp) << "lamp " << i + 1;
    EXPECT_EQ(doors[i]->interactable, i + 1 == c.lamp) << "door " << i + 1;
  }
  // The door is tapped even when it is disabled: in case {2, 1} door 2 is the enabled one, and the
  // tap on door 1 must leave its isTrue false.
  lw.Run("tap sw_yg" + std::to_string(c.door) + "\nframes 2\n");
  EXPECT_EQ(doors[c.door - 1]->isTrue, c.opens);
  EXPECT_EQ(lv->sw_maAnim->gameObject()->activeSelf(), c.opens && c.door == 3);
  EXPECT_FALSE(lv->sw_ct->isTrue);
  // The result popup is not immediate, so the wait comes before the check. Opening door 1 or 2
  // must still show none by then.
  lw.Run("wait 3\n");
  EXPECT_EQ(LevelWorld::NodeShown("OverNode"), c.opens && c.door == 3);
}

INSTANTIATE_TEST_SUITE_P(Taps, Level14Doors,
                         ::testing::Values(DoorCase{0, 1, false}, DoorCase{0, 3, false}, DoorCase{2, 1, false},
                                           DoorCase{1, 3, false}, DoorCase{1, 1, true}, DoorCase{2, 2, true},
                                           DoorCase{3, 3, true}),
                         [](const ::testing::TestParamInfo<DoorCase>& i) {
                           // Test names must be unique within the suite, so a lamp and door pair
                           // can be listed only once; {2, 1, false} becomes Lamp2Door1.
                           return "Lamp" + std::to_string(i.param.lamp) + "Door" + std::to_string(i.param.door);
                         });

}  // namespace
