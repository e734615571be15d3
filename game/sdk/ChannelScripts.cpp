#include "game/sdk/ChannelScripts.h"

#include "engine/core/SceneObject.h"

namespace TQChannel {

RR_REGISTER(HideObjectScript)
RR_CHANNEL_SCRIPT(HideObjectScript)

void HideObjectScript::Bind(engine::ClassBinder<HideObjectScript>&) {}

void HideObjectScript::Start() { gameObject()->SetActive(false); }

}  // namespace TQChannel
