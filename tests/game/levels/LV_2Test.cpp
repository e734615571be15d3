// Level 2: the power strip arms one fade of the screen for the end of the next pan.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "game/levels/LV_2.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::Collect;
using leveltest::LevelWorld;

class Level2 : public ::testing::Test {
protected:
  LevelWorld lw{2};
  LV_2* lv = nullptr;
  void SetUp() override {
    lv = lw.Level<LV_2>();
    ASSERT_NE(lv, nullptr);
    ASSERT_TRUE(lv->isMove);
  }
  float ScreenAlpha() const { return lv->sw_pm->gameObject()->GetComponent<engine::CanvasGroup>()->alpha; }
};

TEST_F(Level2, StripMakesTheScreenFadeInOnceAtTheEndOfTheNextPan) {
  lw.Run(Collect({"cxb_dj"}) + "drag goods:cxb_dj sw_ct\nframes 2\n");
  EXPECT_FALSE(lv->sw_ct->activeSelf());
  EXPECT_TRUE(lv->sw_cxb->activeSelf());
  EXPECT_TRUE(lv->moveAction);
  EXPECT_EQ(ScreenAlpha(), 0.f);

  // The pan itself takes 0.1 s; the fade starts when it ends and takes about 50 frames.
  lw.Run("tap rightBtn\nframes 3\n");
  EXPECT_EQ(ScreenAlpha(), 0.f);
  lw.Run("wait 1.2\n");
  EXPECT_EQ(ScreenAlpha(), 1.f);
  EXPECT_FALSE(lv->moveAction);
  EXPECT_FALSE(lv->sw_pm->alphaEndAction);

  // Later pans leave the screen on: no second fade starting from dark.
  for (const char* arrow : {"leftBtn", "rightBtn"}) {
    lw.Run(std::string("tap ") + arrow + "\n");
    for (int f = 0; f < 20; ++f) {
      lw.Run("frames 1\n");
      ASSERT_EQ(ScreenAlpha(), 1.f) << arrow << " frame " << f;
    }
  }
}

TEST_F(Level2, PansWithoutTheStripLeaveTheScreenDark) {
  lw.Run("tap rightBtn\nwait 1.5\ntap leftBtn\nwait 1.5\n");
  EXPECT_EQ(ScreenAlpha(), 0.f);
  EXPECT_TRUE(lv->sw_ct->activeSelf());
}

}  // namespace
