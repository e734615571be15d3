// Level 15: which uses count towards the plate. Salt counts on any of its zones, beans only in
// the pot; the plate becomes usable at the second counted use, in either order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/data/Records.h"
#include "game/levels/LV_15.h"
#include "game/play/MenuFrame.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

struct Uses {
  const char* name;
  std::vector<std::pair<std::string, std::string>> drops;  // goods, zone
  int counted;
};

class Level15Uses : public ::testing::TestWithParam<Uses> {};

bool PlateUsable() {
  const GoodsData* row = MenuFrame::Instance()->GetGoodsData("pz_dj");
  return row && row->IsUse;
}

TEST_P(Level15Uses, UnlockThePlateAtTheSecondCountedUse) {
  const Uses& u = GetParam();
  LevelWorld lw(15);
  auto* lv = lw.Level<LV_15>();
  ASSERT_NE(lv, nullptr);
  lw.Run(leveltest::Collect({"xy_dj", "md_dj", "pz_dj"}));
  EXPECT_FALSE(PlateUsable());
  for (const auto& [goods, zone] : u.drops) lw.Run("drag goods:" + goods + " " + zone + "\nwait 1.6\n");
  EXPECT_EQ(lv->CurNum(), u.counted);
  EXPECT_EQ(PlateUsable(), u.counted >= LV_15::kUsesForPlate);

  // The plate dishes up the snack only once it is usable.
  lw.Run("drag goods:pz_dj sw_guo\nframes 2\n");
  EXPECT_EQ(lw.Try("expect active getGoodsPanel\n").empty(), u.counted >= LV_15::kUsesForPlate);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, Level15Uses,
    ::testing::Values(Uses{"SaltInPot", {{"xy_dj", "sw_guo"}}, 1}, Uses{"SaltOnRabbit", {{"xy_dj", "sw15_tu"}}, 1},
                      Uses{"BeansInPot", {{"md_dj", "sw_guo"}}, 1}, Uses{"BeansToRabbit", {{"md_dj", "sw15_tu"}}, 0},
                      Uses{"SaltOnRabbitBeansInPot", {{"xy_dj", "sw15_tu"}, {"md_dj", "sw_guo"}}, 2},
                      Uses{"BeansInPotSaltInPot", {{"md_dj", "sw_guo"}, {"xy_dj", "sw_guo"}}, 2},
                      Uses{"BeansToRabbitSaltInPot", {{"md_dj", "sw15_tu"}, {"xy_dj", "sw_guo"}}, 1}),
    [](const ::testing::TestParamInfo<Uses>& i) { return std::string(i.param.name); });

}  // namespace
