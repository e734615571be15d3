// Level 5: what becomes of the pig after each sequence of meals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/LV_5.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

enum class After { Idle, Sick, Droppings, ZhuBajie };

struct Meals {
  std::vector<std::string> foods;
  After after;
};

std::string MealsName(const ::testing::TestParamInfo<Meals>& info) {
  std::string name;
  for (const std::string& f : info.param.foods) name += f.substr(2) + "_";
  return name + std::to_string(static_cast<int>(info.param.after));
}

class Level5Meals : public ::testing::TestWithParam<Meals> {};

TEST_P(Level5Meals, EndAsTheyShould) {
  const Meals& m = GetParam();
  LevelWorld lw(5);
  auto* lv = lw.Level<LV_5>();
  ASSERT_NE(lv, nullptr);
  for (const std::string& f : m.foods) lw.Run("tap " + f + "\nframes 2\ntap trueBtn\nframes 2\n");
  for (const std::string& f : m.foods) {
    // The food goes to whoever eats now: the pig, or Zhu Bajie once it has turned into him.
    const char* eater = lv->sw_zbjAnim->gameObject()->activeSelf() ? "sw_zbjAnim" : "sw_zhu";
    lw.Run("drag goods:" + f + " " + eater + "\nframes 2\nexpect active sw_zhuAnim\nwait 1.5\n");
    if (f == "d_xd" && lv->EatNum() == 1) lw.Run("wait 1.8\n");  // the transformation
  }
  // Long enough for the sick pig's clip and the result popup's delay after it.
  lw.Run("wait 3.5\n");
  EXPECT_EQ(lv->EatNum(), static_cast<int>(m.foods.size()));

  const bool idle = lv->sw_zhu->activeSelf() && !lv->sw_zhuAnim->gameObject()->activeSelf();
  EXPECT_EQ(idle, m.after == After::Idle || m.after == After::Droppings);
  EXPECT_EQ(lv->sw_ecAnim->gameObject()->activeSelf(), m.after == After::Sick);
  EXPECT_EQ(lv->sw_shi->activeSelf(), m.after == After::Droppings);
  EXPECT_EQ(lv->sw_zbjAnim->gameObject()->activeSelf(), m.after == After::ZhuBajie);
  // Only sickness ends the level by itself (the droppings fail when touched).
  EXPECT_EQ(LevelWorld::NodeShown("OverNode"), m.after == After::Sick);
}

INSTANTIATE_TEST_SUITE_P(Sequences, Level5Meals,
                         ::testing::Values(Meals{{"d_pg"}, After::Idle}, Meals{{"d_pg", "d_hlb"}, After::Idle},
                                           Meals{{"d_pg", "d_hlb", "d_xg"}, After::Sick},
                                           Meals{{"d_pg", "d_xd", "d_hlb"}, After::Droppings},
                                           Meals{{"d_hlb", "d_pg", "d_xd"}, After::Droppings},
                                           Meals{{"d_xd", "d_pg", "d_hlb", "d_xg"}, After::ZhuBajie}),
                         MealsName);

}  // namespace
