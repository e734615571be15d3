#pragma once
// The pairs board of the hidden level: two groups of objects, a pair is two distinct objects of
// the same name from either group. The selected object grows to 1.2 times; a matching second one
// clears both. Two remote halves lie under the groups; once the board has been played while both
// groups still had objects, tapping both halves hands over the remote (ykqCall, once). Mother and
// father sit on the board too: tapping one plays their clip, whose end reports a fail picture.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/framework/CallBack.h"

class MyAnimEvent;

class ClickMatching : public engine::Component {
  RR_COMPONENT(ClickMatching)

public:
  static constexpr float kSelectedScale = 1.2f;

  engine::Ref<engine::SceneObject> sw_ykq0, sw_ykq1;
  engine::Ref<engine::SceneObject> sw_gz0, sw_gz1;
  std::vector<engine::Ref<engine::SceneObject>> objectsList0, objectsList1;
  CallBack<> ykqCall;
  CallBack<std::string> endCall;
  engine::Ref<engine::SceneObject> sw_ma, sw_ma1, sw_ba, sw_ba1;
  engine::Ref<MyAnimEvent> sw_maAnim, sw_maAnim1, sw_baAnim, sw_baAnim1;

  // Arms the taps on the board.
  void Open();

  engine::SceneObject* CurSelect() const { return curSelect.get(); }
  bool IsOn0() const { return isOn0; }
  bool IsOn1() const { return isOn1; }

private:
  void SetCurSelect(engine::SceneObject* go);
  void ClickGo(engine::SceneObject* go);
  void ClickYaoKongQi();
  void EndWith(const engine::Ref<MyAnimEvent>& clip, const char* picture);
  void PlayOnTap(const engine::Ref<engine::SceneObject>& go, const engine::Ref<MyAnimEvent>& clip);

  engine::Ref<engine::SceneObject> curSelect;
  bool isOn0 = false;
  bool isOn1 = false;
};
