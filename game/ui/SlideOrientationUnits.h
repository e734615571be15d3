#pragma once
// Reports the direction of a swipe over its object. Drags are not gated by the game's input
// switch. Directions are decided on the rotated axes a = x − y and b = x + y of the swipe
// (screen units, y up) against SlidingDistance; the bands are not symmetric (right needs only
// b > −D, up needs b > D).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventData.h"
#include "game/framework/CallBack.h"

enum class SliderVector { none = 0, left = 1, right = 2, up = 3, down = 4 };

class SlideOrientationUnits : public engine::Component {
  RR_COMPONENT(SlideOrientationUnits)

public:
  CallBack<SliderVector> call;
  float SlidingDistance = 1;

  // Stores the callback and takes over the object's drag-start and drag-end callbacks.
  void Init(const CallBack<SliderVector>& callBack);
  void Close();

  // The direction of a swipe `delta` (end − start, screen units, y up).
  static SliderVector Classify(engine::Vector2 delta, float slidingDistance);

private:
  void OnDragStart(engine::SceneObject* go, engine::PointerEventData& eventData);
  void OnDragEnd(engine::SceneObject* go, engine::PointerEventData& eventData);

  engine::Vector3 startPos{};
  engine::Vector3 endPos{};
};
