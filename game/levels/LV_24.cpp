#include "game/levels/LV_24.h"

RR_REGISTER(LV_24)

void LV_24::Open() {
  LevelFrame::Open();
  FailAtEnd({sw_lwhAnim}, "sw24_sb");
  PassAtEnd(sw_dsAnim);
  // The scream is its own cause: the picture is the one several levels share.
  AtFadeEnd(sw_qp, [this] { FailLevel("sw8_sb", "sw_qp"); });
  AtFadeEnd(sw_zj, [this] { TakeSpider(); });
  AtEnd(sw_waAnim, [this] {
    OnTap(sw_wz1, [this] {
      CollectRemote();
      Hide(sw_wz);
    });
  });
  OnTap(d_zy, [this] { Play(sw_zj); });
  OnTap(sw_bz, [this] { ClickBeizi(); });
  OnTap(sw_lwh, [this] { Play(sw_lwhAnim); });
  CollectOnTap({d_wz});
}

void LV_24::TakeSpider() {
  OnNextConfirm([this] {
    SetInput(false);
    PlaySound(AudioSoundType::canjiao_a);
    Play(sw_qp);
  });
  Collect(d_zy);
}

void LV_24::ClickBeizi() {
  Play(Shown(sw_wz) ? sw_waAnim : sw_bzAnim);
  // One tap only: without the net the way to the remote is gone for good.
  StopTaps(sw_bz);
}

void LV_24::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (Is(goodsName, d_wz)) {
    Show(sw_wz);
  } else if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  }
}
