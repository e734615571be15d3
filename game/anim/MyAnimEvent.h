#pragma once
// Sits beside an Animator whose clips were authored with events: scripts start the clip by
// activating the object (Play) and hear of its progress through the callbacks; the clips call the
// event methods below by name (the names are the contract with the clip files):
//
//   {"time": 0,   "function": "StartPlayEvent"}            input off, startObject hidden
//   {"time": 0,   "function": "StartPlay", "int": 1}       input on (1) or off (other), startObject hidden
//   {"time": 0.8, "function": "WinEvent"} / "LoseEvent"     onWinEvent / onLoseEvent
//   {"time": 0.5, "function": "PlayAnimSound", "int": N}   AudioSoundType N on the shared channel
//   {"time": 1.2, "function": "StopAnimSound", "int": N}   stops N's own temporary channel
//   {"time": 1.5, "function": "EndPlayEvent"}              input on, shown or hidden, onEndPlayEvent
//
// A clip that switches input off at its start must end with EndPlayEvent, or input stays off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/audio/AudioSoundType.h"
#include "game/framework/CallBack.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

enum class MyAnimEndState { hide = 0, show = 1 };

class MyAnimEvent : public engine::Component {
  RR_COMPONENT(MyAnimEvent)

public:
  CallBack<> onWinEvent;
  CallBack<> onLoseEvent;
  CallBack<> onEndPlayEvent;
  engine::Ref<engine::SceneObject> startObject;
  MyAnimEndState myAnimEndState = MyAnimEndState::show;
  // Sounds that the clip's sound event asks to loop (on their own channel, so that StopAnimSound
  // can end them).
  std::vector<AudioSoundType> needLoopSoundList;

  // The object's animator, looked up on first use.
  engine::Animator* MyAnim();

  // Activates the object, which restarts its animator's default clip; nothing when it is already
  // active (Hide first to restart).
  void Play();
  void Hide();

  // Clip events.
  void StartPlayEvent();
  void StartPlay(int isInput);
  void EndPlayEvent();
  void WinEvent();
  void LoseEvent();
  void PlayAnimSound(AudioSoundType audioSound);
  void StopAnimSound(AudioSoundType audioSound);

private:
  engine::Ref<engine::Animator> myAnim;
};
