#pragma once
// Level 18: the television's back is open and three parts are missing. The remote is in the goods
// bar from the start, but gives a picture only once each part (d_tz1, d_tz2, d_yl) sits in its own
// slot (sw_tz1, sw_tz2, sw_yl); before that it brings only a screen without picture and comes
// back. A part put into a wrong slot blows up the board and fails.
#include "game/levels/LevelKit.h"

class LV_18 : public LevelFrame {
  RR_COMPONENT_OF(LV_18, LevelFrame)

public:
  RR_FIELDS(LV_18, (engine::SpritePtr, mSprite), (Img, sw_tz1), (Img, sw_tz2), (Img, sw_yl), (Obj, d_tz1), (Obj, d_tz2),
            (Obj, d_yl), (Obj, sw_pm), (Obj, sw_pm1), (Obj, sw_dcb), (Clip, sw_bzAnim), (Clip, sw_dsAnim),
            (Clip, sw_ds18Anim))

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  bool AllPlaced() const { return isOntz1 && isOntz2 && isOnyl; }
  bool IsOntz1() const { return isOntz1; }
  bool IsOntz2() const { return isOntz2; }
  bool IsOnyl() const { return isOnyl; }

private:
  // The part `goods` went into `zoneGo`, which now shows `picture`; `flag` says whether that is
  // the part's own `slot`.
  void Place(engine::SceneObject* zoneGo, const Img& slot, const engine::SpritePtr& picture, bool& flag);
  void DianChiBo();
  static engine::SpritePtr PictureOf(const Obj& goods);

  bool isOntz1 = false;
  bool isOntz2 = false;
  bool isOnyl = false;
};
