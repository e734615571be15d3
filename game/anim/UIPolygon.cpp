/*
 * Decides pointer hits by a polygon collider's outline, while the empty mesh keeps the image
 * undrawn.
 */
#include "game/anim/UIPolygon.h"

#include "engine/assets/AssetFields.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

void UIPolygon::Bind(engine::ClassBinder<UIPolygon>& b) { b.base<engine::Image>(); }
RR_REGISTER(UIPolygon)

void UIPolygon::PopulateMesh(engine::MeshBuilder&) const {}

bool UIPolygon::Raycast(engine::Vector2 worldPoint) const {
  // Tried again on each call until a collider is found, so one added later still counts.
  if (!_polygon) _polygon = GetComponent<engine::PolygonCollider2D>();
  const engine::PolygonCollider2D* poly = _polygon.get();
  return poly && poly->OverlapPoint(worldPoint);
}
