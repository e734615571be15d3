// Level 1: garments between basket and washing machine, the remote at the bottom of the basket,
// the guide on the very first opening.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/platform/PlayerPrefs.h"
#include "game/levels/LV_1.h"
#include "game/ui/UIEventListener.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

// Each garment is shown in exactly one container, except the one in flight, which is in neither.
void ExpectEachGarmentOnce(const LV_1& lv) {
  for (size_t i = 0; i < lv.lzList.size(); ++i) {
    const engine::SceneObject* inBasket = lv.lzList[i]->gameObject();
    const engine::SceneObject* inMachine = nullptr;
    for (const auto& m : lv.xyjList)
      if (m->gameObject()->name() == inBasket->name()) inMachine = m->gameObject();
    ASSERT_NE(inMachine, nullptr) << inBasket->name();
    const bool inFlight = lv.CurYiFu() && lv.CurYiFu()->gameObject()->name() == inBasket->name();
    EXPECT_EQ(inBasket->activeSelf() + inMachine->activeSelf(), inFlight ? 0 : 1) << inBasket->name();
  }
}

bool RemoteArmed(const LV_1& lv) {
  auto* listener = lv.d_ykq->GetComponent<UIEventListener>();
  return listener && listener->onClick;
}

class Level1 : public ::testing::Test {
protected:
  LevelWorld lw{1};
  LV_1* lv = nullptr;
  void SetUp() override {
    lw.Run("tap btnClose\nframes 1\n");  // the guide of the first opening
    lv = lw.Level<LV_1>();
    ASSERT_NE(lv, nullptr);
  }
};

TEST_F(Level1, RemoteCanBeTakenExactlyWhileTheBasketIsEmpty) {
  ExpectEachGarmentOnce(*lv);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(RemoteArmed(*lv)) << "garments left in the basket: " << 3 - i;
    lw.Run("tap lzBtn\nframes 2\n");
    ExpectEachGarmentOnce(*lv);
    lw.Run("wait 1\n");
    ExpectEachGarmentOnce(*lv);
  }
  EXPECT_TRUE(RemoteArmed(*lv));

  // One garment back: the remote is disarmed, and stays so when it lands on top of it.
  lw.Run("tap xyjBtn\nframes 2\n");
  EXPECT_FALSE(RemoteArmed(*lv));
  lw.Run("wait 1\n");
  ExpectEachGarmentOnce(*lv);
  EXPECT_FALSE(RemoteArmed(*lv));

  // Emptied anew, armed anew; taken, it stays hidden.
  lw.Run("tap lzBtn\nwait 1\n");
  EXPECT_TRUE(RemoteArmed(*lv));
  lw.Run("tap Canvas/Lv_1/Back/lz/lzBtn/d_ykq\nframes 2\ntap trueBtn\nframes 2\nwait 1\n");
  EXPECT_FALSE(lv->d_ykq->activeSelf());
  lw.Run("expect active goods:d_ykq\n");
}

TEST_F(Level1, ATapOnAContainerWithoutGarmentsPlaysNothing) {
  lw.Run("tap xyjBtn\nframes 2\nexpect inactive yf_xyAnim\nexpect input on\n");
  EXPECT_EQ(lv->CurYiFu(), nullptr);
  lw.Run("tap lzBtn\nwait 1\ntap lzBtn\nwait 1\ntap lzBtn\nwait 1\n");
  lw.Run("tap lzBtn\nframes 2\nexpect inactive yf_lzAnim\nexpect input on\n");
  EXPECT_EQ(lv->CurYiFu(), nullptr);
  ExpectEachGarmentOnce(*lv);
}

TEST(Level1Guide, OnlyOnTheFirstOpeningEverAlsoAcrossRestarts) {
  const shelltest::fs::path data = shelltest::FreshDir("guide");
  {
    LevelWorld first(1, data);
    ASSERT_NE(first.Level<LV_1>(), nullptr);
    EXPECT_TRUE(LevelWorld::NodeShown("GuideNode"));
    // Already on disk, before any clean shutdown.
    std::ifstream prefs(engine::PlayerPrefs::FilePath());
    const std::string text((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"lv1\""), std::string::npos) << text;
    first.Run("tap btnClose\nframes 1\n");
    // Opening level 1 again in the same run: no guide.
    first.Run("tap menuBtn\nframes 2\ntap resetBtn\nframes 2\nexpect frame Lv_1\n");
    EXPECT_FALSE(LevelWorld::NodeShown("GuideNode"));
  }
  {
    LevelWorld again(1, data);
    ASSERT_NE(again.Level<LV_1>(), nullptr);
    EXPECT_FALSE(LevelWorld::NodeShown("GuideNode"));
  }
  shelltest::fs::remove_all(data);
}

}  // namespace
