// Level 4: the monkey takes goods only once it has faded in; the gift box takes taps only once it
// has faded in.
#include <gtest/gtest.h>

#include "game/levels/LV_4.h"
#include "game/play/MenuFrame.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::Collect;
using leveltest::LevelWorld;

class Level4 : public ::testing::Test {
protected:
  LevelWorld lw{4};
  LV_4* lv = nullptr;
  void SetUp() override {
    lv = lw.Level<LV_4>();
    ASSERT_NE(lv, nullptr);
    lw.Run(Collect({"hsq_dj", "lsy_dj", "nw_dj", "fb_dj", "ysz_dj"}));
  }
};

TEST_F(Level4, MonkeyTakesNoGoodsBeforeItsFadeInHasEnded) {
  // Before the pig is woken the monkey is not there at all.
  lw.Run("expect inactive sw_hyj\n");
  lw.Run("tap sw_zhu\nwait 1.2\nexpect active sw_hyj\n");
  lw.Run("drag goods:nw_dj sw_hyj\nframes 2\n");
  EXPECT_EQ(lv->GetGoodsNun(), 0);
  lw.Run("expect active goods:nw_dj\n");

  lw.Run("wait 1\ndrag goods:nw_dj sw_hyj\nframes 2\n");
  EXPECT_EQ(lv->GetGoodsNun(), 1);
  EXPECT_FALSE(lv->sw_hyj_xiao->activeSelf());
}

TEST_F(Level4, FifthGiftRevealsTheGiftBoxWhoseRemoteTakesTapsOnlyOnceItIsThere) {
  lw.Run("tap sw_zhu\nwait 2.2\n");
  lw.Run(
      "drag goods:ysz_dj sw_hyj\nframes 2\ndrag goods:fb_dj sw_hyj\nframes 2\ndrag goods:lsy_dj sw_hyj\nframes 2\n"
      "drag goods:hsq_dj sw_hyj\nframes 2\n");
  EXPECT_EQ(lv->GetGoodsNun(), 4);
  EXPECT_FALSE(lv->sw_hyj_xiao->activeSelf());
  lw.Run("drag goods:nw_dj sw_hyj\nframes 2\n");
  EXPECT_EQ(lv->GetGoodsNun(), 5);
  EXPECT_TRUE(lv->sw_hyj_xiao->activeSelf());

  // The monkey laughs for a second, fades, and the box starts to fade in.
  lw.Run("wait 2.2\nexpect inactive sw_hyj\nexpect active sw_hz\n");
  lw.Run("tap ykq_dj\nframes 2\nexpect inactive getGoodsPanel\n");
  lw.Run("wait 1\ntap ykq_dj\nframes 2\nexpect active getGoodsPanel\n");
}

}  // namespace
