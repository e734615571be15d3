// Level 24: the cup with and without the net below, the spider that fails only once it is taken,
// and the gift box.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/LV_24.h"
#include "game/play/MenuFrame.h"
#include "game/ui/UIEventListener.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

const std::string kSpreadNet =
    leveltest::Collect({"d_wz"}) + "drag goods:d_wz sw24_wz\nframes 2\nexpect active sw_wz\n";

bool Tappable(engine::SceneObject* go) {
  auto* l = go->GetComponent<UIEventListener>();
  return l && l->onClick;
}

TEST(Level24, TheNetCatchesTheCupAndTheRemoteIsTakenFromIt) {
  LevelWorld lw(24);
  auto* lv = lw.Level<LV_24>();
  lw.Run(kSpreadNet + "tap sw_bz\nframes 2\nexpect active sw_waAnim\n");
  EXPECT_FALSE(Tappable(lv->sw_bz.get()));
  EXPECT_FALSE(Tappable(lv->sw_wz1.get()));  // not before the cup has landed
  lw.Run("wait 1.5\ntap sw_wz1\nframes 2\nexpect inactive sw_wz\ntap trueBtn\nframes 2\n");
  EXPECT_NE(MenuFrame::Instance()->FindGoods(LV_24::kRemote), nullptr);
  lw.Run("drag goods:d_ykq sw_ds\nwait 3.5\nexpect node OverNode\nexpect active nextBtn\n");
}

TEST(Level24, WithoutTheNetTheCupBreaksAndTheWayToTheRemoteIsGone) {
  LevelWorld lw(24);
  auto* lv = lw.Level<LV_24>();
  lw.Run("tap sw_bz\nframes 2\nexpect active sw_bzAnim\nwait 1.5\nexpect input on\n");
  EXPECT_FALSE(Tappable(lv->sw_bz.get()));
  // The net spread afterwards changes nothing: the cup is gone.
  lw.Run(kSpreadNet);
  lv->sw_bz->SetActive(true);
  lw.Run("tap sw_bz\nframes 2\nexpect inactive sw_waAnim\n");
  EXPECT_FALSE(LevelWorld::NodeShown("OverNode"));
}

TEST(Level24, TheSpiderFailsOnlyOnceItsPanelIsConfirmedAndInputStaysOff) {
  LevelWorld lw(24);
  auto* lv = lw.Level<LV_24>();
  lw.Run("tap d_zy\nframes 2\nexpect active sw_zj\nwait 1\nexpect inactive d_zy\nexpect active getGoodsPanel\n");
  // The panel can wait: nothing fails before it is confirmed.
  lw.Run("wait 3\nexpect input on\n");
  EXPECT_FALSE(lv->sw_qp->gameObject()->activeSelf());
  EXPECT_FALSE(LevelWorld::NodeShown("OverNode"));
  lw.Run("tap trueBtn\nframes 2\nexpect input off\nexpect active sw_qp\n");
  lw.Run("wait 0.5\nexpect input off\nwait 1.5\nexpect node OverNode\nexpect inactive nextBtn\n");
}

TEST(Level24, TheGiftBoxIsAPrank) {
  LevelWorld lw(24);
  auto* lv = lw.Level<LV_24>();
  lw.Run("tap sw_lwh\nframes 2\n");
  EXPECT_TRUE(lv->sw_lwhAnim->gameObject()->activeSelf());
  lw.Run("wait 3\nexpect node OverNode\nexpect inactive nextBtn\n");
}

}  // namespace
