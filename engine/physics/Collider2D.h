#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {

class Collider2D;

// Implemented by components that want the trigger events of the colliders on their object. The
// events reach every component of the object that implements this (disabled ones too, as the
// engine does, so a handler can switch itself on in response).
class ITriggerHandler2D {
public:
  virtual ~ITriggerHandler2D() = default;
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

// A 2D shape in the object's local space (local units: canvas units for UI objects), placed in
// the world through the object's transform. Only active, enabled colliders take part.
class Collider2D : public Component {
  RR_COMPONENT(Collider2D)
public:
  bool isTrigger = false;
  Vector2 offset{};

  // Whether the world point lies inside the shape (false when the collider is not active and
  // enabled). Exact for concave polygons.
  bool OverlapPoint(Vector2 worldPoint) const;
  // World-space bounding box.
  Rect bounds() const;

  // The shape in world space: a circle, or a polygon appended to `out`.
  virtual bool isCircle() const = 0;
  virtual void AppendWorldPolygon(std::vector<Vector2>& /*out*/) const {}
  virtual void WorldCircle(Vector2& center, float& radius) const {
    center = {};
    radius = 0;
  }

  void OnEnable() override;
  void OnDisable() override;

protected:
  // Point test in the object's local space (polygons and boxes).
  virtual bool ContainsLocal(Vector2 /*local*/) const { return false; }
  // Object-local rectangle of the RectTransform, or nullptr-equivalent false for plain transforms.
  bool LocalRect(Rect& out) const;
  Vector2 ToWorld(Vector2 local) const;
};

// A rectangle of `size` centred on `offset`. A zero size takes the RectTransform's rectangle
// (offset then moves it), so a box on a UI image covers the image.
class BoxCollider2D : public Collider2D {
  RR_COMPONENT(BoxCollider2D)
public:
  Vector2 size{};
  Rect LocalBox() const;
  bool isCircle() const override { return false; }
  void AppendWorldPolygon(std::vector<Vector2>& out) const override;

protected:
  bool ContainsLocal(Vector2 local) const override;
};

// A circle of `radius` around `offset`; radius 0 on a UI object: the largest circle in its
// rectangle. The world radius scales with the larger of the object's world scales.
class CircleCollider2D : public Collider2D {
  RR_COMPONENT(CircleCollider2D)
public:
  float radius = 0;
  bool isCircle() const override { return true; }
  void WorldCircle(Vector2& center, float& radius) const override;
};

// A closed outline of `points` (local units, relative to the pivot, moved by `offset`); concave
// outlines are fine. No points on a UI object: its rectangle.
class PolygonCollider2D : public Collider2D {
  RR_COMPONENT(PolygonCollider2D)
public:
  std::vector<Vector2> points;
  bool isCircle() const override { return false; }
  void AppendWorldPolygon(std::vector<Vector2>& out) const override;

protected:
  bool ContainsLocal(Vector2 local) const override;
};

// Marks a body. Nothing is simulated here (the game moves everything itself); as in the engine,
// a trigger pair reports only when at least one of the two colliders has a body on its object or
// an ancestor, and only simulated bodies count.
class Rigidbody2D : public Component {
  RR_COMPONENT(Rigidbody2D)
public:
  bool isKinematic = true;
  bool simulated = true;
};

}  // namespace engine
