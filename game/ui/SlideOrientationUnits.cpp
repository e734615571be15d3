/*
 * Turns a drag over the object into one SliderVector. Init hooks the object's UIEventListener,
 * after which drag start stores the pointer position and drag end classifies the difference and
 * passes it to `call`. Close unhooks both events but leaves `call` set.
 */
#include "game/ui/SlideOrientationUnits.h"

#include "game/ui/UIEventListener.h"

RR_REGISTER(SlideOrientationUnits)

void SlideOrientationUnits::Bind(engine::ClassBinder<SlideOrientationUnits>& b) {
  b.field("SlidingDistance", &SlideOrientationUnits::SlidingDistance);
}

void SlideOrientationUnits::Init(const CallBack<SliderVector>& callBack) {
  call = callBack;
  UIEventListener* l = UIEventListener::Get(gameObject());
  l->onDragStart = MakeCallBack<&SlideOrientationUnits::OnDragStart>(this);
  l->onDragEnd = MakeCallBack<&SlideOrientationUnits::OnDragEnd>(this);
}

void SlideOrientationUnits::Close() {
  if (UIEventListener* l = gameObject()->GetComponent<UIEventListener>()) {
    l->onDragStart = nullptr;
    l->onDragEnd = nullptr;
  }
}

SliderVector SlideOrientationUnits::Classify(engine::Vector2 delta, float d) {
  const float a = delta.x - delta.y;
  const float b = delta.x + delta.y;
  // With d = 1, a swipe of (10, 2) gives a = 8 and b = 12, so right. The exact diagonal (5, -5)
  // has b = 0 and is right too, while (-5, 5) is none.
  if (a > d && b > -d) return SliderVector::right;
  if (a > d && b < -d) return SliderVector::down;
  if (a < -d && b < -d) return SliderVector::left;
  if (a < -d && b > d) return SliderVector::up;
  return SliderVector::none;
}

void SlideOrientationUnits::OnDragStart(engine::SceneObject*, engine::PointerEventData& eventData) {
  startPos = engine::Vector3(eventData.position);
}

void SlideOrientationUnits::OnDragEnd(engine::SceneObject*, engine::PointerEventData& eventData) {
  endPos = engine::Vector3(eventData.position);
  const SliderVector direction = Classify(endPos - startPos, SlidingDistance);
  // The local copy keeps the callback alive if it calls Init and replaces `call` while running.
  if (const CallBack<SliderVector> report = call) report(direction);
}
