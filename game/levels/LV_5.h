#pragma once
// Level 5: the pig eats what it is given. The third meal ends in sw_shi (when the elixir d_xd was
// among the meals) or in sw_ecAnim; the elixir as the very first meal turns the pig into Zhu Bajie
// instead, who never gets full. The remote on the television passes; mother fails the level.
#include "game/levels/LevelKit.h"

class LV_5 : public LevelFrame {
  RR_COMPONENT_OF(LV_5, LevelFrame)

public:
  RR_FIELDS(LV_5, (Img, shiwu), (Obj, d_xg), (Obj, d_pg), (Obj, d_hlb), (Obj, d_ykq), (Obj, d_xd), (Obj, sw_zhu),
            (Obj, sw_shi), (Obj, sw_pm), (Obj, sw_dyx), (Toggle, sw_ma), (Toggle, dyx_dj), (Clip, sw_zhuAnim),
            (Clip, sw_zbjAnim), (Clip, sw_shiAnim), (Clip, sw_ecAnim), (Clip, sw_dsAnim))

  // Meals after which the pig no longer goes back to idle.
  static constexpr int kFullAfter = 3;

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  int EatNum() const { return eatNum; }
  bool AteXd() const { return isEatXd; }

private:
  void MealCheck();
  // The eating clip shows `food`'s picture going into the mouth.
  void Feed(const Obj& food);

  int eatNum = 0;
  bool isEatXd = false;
};
