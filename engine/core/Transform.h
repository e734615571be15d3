#pragma once
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

// Position, rotation (Euler degrees; z is the 2D rotation) and scale relative to the parent.
// A RectTransform additionally places the object inside its parent's rectangle with anchors,
// pivot, anchored position and size delta; its local position is then derived from those.
class Transform {
public:
  explicit Transform(SceneObject* owner) : m_owner(owner) {}
  virtual ~Transform() = default;

  SceneObject* gameObject() const { return m_owner; }
  Transform* parent() const;

  virtual bool isRect() const { return false; }

  virtual Vector3 localPosition() const { return m_localPosition; }
  virtual void setLocalPosition(Vector3 p) { m_localPosition = p; }
  Vector3 localEulerAngles() const { return m_localEuler; }
  void setLocalEulerAngles(Vector3 e) { m_localEuler = e; }
  Vector3 localScale() const { return m_localScale; }
  void setLocalScale(Vector3 s) { m_localScale = s; }

  // World space here is the space of the scene roots (for UI: canvas units of the root canvas).
  Vector3 position() const { return TransformPoint(Vector3{}); }
  void setPosition(Vector3 world);
  Vector3 lossyScale() const;
  float worldRotationZ() const;

  // Local (own) space → world space, and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // Own space → parent space for one level.
  Vector3 LocalToParent(Vector3 local) const;
  Vector3 ParentToLocal(Vector3 inParent) const;

  virtual void CopyFrom(const Transform& o);

protected:
  SceneObject* m_owner;
  Vector3 m_localPosition{};
  Vector3 m_localEuler{};
  Vector3 m_localScale{1, 1, 1};
};

class RectTransform : public Transform {
public:
  using Transform::Transform;
  bool isRect() const override { return true; }

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};
  float localZ = 0;

  // The rectangle in own space (origin at the pivot).
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  void SetSizeWithCurrentAnchors(int axis, float size);

  Vector2 offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
  Vector2 offsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2{1 - pivot.x, 1 - pivot.y}); }
  void setOffsetMin(Vector2 v);
  void setOffsetMax(Vector2 v);
  // Fills the parent completely.
  void Stretch();

  Vector3 localPosition() const override;
  void setLocalPosition(Vector3 p) override;

  // Corners of the rectangle in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]) const;
  void CopyFrom(const Transform& o) override;

private:
  Rect parentRect() const;
};

}  // namespace engine
