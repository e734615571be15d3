#pragma once
// Level 3: the television needs its antenna, which hides behind a painting that slides down when
// tapped. The remote without the antenna shows "no signal" and comes back to the goods bar; the
// robot fails the level.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/anim/MyAnimEvent.h"
#include "game/play/LevelFrame.h"
#include "game/ui/RadioButton.h"

class LV_3 : public LevelFrame {
  RR_COMPONENT(LV_3)

public:
  engine::Ref<engine::SceneObject> ykq_dj;
  engine::Ref<engine::SceneObject> tx_dj;
  engine::Ref<engine::SceneObject> sw_pm;
  engine::Ref<engine::SceneObject> sw_tx;
  engine::Ref<engine::SceneObject> sw_hua;
  engine::Ref<RadioButton> sw_jqr;
  engine::Ref<MyAnimEvent> sw_dsAnim;
  engine::Ref<MyAnimEvent> sw3_dsAnim;

  // How far the painting slides down, canvas units.
  static constexpr float kHuaDrop = 285;

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

private:
  void ClickHua();
  void HuaMoved();
  void RobotTouched(bool value);
  void GiveRemoteBack();
  void Pass();
};
