#pragma once
// The emulator's scene object "TQPluginEmulator": it steps the emulator every frame and shows
// what the plug-in would show on a phone, as overlays above everything else.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {
class SceneObject;
}

namespace TQPluginSDK {

class TQPluginEmulatorView : public engine::Component {
  RR_COMPONENT(TQPluginEmulatorView)

public:
  // The root object "TQPluginEmulator" with this component.
  static engine::SceneObject* Create();

  void Update() override;
};

}  // namespace TQPluginSDK
