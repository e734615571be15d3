#pragma once
// Dialogs and toasts drawn above everything, on a layer of their own under the root canvas: they
// outlive frame switches.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "game/framework/CallBack.h"

namespace engine {
class SceneObject;
}

enum class TipType { ChooseTip = 0, AlertTip = 1, SimpleTip = 2 };

const char* ToString(TipType type);

class TipManager : public engine::Component {
  RR_COMPONENT(TipManager)

public:
  // The manager, created with its layer below the canvas on first use (null without a canvas).
  static TipManager* Instance();
  static void Instance(TipManager* manager);

  // waitTime in seconds of real time; 0 means no timeout (a toast then times out after 2 s).
  void OpenTip(TipType tipType, const std::string& describe, float waitTime, const CallBack<>& sureAction = {},
               const CallBack<>& cancelAction = {});
  // The tip routine itself; callers may start it on the manager directly.
  engine::Routine OpenTipAc(TipType tipType, std::string describe, float waitTime, CallBack<> sureAction,
                            CallBack<> cancelAction);

  // What a tip shows for its message: the game sets a lookup that turns a message naming a row
  // of its localisation table into the player's words (the end of the game asks "The End"), and
  // leaves any other message as it is. Without one, messages show as given.
  using Wording = std::function<std::string(const std::string&)>;
  static void SetWording(Wording wording);

  void OnDestroy() override;

private:
  engine::SceneObject* GetTip(TipType tipType);
  static std::string GetTipPath(TipType tipType);
  void ButtonCallBack(engine::SceneObject* go, const CallBack<>& ua);
  void SetCanvasRarcaster();
};
