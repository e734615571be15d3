#pragma once
// Level 5: the pig eats what it is given. The third meal ends in sw_shi (when the elixir d_xd was
// among the meals) or in sw_ecAnim; the elixir as the very first meal turns the pig into Zhu Bajie
// instead, who never gets full. The remote on the television passes; mother fails the level.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/anim/MyAnimEvent.h"
#include "game/play/LevelFrame.h"
#include "game/ui/RadioButton.h"

class LV_5 : public LevelFrame {
  RR_COMPONENT(LV_5)

public:
  engine::Ref<engine::Image> shiwu;
  engine::Ref<engine::SceneObject> d_xg;
  engine::Ref<engine::SceneObject> d_pg;
  engine::Ref<engine::SceneObject> d_hlb;
  engine::Ref<engine::SceneObject> d_ykq;
  engine::Ref<engine::SceneObject> d_xd;
  engine::Ref<engine::SceneObject> sw_zhu;
  engine::Ref<engine::SceneObject> sw_shi;
  engine::Ref<engine::SceneObject> sw_pm;
  engine::Ref<engine::SceneObject> sw_dyx;
  engine::Ref<RadioButton> sw_ma;
  engine::Ref<RadioButton> dyx_dj;
  engine::Ref<MyAnimEvent> sw_zhuAnim;
  engine::Ref<MyAnimEvent> sw_zbjAnim;
  engine::Ref<MyAnimEvent> sw_shiAnim;
  engine::Ref<MyAnimEvent> sw_ecAnim;
  engine::Ref<MyAnimEvent> sw_dsAnim;

  // Meals after which the pig no longer goes back to idle.
  static constexpr int kFullAfter = 3;

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  int EatNum() const { return eatNum; }
  bool AteXd() const { return isEatXd; }

private:
  void PlayShi();
  void CordTaken(bool value);
  void MotherDisturbed(bool value);
  void Sick();
  void Pass();
  void MealCheck();
  // The eating clip shows `food`'s picture going into the mouth.
  void Feed(engine::SceneObject* food);

  int eatNum = 0;
  bool isEatXd = false;
};
