#pragma once
// Level 13: the piano (sw_gq) opens a close-up (sw_back) of its keys and a row of lamps, one lamp
// per note of the code. Each key played puts out the next lamp; at the code's length the entry is
// compared: the right tune plays sw_jlAnim, whose end grants the remote and shuts the piano for
// good, a wrong one plays sw_zmAnim, which fails. Either way the close-up closes. Closing it
// early discards the notes. The remote on the television passes.
#include "game/levels/LevelKit.h"

class LV_13 : public LevelFrame {
  RR_COMPONENT_OF(LV_13, LevelFrame)

public:
  RR_FIELDS(LV_13, (Obj, sw_gq), (Obj, sw_back), (Obj, sw_backBtn), (Clip, sw_dsAnim), (Clip, sw_zmAnim),
            (Clip, sw_jlAnim), (Objs, dengList), (Objs, qingJianList))

  // The code: seven key names, one character each.
  static constexpr const char* kTruePwd = "3344221";

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  void ClickGangQin(bool isOn);
  void ClickQinjian(engine::SceneObject* key);
  const std::string& CurPwd() const { return curPwd; }

private:
  std::string curPwd;
  std::string truePwd = kTruePwd;
};
