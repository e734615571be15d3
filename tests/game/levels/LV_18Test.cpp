// Level 18: every part in every slot, and the remote before and after the repair.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/LV_18.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

struct Placement {
  const char* goods;
  const char* slot;
  bool right;
};

class Level18Slots : public ::testing::TestWithParam<Placement> {};

// Each case puts one part into one slot of a fresh level and then looks at two separate things:
// the picture the slot shows, which changes even for a wrong slot, and the part's own flag, which
// turns true only in the matching one.
TEST_P(Level18Slots, APartShowsWhereItWentAndOnlyItsOwnSlotIsRight) {
  const Placement& p = GetParam();
  LevelWorld lw(18);
  auto* lv = lw.Level<LV_18>();
  ASSERT_NE(lv, nullptr);
  const std::string goods = p.goods;
  engine::Image* slot = nullptr;
  // The slot is looked up by its object's name because the table holds plain strings; a misspelt
  // name leaves the pointer null and stops the case at the assertion below.
  for (engine::Image* s : {lv->sw_tz1.get(), lv->sw_tz2.get(), lv->sw_yl.get()})
    if (s->gameObject()->name() == p.slot) slot = s;
  ASSERT_NE(slot, nullptr);
  const engine::Ref<engine::SceneObject>& part = goods == "d_tz1" ? lv->d_tz1 : goods == "d_tz2" ? lv->d_tz2 : lv->d_yl;
  // Two parts lend the slot their own sprite, while d_yl is shown with the level's mSprite. The
  // expected sprite is read before the part is used, so nothing that call changes can alter it.
  const engine::SpritePtr expected = goods == "d_yl" ? lv->mSprite : part->GetComponent<engine::Image>()->sprite;

  lv->UseGoods(goods, slot->gameObject());
  lw.Run("frames 2\n");
  EXPECT_EQ(slot->sprite, expected);
  // The flag follows the part, not the slot: d_tz1 put into sw_tz2 reads IsOntz1, which must stay
  // false.
  const bool flag = goods == "d_tz1" ? lv->IsOntz1() : goods == "d_tz2" ? lv->IsOntz2() : lv->IsOnyl();
  EXPECT_EQ(flag, p.right);
  EXPECT_EQ(lv->sw_bzAnim->gameObject()->activeSelf(), !p.right);
  EXPECT_TRUE(lv->sw_dcb->activeSelf());  // one part alone never finishes the repair
}

// Three parts times three slots give nine rows, and the three where the names match are the right
// ones.
INSTANTIATE_TEST_SUITE_P(Parts, Level18Slots,
                         ::testing::Values(Placement{"d_tz1", "sw_tz1", true}, Placement{"d_tz1", "sw_tz2", false},
                                           Placement{"d_tz1", "sw_yl", false}, Placement{"d_tz2", "sw_tz1", false},
                                           Placement{"d_tz2", "sw_tz2", true}, Placement{"d_tz2", "sw_yl", false},
                                           Placement{"d_yl", "sw_tz1", false}, Placement{"d_yl", "sw_tz2", false},
                                           Placement{"d_yl", "sw_yl", true}),
                         [](const auto& tc) { return std::string(tc.param.goods) + "_in_" + tc.param.slot; });

TEST(Level18, TheRemoteGivesAPictureOnlyOnceAllThreePartsAreIn) {
  LevelWorld lw(18);
  auto* lv = lw.Level<LV_18>();
  ASSERT_NE(lv, nullptr);
  lw.Run("expect active goods:d_ykq\n");
  lv->UseGoods(LV_18::kRemote, nullptr);
  lw.Run("frames 2\nexpect active sw_ds18Anim\nexpect inactive sw_dsAnim\nwait 2\n");
  EXPECT_TRUE(lv->sw_pm->activeSelf());

  // Order matters for the checks: after two parts sw_pm1 is showing, and the third must hide it
  // together with sw_dcb.
  lv->UseGoods("d_tz1", lv->sw_tz1->gameObject());
  lv->UseGoods("d_tz2", lv->sw_tz2->gameObject());
  EXPECT_TRUE(lv->sw_pm1->activeSelf());
  lv->UseGoods("d_yl", lv->sw_yl->gameObject());
  EXPECT_TRUE(lv->AllPlaced());
  EXPECT_FALSE(lv->sw_dcb->activeSelf());
  EXPECT_FALSE(lv->sw_pm1->activeSelf());
  // This is the same call as before the repair, with no zone either time, so the placed parts
  // alone account for the different animation.
  lv->UseGoods(LV_18::kRemote, nullptr);
  lw.Run("frames 2\nexpect active sw_dsAnim\nexpect inactive sw_ds18Anim\n");
}

}  // namespace
