#include "game/levels/LV_19.h"

RR_REGISTER(LV_19)

void LV_19::Open() {
  LevelFrame::Open();
  FailAtEnd({sw_nnAnim});
  // The brother wakes from a tap or from the ball landing on him: one clip, two stories, so the
  // result names which (the ball lies on him only in the second).
  AtEnd(sw_zjAnim, [this] { FailLevel("sw19_sb", Shown(sw_wbc) ? "sw_wbc" : "sw_zjAnim"); });
  PassAtEnd(sw_dsAnim);
  CollectOnTap({d_ykq, d_wbc});
  OnTap(sw_brm, [this] {
    Hide(sw_wbc);
    Play(sw_zjAnim);
  });
}

void LV_19::UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) {
  if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  } else if (Is(goodsName, d_wbc)) {
    const std::string zone = zoneGo ? zoneGo->name() : std::string();
    if (zone == kBrotherZone) {
      Show(sw_wbc);
      Play(sw_zjAnim);
    } else if (zone == kGrandmaZone) {
      Hide(sw_gg);
      Play(sw_nnAnim);
    } else {
      // The dog's own picture carries the remote in its mouth; it lies on the floor once dropped.
      Hide(sw_ycfs);
      Show(d_ykq);
      Play(sw_ycAnim);
    }
  }
}
