#pragma once
// Level 1: clothes go between the washing machine (xyj) and the laundry basket (lz), one per tap;
// the remote lies at the bottom of the basket and can be picked up while the basket is empty.
#include "game/levels/LevelKit.h"

class LV_1 : public LevelFrame {
  RR_COMPONENT_OF(LV_1, LevelFrame)

public:
  // xyjList / lzList: one image per garment in each container, paired by object name; the list
  // order decides which garment a tap takes (the first one shown).
  RR_FIELDS(LV_1, (Obj, d_ykq), (Obj, xyjBtn), (Obj, lzBtn), (Clip, yf_xyAnim), (Clip, yf_lzAnim), (Clip, sw_dsAnim),
            (Img, xyjImg), (Img, lzImg), (Imgs, xyjList), (Imgs, lzList))

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  // The garment in transit, if any.
  engine::Image* CurYiFu() const { return m_curYiFu.get(); }

private:
  // A tap on a container carries its first garment shown over to the other one.
  void CarryGarment(const Imgs& from, const Img& carried, const Clip& clip, const Imgs& to);

  Img m_curYiFu;
};
