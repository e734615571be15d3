/*
 * Turns events fired by an animation clip into changes of the game's input flag, object
 * visibility, sounds and script callbacks. Binding by name lets clips reach the methods, while
 * scripts fill the callbacks and start the clip by activating the object. The start events and the
 * end event share the input flag on the game controller, so they work as a pair.
 */
#include "game/anim/MyAnimEvent.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/audio/AudioManager.h"
#include "game/base/GameController.h"

RR_REGISTER(MyAnimEvent)

void MyAnimEvent::Bind(engine::ClassBinder<MyAnimEvent>& b) {
  b.field("startObject", &MyAnimEvent::startObject)
      .field("myAnimEndState", &MyAnimEvent::myAnimEndState)
      .field("needLoopSoundList", &MyAnimEvent::needLoopSoundList)
      .method("StartPlayEvent", &MyAnimEvent::StartPlayEvent)
      .method("StartPlay", &MyAnimEvent::StartPlay)
      .method("EndPlayEvent", &MyAnimEvent::EndPlayEvent)
      .method("WinEvent", &MyAnimEvent::WinEvent)
      .method("LoseEvent", &MyAnimEvent::LoseEvent)
      .method("PlayAnimSound", &MyAnimEvent::PlayAnimSound)
      .method("StopAnimSound", &MyAnimEvent::StopAnimSound);
}

namespace {
void SetInput(bool on) {
  // With no controller instance the request is dropped, not kept for later.
  if (GameController* gc = GameController::Instance()) gc->isInput = on;
}
}  // namespace

engine::Animator* MyAnimEvent::MyAnim() {
  // A failed lookup isn't remembered: the next call searches again, and callers can get null.
  if (!myAnim) myAnim = gameObject()->GetComponent<engine::Animator>();
  return myAnim.get();
}

void MyAnimEvent::Play() { gameObject()->SetActive(true); }

void MyAnimEvent::Hide() { gameObject()->SetActive(false); }

void MyAnimEvent::StartPlayEvent() {
  SetInput(false);
  if (engine::SceneObject* so = startObject.get()) so->SetActive(false);
}

void MyAnimEvent::StartPlay(int isInput) {
  SetInput(isInput == 1);
  if (engine::SceneObject* so = startObject.get()) so->SetActive(false);
}

void MyAnimEvent::EndPlayEvent() {
  SetInput(true);
  // Input and visibility are settled before the callback runs, so the callback has the last word:
  // after a hide it can call Play to run the clip again.
  gameObject()->SetActive(myAnimEndState == MyAnimEndState::show);
  // A copy: the level often replaces this very callback from inside it.
  const CallBack<> endCall = onEndPlayEvent;
  if (endCall) endCall();
}

void MyAnimEvent::WinEvent() {
  const CallBack<> call = onWinEvent;
  if (call) call();
}

void MyAnimEvent::LoseEvent() {
  const CallBack<> call = onLoseEvent;
  if (call) call();
}

namespace {
// None, or a clip event's number that names no sound.
bool NoSound(AudioSoundType t) { return static_cast<int>(t) <= 0 || static_cast<int>(t) >= kAudioSoundTypeCount; }
}  // namespace

void MyAnimEvent::PlayAnimSound(AudioSoundType type) {
  if (NoSound(type)) return;
  // With 3 in the list, event 3 loops and event 4 plays once.
  const bool loop = std::find(needLoopSoundList.begin(), needLoopSoundList.end(), type) != needLoopSoundList.end();
  AudioManager::Instance().PlaySound(type, loop);
}

void MyAnimEvent::StopAnimSound(AudioSoundType type) {
  if (NoSound(type)) return;
  AudioManager::Instance().StopSound(type);
}
