#pragma once
// Level 9: three hungry people at the dinner table, each with a mouth that is a drop zone
// ("sw9_zui1" grandma, "sw9_zui2" the little sister, "sw9_zui3" dad). Each food belongs to one
// mouth; a fed mouth smiles and, renamed "none", takes no more goods. A food in the wrong mouth
// fails. After the third feeding their thank-you box (sw_hz) fades in with the remote in it.
#include "engine/assets/Texture.h"
#include "game/levels/LevelKit.h"

class LV_9 : public LevelFrame {
  RR_COMPONENT_OF(LV_9, LevelFrame)

public:
  RR_FIELDS(LV_9, (engine::SpritePtr, sw_xiao), (Obj, mht_dj), (Obj, mxc_dj), (Obj, tls_dj), (Obj, ykq_dj),
            (Anim, sw_hz), (Clip, sw_dsAnim), (Clip, sw_wsAnim), (Clip, sw_ysAnim))

  // Feedings after which the box fades in.
  static constexpr int kFed = 3;
  // A fed mouth's new name: no goods row lists it as a zone.
  static constexpr const char* kFedName = "none";

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;
  // The mouth `zoneGo` has eaten.
  void WeiShiNum(engine::SceneObject* zoneGo);

  int CurNum() const { return curNum; }
  // The mouth a food belongs to, or "" for a name that is no food of this level.
  std::string MouthOf(const std::string& goodsName) const;

private:
  int curNum = 0;
};
