/*
 * Turns a world position into plug-in coordinates, treating the point as already on screen when no
 * camera is given.
 */
#include "engine/ui/Camera.h"
#include "game/sdk/TQPluginSDK.h"

namespace TQPluginSDK {

TQIntPair TQPluginSDKUtils::GetCustomBannerPosition(engine::Vector3 worldPos, const engine::Camera* camera) {
  engine::Vector3 pos = worldPos;
  if (camera) pos = camera->WorldToScreenPoint(engine::Vector3{worldPos.x, worldPos.y, 0});
  return ScreenToPluginPosition(pos, engine::ScreenPixelSize().y);
}

}  // namespace TQPluginSDK
