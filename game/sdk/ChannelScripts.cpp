/*
 * Two of these components attach a click handler to the button on their own object, and the third
 * deactivates its object. Settings arrive through ChannelLink and are stored in fields that the
 * click handlers read at the moment of the click. A setting that changes after Start therefore
 * still takes effect.
 */
#include "game/sdk/ChannelScripts.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "game/sdk/TQPluginSDK.h"

namespace TQChannel {

RR_REGISTER(RateOpenUrlScript)
RR_CHANNEL_SCRIPT(RateOpenUrlScript)

void RateOpenUrlScript::Bind(engine::ClassBinder<RateOpenUrlScript>& b) { b.field("m_URL", &RateOpenUrlScript::m_URL); }

// A record without "Key1" empties m_URL, even if the field was filled before.
void RateOpenUrlScript::ChannelLink(const std::map<std::string, std::string>& obj) {
  auto it = obj.find("Key1");
  m_URL = it == obj.end() ? std::string() : it->second;
}

void RateOpenUrlScript::Start() {
  m_Btn = GetComponent<engine::Button>();
  if (!m_Btn) {
    Debug::LogWarning("[Channel] RateOpenUrlScript on " + name() + ", which has no button");
    return;
  }
  m_Btn->onClick.AddListener(this, &RateOpenUrlScript::onClickBtn);
}

void RateOpenUrlScript::onClickBtn() { engine::Application::OpenURL(m_URL); }

RR_REGISTER(OtherSDKMethodScript)
RR_CHANNEL_SCRIPT(OtherSDKMethodScript)

void OtherSDKMethodScript::Bind(engine::ClassBinder<OtherSDKMethodScript>& b) {
  b.field("sdkName", &OtherSDKMethodScript::sdkName).field("methodName", &OtherSDKMethodScript::methodName);
}

// Each setting replaces its field only when the record has it, so a record with just "Method"
// keeps the sdkName already set.
void OtherSDKMethodScript::ChannelLink(const std::map<std::string, std::string>& obj) {
  if (auto it = obj.find("SDK"); it != obj.end()) sdkName = it->second;
  if (auto it = obj.find("Method"); it != obj.end()) methodName = it->second;
}

void OtherSDKMethodScript::Start() {
  m_Btn = GetComponent<engine::Button>();
  if (m_Btn) m_Btn->onClick.AddListener(this, &OtherSDKMethodScript::onClickBtn);
}

void OtherSDKMethodScript::onClickBtn() {
  // The plug-in object is fetched on each click, so the button does nothing while there is none
  // and works once there is.
  if (auto* other = TQPluginSDK::TQPluginSDKMgr::TQOtherSDKPlugin()) other->CustomMethod(sdkName, methodName);
}

RR_REGISTER(HideObjectScript)
RR_CHANNEL_SCRIPT(HideObjectScript)

void HideObjectScript::Bind(engine::ClassBinder<HideObjectScript>&) {}

void HideObjectScript::Start() { gameObject()->SetActive(false); }

}  // namespace TQChannel
