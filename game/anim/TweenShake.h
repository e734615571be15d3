#pragma once
#include <random>

#include "engine/core/Math.h"
#include "game/anim/UITweener.h"

// Shakes an object by making it look, every step, at a point jittered around the point it faced
// when the shake began (`distance` ahead along its forward axis). Only the direction shakes; the
// factor is not used, so a Once shake simply lasts its duration. On stop the object faces the
// centre again.
class TweenShake : public UITweener {
  RR_COMPONENT(TweenShake)
public:
  float distance = 10;
  float intensity = 1;

  static TweenShake* Begin(engine::SceneObject* go, float duration, float distance, float intensity);

  // The point looked at when not shaking (world).
  engine::Vector3 centre() const { return m_orign; }

protected:
  void OnBegin() override;
  void OnStep(float f) override;
  void OnStop() override;

private:
  struct Ray {
    engine::Vector3 origin, direction;
  };
  Ray m_ray{};
  engine::Vector3 m_orign{};
  bool m_hasCentre = false;  // a stop before any play has no centre to return to
  std::minstd_rand m_random{std::random_device{}()};
};
