#pragma once
// Level 4: tapping the pig (sw_zhu) fades it out and the monkey (sw_hyj) in; once in, the monkey
// takes goods. The fifth goods other than the remote makes it laugh and fade, and the gift box
// (sw_hz) fades in and then takes taps. The remote on the television passes, the wardrobe fails.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/anim/CommonAnimation.h"
#include "game/anim/MyAnimEvent.h"
#include "game/play/LevelFrame.h"
#include "game/ui/RadioButton.h"

class LV_4 : public LevelFrame {
  RR_COMPONENT(LV_4)

public:
  engine::Ref<engine::SceneObject> hsq_dj;
  engine::Ref<engine::SceneObject> lsy_dj;
  engine::Ref<engine::SceneObject> nw_dj;
  engine::Ref<engine::SceneObject> fb_dj;
  engine::Ref<engine::SceneObject> ysz_dj;
  engine::Ref<engine::SceneObject> ykq_dj;
  engine::Ref<engine::SceneObject> sw_hyj_xiao;
  engine::Ref<RadioButton> sw_yg;
  engine::Ref<CommonAnimation> sw_zhu;
  engine::Ref<CommonAnimation> sw_hyj;
  engine::Ref<CommonAnimation> sw_hz;
  engine::Ref<MyAnimEvent> sw_dsAnim;

  // Goods handed to the monkey before it leaves.
  static constexpr int kGoodsWanted = 5;

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  int GetGoodsNun() const { return getGoodsNun; }

private:
  void PlayZhu();
  void ZhuGone();
  void HyjArrived();
  void HyjGone();
  void HzShown();
  void WardrobeOpened(bool value);
  void Pass();

  int getGoodsNun = 0;
};
