#pragma once
// What the pointer adapter and the UI utilities need from parts of the game that sit above them
// (the game controller, the frame manager, the tip manager) or from the backend (the renderer).
// Unset hooks fall back to the game's own singletons as described below; a test, a tool or a
// backend sets one to answer differently. The hooks belong to the current engine::Runtime, so each
// test starts from the defaults.
#include <functional>
#include <memory>
#include <string>

#include "game/framework/CallBack.h"

namespace engine {
class Component;
class Texture;
}  // namespace engine

struct UIHooks {
  // Whether clicks reach the pointer adapter's click callbacks. Unset: GameController.Instance's
  // isInput, or on while there is no game controller (tools, the widget demo).
  std::function<bool()> isInput;

  // The component that hosts the routines of the frame on show, so that they end silently with
  // that frame. Unset: the frame manager's current level frame, else its main frame. When there is
  // neither (or the hook answers nullptr), a helper object of the UI utilities hosts them.
  std::function<engine::Component*()> frameHost;

  // A copy of the frame last drawn (window pixels, row 0 at the top), or nullptr when none is
  // available. The backend sets it over its renderer's pixel read-back. Unset: screen capture
  // fails (logged).
  std::function<std::shared_ptr<engine::Texture>()> readScreen;

  // Opens a question tip (text, wait time, confirm, cancel). Unset: TipManager's ChooseTip.
  std::function<void(const std::string& text, float waitTime, CallBack<> confirm, CallBack<> cancel)> openChooseTip;

  static UIHooks& Get();  // the current runtime's

  // What the unset frameHost and openChooseTip hooks fall back on: the frame manager's frame on
  // show and the tip manager's question tip. Those sit above this folder, so they install
  // themselves here when the program starts.
  struct Defaults {
    std::function<engine::Component*()> frameHost;
    std::function<void(const std::string& text, float waitTime, CallBack<> confirm, CallBack<> cancel)> openChooseTip;
  };
  static Defaults& Fallbacks();  // process-wide

  // Answers with the defaults applied.
  static bool InputEnabled();
  static engine::Component* FrameHost();
  static void OpenChooseTip(const std::string& text, float waitTime, const CallBack<>& confirm,
                            const CallBack<>& cancel);
};
