#pragma once
// The pointer adapter of every tappable or draggable object. Scripts never subclass anything to
// react to the pointer: they take the object's adapter with UIEventListener::Get and assign its
// callback fields (assigning replaces; assigning nullptr makes the object inert for that event).
//
// Clicks are dropped while the game's global input switch is off (UIHooks::InputEnabled); every
// other event is forwarded regardless. A click plays the stored click sound before each click
// callback it calls.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventData.h"
#include "game/audio/AudioSoundType.h"
#include "game/framework/CallBack.h"

class UIEventListener : public engine::Component,
                        public engine::IPointerClickHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
  RR_COMPONENT(UIEventListener)
public:
  using VoidDelegateClick = CallBack<>;
  using VoidDelegate = CallBack<engine::SceneObject*>;
  using voidDelegateEvent = CallBack<engine::PointerEventData&>;
  using VoidDelegateDrag = CallBack<engine::SceneObject*, engine::PointerEventData&>;

  // A press held longer than this (real time, strictly) is a long press.
  static constexpr float kLongPressSeconds = 1.0f;

  AudioSoundType m_AudioType = AudioSoundType::None;
  VoidDelegateClick onClick;
  // A click that came while the game takes no input (an opening clip plays): onClick is not run,
  // this is, so that a control can say so or keep the request for later.
  VoidDelegateClick onClickWhileInputOff;
  VoidDelegate onClickGo;
  VoidDelegateDrag onDown;
  voidDelegateEvent onEnter;
  VoidDelegate onExit;
  voidDelegateEvent onUp;
  VoidDelegateDrag onDragStart;
  VoidDelegateDrag onDrag;
  VoidDelegateDrag onDragEnd;
  VoidDelegate onLongPress;

  // The adapter on `go`, added if it has none; nullptr only for a missing object. A `clickAudio`
  // other than None becomes the click sound; None keeps the sound already stored.
  static UIEventListener* Get(engine::SceneObject* go, AudioSoundType clickAudio = AudioSoundType::None);

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  // The long-press check.
  void Update() override;

  bool pressed() const { return !isUp; }

private:
  void PlayClickSound() const;

  bool isUp = true;  // no press in progress, or its long press has fired
  float time = 0;    // real time since start-up at which the current press began
};
