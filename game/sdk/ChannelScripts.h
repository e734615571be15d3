#pragma once
// Components that channel records add to linked objects.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/sdk/ChannelManager.h"

namespace engine {
class Button;
}

namespace TQChannel {

// Hides its object when it first starts (an element this channel does without).
class HideObjectScript : public engine::Component {
  RR_COMPONENT(HideObjectScript)

public:
  void Start() override;
};

}  // namespace TQChannel
