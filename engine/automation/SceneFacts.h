#pragma once
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

// What the automation reads off scene objects: where they are on screen, their text and sprite.
namespace SceneFacts {

// Bounding box of the object's world rectangle seen through its camera, in window pixels (origin
// top-left, y down); a zero-size rectangle at its position without a rect transform.
Rect ScreenRect(const SceneObject* obj, Vector2 screenSize);
// The object's Text, else the text of its first active descendant that has one.
std::optional<std::string> TextOf(const SceneObject* obj);
// The name of the sprite an Image on the object shows.
std::optional<std::string> SpriteOf(const SceneObject* obj);
// Every scene root and its subtree as JSON text.
std::string DumpJson(Vector2 screenSize);

}  // namespace SceneFacts
}  // namespace engine
