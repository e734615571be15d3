#pragma once
// A two-state toggle that shows trueOption or falseOption. Without `loop` it answers one tap
// only: after reporting the new state it clears the object's whole click callback (the level's
// own click beside it included).
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "game/audio/AudioSoundType.h"
#include "game/framework/CallBack.h"

class RadioButton : public engine::Selectable {
  RR_COMPONENT(RadioButton)

public:
  bool loop = false;
  bool isTrue = false;
  engine::Ref<engine::SceneObject> trueOption;
  engine::Ref<engine::SceneObject> falseOption;
  AudioSoundType audioSound = AudioSoundType::None;
  CallBack<bool> onValueChange;

  // Forces a state: shows the options and reports it (even when it did not change).
  void SetValue(bool value);
  // Makes the object inert for taps.
  void Clear();

  void Start() override;

private:
  void OnTap();
  void ShowOptions();
};
