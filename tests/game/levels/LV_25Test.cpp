// Level 25: the toy remote on every zone (its clown popping there), and the one pan after the curtain that blooms a
// watered flower.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/LV_25.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

struct ToyRow {
  const char* zone;
  bool onScreen;
};

class Level25Toy : public ::testing::TestWithParam<ToyRow> {};

TEST_P(Level25Toy, FailsOnEveryZone) {
  const ToyRow& row = GetParam();
  LevelWorld lw(25);
  auto* lv = lw.Level<LV_25>();
  engine::SceneObject* zone = lv->gameObject()->Find(std::string("Back/") + row.zone);
  ASSERT_NE(zone, nullptr);
  lv->UseGoods("d_jykq", zone);
  lw.Run("frames 2\n");
  EXPECT_EQ(lv->sw25_dsAnim->gameObject()->activeSelf(), row.onScreen);
  EXPECT_EQ(lv->sw_scAnim->gameObject()->activeSelf(), !row.onScreen);
  if (!row.onScreen) {
    // The clown pops where the toy went, not always over the sink.
    const engine::Vector3 at = zone->transform()->localPosition();
    const engine::Vector3 clown = lv->sw_scAnim->gameObject()->transform()->localPosition();
    EXPECT_EQ(clown.x, at.x);
    EXPECT_GT(clown.y, at.y);
  }
  lw.Run("wait 3\nexpect node OverNode\nexpect inactive nextBtn\n");
}

INSTANTIATE_TEST_SUITE_P(Zones, Level25Toy,
                         ::testing::Values(ToyRow{"sw_pm", true}, ToyRow{"sw25_hp", false}, ToyRow{"sw25_sl", false}),
                         [](const auto& tc) { return std::string(tc.param.zone); });

const std::string kFullBucket = leveltest::Collect({"d_stw"}) +
                                "tap rightBtn\nwait 0.3\ndrag goods:d_stw sw25_sl\nframes 2\ntap trueBtn\nframes 2\n";
const std::string kWater = "drag goods:d25_sty sw25_hp\nframes 2\nexpect active sw_sty\n";

TEST(Level25, WaterBeforeTheSunShowsTheWaterOnly) {
  LevelWorld lw(25);
  auto* lv = lw.Level<LV_25>();
  lw.Run(kFullBucket + "tap leftBtn\nwait 0.3\n" + kWater + "wait 1\n");
  EXPECT_FALSE(lv->sw_hbAnim->gameObject()->activeSelf());
  // A pan before the curtain is drawn checks nothing.
  lw.Run("tap rightBtn\nwait 0.3\ntap leftBtn\nwait 0.3\n");
  EXPECT_FALSE(lv->sw_hbAnim->gameObject()->activeSelf());
  // Sun on a watered flower: it blooms at the end of the next pan.
  lw.Run("tap sw_cz\nwait 1.2\nexpect active sw_ygAnim\n");
  EXPECT_FALSE(lv->sw_hbAnim->gameObject()->activeSelf());
  EXPECT_TRUE(lv->moveAction);
  lw.Run("tap rightBtn\nwait 0.3\nexpect active sw_hbAnim\nwait 2.2\n");
  EXPECT_FALSE(lv->moveAction);
  lw.Run("tap leftBtn\nwait 0.3\nexpect active d_ykq\n" + leveltest::Collect({"d_ykq"}) +
         "tap rightBtn\nwait 0.3\ndrag goods:d_ykq sw_pm\nwait 3.5\nexpect node OverNode\nexpect active nextBtn\n");
}

TEST(Level25, ThePanHookFiresOnceEvenWithoutWater) {
  LevelWorld lw(25);
  auto* lv = lw.Level<LV_25>();
  lw.Run("tap sw_cz\nwait 1.2\n");
  ASSERT_TRUE(lv->moveAction);
  lw.Run("tap rightBtn\nwait 0.3\n");
  EXPECT_FALSE(lv->moveAction);  // used up on the first pan, water or not
  EXPECT_FALSE(lv->sw_hbAnim->gameObject()->activeSelf());
  // Watered afterwards, in the sun: the water itself makes it bloom.
  lw.Run(leveltest::Collect({"d_stw"}) + "drag goods:d_stw sw25_sl\nframes 2\ntap trueBtn\nframes 2\n" +
         "tap leftBtn\nwait 0.3\n" + kWater);
  EXPECT_TRUE(lv->sw_hbAnim->gameObject()->activeSelf());
}

}  // namespace
