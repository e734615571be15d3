/*
 * Scrolls an object each frame and returns it to its start once it passes a limit. The step is
 * applied in world space, but the limit and the restart use the local position, so the parent's
 * transform affects when it wraps.
 */
#include "game/ui/MoveMap.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

RR_REGISTER(MoveMap)

void MoveMap::Bind(engine::ClassBinder<MoveMap>& b) {
  b.field("moveXOrMoveY", &MoveMap::moveXOrMoveY)
      .field("isPlaying", &MoveMap::isPlaying)
      .field("loop", &MoveMap::loop)
      .field("speed", &MoveMap::speed)
      .field("StartPos", &MoveMap::StartPos)
      .field("endPos", &MoveMap::endPos)
      .field("vec", &MoveMap::vec);
}

void MoveMap::ResetPos(engine::Vector3 setPos) { transform()->setLocalPosition(setPos); }

void MoveMap::Update() {
  if (!isPlaying) return;
  engine::Transform* tf = transform();
  const engine::Vector3 step = vec * (speed * engine::Time::deltaTime());
  // Own axes: the step turned by the object's world rotation, without its scale.
  const float rad = tf->worldRotationZ() * engine::Mathf::Deg2Rad;
  const float c = std::cos(rad), s = std::sin(rad);
  // With vec (-1, 0, 0), speed 100 and a 0.02 s frame, the step is (-2, 0); at 90° it becomes (0,
  // -2).
  tf->setPosition(tf->position() + engine::Vector3(step.x * c - step.y * s, step.x * s + step.y * c, step.z));
  const engine::Vector3 local = tf->localPosition();
  const bool passed = moveXOrMoveY ? local.x < endPos.x : local.y < endPos.y;
  if (!passed) return;
  // Any overshoot past endPos is dropped.
  tf->setLocalPosition(StartPos);
  if (const CallBack<> report = endCallBack) report();
  // Set after the report, so a handler stops the strip through `loop`; its change to isPlaying
  // would be overwritten.
  isPlaying = loop;
}
