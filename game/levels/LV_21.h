#pragma once
// Level 21: a door with a row of lamps on it. The button (d_an, placed as sw_an) moves the lit lamp
// along the row; opening the door shows what belongs to the lit position: mother (fail), a note
// (sw_ldl), father (fail) or a star. Two stars open the box with the remote in it. The number 30
// on the wall is the first secret step towards the hidden level.
#include "game/levels/LevelKit.h"

class LV_21 : public LevelFrame {
  RR_COMPONENT_OF(LV_21, LevelFrame)

public:
  RR_FIELDS(LV_21, (Obj, d_ykq), (Obj, d_an), (Obj, dlGrid), (Obj, sw_30), (Obj, sw_an), (Obj, sw_menx), (Obj, sw_xx0),
            (Obj, sw_xx1), (Obj, sw_ldl), (Toggle, sw_men), (Clip, sw_dsAnim), (Clip, sw_maAnim), (Clip, sw_baAnim),
            (Clip, sw_agAnim), (Clip, sw_jsAnim), (Objs, dengList))

  // What the door shows at each lit position.
  static constexpr int kMotherAt = 1;
  static constexpr int kNoteAt = 2;
  static constexpr int kFatherAt = 3;
  static constexpr int kStarAt = 4;
  static constexpr int kStarsWanted = 2;

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  int CurNum() const { return curNum; }
  int GetXingNum() const { return getXingNum; }
  engine::SceneObject* SelectedLamp() const { return selectgo.get(); }

private:
  void ClickAnNiu();
  void ClickMen(bool isOn);
  void ClickXingxing();
  void ClickNumber();
  // Hides the lamp lit so far and lights `lamp`.
  void SelectGo(const Obj& lamp);

  Obj selectgo;
  int getXingNum = 0;
  int curNum = 0;
};
