// Level 17: the cat food turns the chocolate off for the rest of the level, in the HUD's own copy
// of the goods table only.
#include <gtest/gtest.h>

#include "game/levels/LV_17.h"
#include "game/play/MenuFrame.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

bool ChocolateUsable() {
  for (const auto& row : MenuFrame::Instance()->goodsDataList)
    if (row->IconID == "d_qkl") return row->IsUse;
  ADD_FAILURE() << "no chocolate row";
  return false;
}

TEST(Level17, CatFoodMakesTheChocolateUnusableUntilTheLevelIsOpenedAgain) {
  LevelWorld lw(17);
  ASSERT_NE(lw.Level<LV_17>(), nullptr);
  EXPECT_TRUE(ChocolateUsable());
  lw.Run(leveltest::Collect({"d_ml", "d_qkl"}));
  lw.Run("drag goods:d_ml sw_mao\nwait 1.6\n");
  EXPECT_FALSE(ChocolateUsable());
  // Over the eating cat, a zone the chocolate lists, it is refused and stays in the bar.
  lw.Run("drag goods:d_qkl sw_mlAnim\nframes 4\nexpect inactive sw_qklAnim\nexpect active goods:d_qkl\n");

  lw.Run("tap menuBtn\nframes 2\ntap resetBtn\nframes 3\nexpect frame Lv_17\n");
  EXPECT_TRUE(ChocolateUsable());
}

TEST(Level17, ThePowerCordBringsUpTheScreenAndTheRemotePasses) {
  LevelWorld lw(17);
  auto* lv = lw.Level<LV_17>();
  ASSERT_NE(lv, nullptr);
  lv->UseGoods(lv->d_dyx->name(), nullptr);
  EXPECT_TRUE(lv->sw_pm->activeSelf());
  EXPECT_TRUE(lv->sw_dyx->activeSelf());
  EXPECT_FALSE(lv->sw_dsAnim->gameObject()->activeSelf());
  lv->UseGoods(lv->d_ykq->name(), nullptr);
  EXPECT_TRUE(lv->sw_dsAnim->gameObject()->activeSelf());
}

}  // namespace
