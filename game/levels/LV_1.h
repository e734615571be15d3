#pragma once
// Level 1: clothes go between the washing machine (xyj) and the laundry basket (lz), one per tap;
// the remote lies at the bottom of the basket and can be picked up while the basket is empty.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/anim/MyAnimEvent.h"
#include "game/play/LevelFrame.h"

class LV_1 : public LevelFrame {
  RR_COMPONENT(LV_1)

public:
  engine::Ref<engine::SceneObject> d_ykq;
  engine::Ref<engine::SceneObject> xyjBtn;
  engine::Ref<engine::SceneObject> lzBtn;
  engine::Ref<MyAnimEvent> yf_xyAnim;
  engine::Ref<MyAnimEvent> yf_lzAnim;
  engine::Ref<MyAnimEvent> sw_dsAnim;
  engine::Ref<engine::Image> xyjImg;
  engine::Ref<engine::Image> lzImg;
  // One image per garment in each container, paired by object name; the list order decides which
  // garment a tap takes (the first one shown).
  std::vector<engine::Ref<engine::Image>> xyjList;
  std::vector<engine::Ref<engine::Image>> lzList;

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  // The garment in transit, if any.
  engine::Image* CurYiFu() const { return m_curYiFu.get(); }

private:
  void LzBtnOnClick();
  void LzAnimEnd();
  void XyBtnOnClick();
  void XyAnimEnd();
  void Pass();

  engine::Ref<engine::Image> m_curYiFu;
};
