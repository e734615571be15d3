#pragma once
// Shows or hides its object by canvas-group transparency on each tap. The tap replaces any
// other click callback of the object. `isTrue` is the configured state and is what onValueChange
// reports; taps do not change it.
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Selectable.h"
#include "game/audio/AudioSoundType.h"
#include "game/framework/CallBack.h"

namespace engine {
class CanvasGroup;
}

class CanvasButton : public engine::Selectable {
  RR_COMPONENT(CanvasButton)

public:
  bool isTrue = false;
  bool Loop = false;  // the canvas group stays interactable after a tap
  AudioSoundType audioSound = AudioSoundType::None;
  CallBack<bool> onValueChange;

  engine::CanvasGroup* canvas() const { return m_canvas.get(); }
  void Start() override;

private:
  void OnTap();
  engine::Ref<engine::CanvasGroup> m_canvas;
};
