#pragma once
// Level 2: the television's plug does not reach the socket. The power strip bridges the gap and
// arms a one-time fade of the screen for the end of the next pan; the remote passes at any time.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/anim/CommonAnimation.h"
#include "game/anim/MyAnimEvent.h"
#include "game/play/LevelFrame.h"

class LV_2 : public LevelFrame {
  RR_COMPONENT(LV_2)

public:
  engine::Ref<engine::SceneObject> cxb_dj;
  engine::Ref<engine::SceneObject> ykq_dj;
  engine::Ref<engine::SceneObject> sw_cxb;
  engine::Ref<engine::SceneObject> sw_ct;
  engine::Ref<CommonAnimation> sw_pm;
  engine::Ref<MyAnimEvent> sw_dsAnim;

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

private:
  // Run once by the screen's fade: the fade must not come back with later pans.
  void ClearScreenHooks();
  void Pass();
};
