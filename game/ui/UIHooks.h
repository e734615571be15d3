#pragma once
// What the pointer adapter and the UI utilities need from parts of the game that sit above them
// (the game controller, the frame manager, the tip manager) or from the backend (the renderer).
// The owners fill these in when they start; until then the defaults below apply. The hooks belong
// to the current engine::Runtime, so each test starts from the defaults.
#include <functional>
#include <memory>
#include <string>

#include "game/framework/CallBack.h"

namespace engine {
class Component;
class Texture;
}  // namespace engine

struct UIHooks {
  // GameController.Instance.isInput: clicks reach the pointer adapter's click callbacks only while
  // this answers true. Unset: input is on.
  std::function<bool()> isInput;

  // The component that hosts the routines of the frame on show (the frame manager's current
  // frame), so that they end silently with that frame. Unset, or answering nullptr: a helper
  // object of the UI utilities hosts them.
  std::function<engine::Component*()> frameHost;

  // A copy of the frame last drawn (window pixels, row 0 at the top), or nullptr when none is
  // available. The backend sets it over its renderer's pixel read-back. Unset: screen capture
  // fails (logged).
  std::function<std::shared_ptr<engine::Texture>()> readScreen;

  // TipManager.OpenTip with a question tip (text, wait time, confirm, cancel). Unset: nothing.
  std::function<void(const std::string& text, float waitTime, CallBack<> confirm, CallBack<> cancel)> openChooseTip;

  static UIHooks& Get();  // the current runtime's

  // Answers with the defaults applied.
  static bool InputEnabled();
  static engine::Component* FrameHost();
};
