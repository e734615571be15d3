#include "game/levels/LV_17.h"

#include "engine/core/Log.h"

RR_REGISTER(LV_17)

void LV_17::Open() {
  LevelFrame::Open();
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_maoAnim}, "sw17_sb");
  FailAtEnd({sw_qklAnim});
  CollectOnTap({d_ml, d_qkl, d_ykq, d_dyx});
  OnTap(sw_mao, [this] { Play(sw_maoAnim); });
  // The eating cat takes the taps, so none reaches the cat's old place behind it.
  OnTap(sw_mlAnim, [] { Debug::LogVerbose("s"); });
}

void LV_17::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (Is(goodsName, d_dyx)) {
    Show(sw_dyx);
    Show(sw_pm);
  } else if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  } else if (Is(goodsName, d_qkl)) {
    Play(sw_qklAnim);
  } else if (Is(goodsName, d_ml)) {
    Play(sw_mlAnim);
    // The cat has eaten: the chocolate no longer reacts to any zone.
    SetUsable(d_qkl, false);
  }
}
