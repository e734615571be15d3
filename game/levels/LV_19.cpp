/*
 * Chooses the ball's outcome by the name of the zone it lands on.
 */
#include "game/levels/LV_19.h"

RR_REGISTER(LV_19)

void LV_19::Bind(engine::ClassBinder<LV_19>& b) { BindFields(b.base<LevelFrame>()); }

void LV_19::Open() {
  LevelFrame::Open();
  FailAtEnd({sw_nnAnim});
  FailAtEnd({sw_zjAnim}, "sw19_sb");
  PassAtEnd(sw_dsAnim);
  CollectOnTap({d_ykq, d_wbc});
  OnTap(sw_brm, [this] {
    // The clip is shared with the ball thrown at the brother, so a plain tap hides the ball first.
    Hide(sw_wbc);
    Play(sw_zjAnim);
  });
}

void LV_19::UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) {
  if (Is(goodsName, d_ykq)) {
    Play(sw_dsAnim);
  } else if (Is(goodsName, d_wbc)) {
    // Without a zone neither name matches, and the last branch runs.
    const std::string zone = zoneGo ? zoneGo->name() : std::string();
    if (zone == kBrotherZone) {
      Show(sw_wbc);
      Play(sw_zjAnim);
    } else if (zone == kGrandmaZone) {
      Hide(sw_gg);
      Play(sw_nnAnim);
    } else {
      Hide(sw_ycfs);
      Play(sw_ycAnim);
    }
  }
}
