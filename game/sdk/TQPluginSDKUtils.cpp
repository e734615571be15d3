#include "engine/platform/Application.h"
#include "game/sdk/TQPluginSDK.h"

namespace TQPluginSDK {

TQIntPair TQPluginSDKUtils::GetCustomBannerPosition(engine::Vector3 worldPos, const engine::Camera* camera) {
  engine::Vector3 pos = worldPos;
  (void)camera;  // projection arrives with the camera of the UI layer
  return ScreenToPluginPosition(pos, static_cast<float>(engine::Application::screenHeight()));
}

}  // namespace TQPluginSDK
