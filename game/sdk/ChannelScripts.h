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

// Makes the button on its object open the channel's store page (the record's "Key1").
class RateOpenUrlScript : public engine::Component, public IChannelLink {
  RR_COMPONENT(RateOpenUrlScript)

public:
  engine::Ref<engine::Button> m_Btn;
  std::string m_URL;

  void ChannelLink(const std::map<std::string, std::string>& obj) override;
  void Start() override;
  void onClickBtn();
};

// Makes the button on its object call a method of one of the plug-in's other SDKs (a store's
// game-centre page). Settings: "SDK" and "Method", or the fields of the same names.
class OtherSDKMethodScript : public engine::Component, public IChannelLink {
  RR_COMPONENT(OtherSDKMethodScript)

public:
  engine::Ref<engine::Button> m_Btn;
  std::string sdkName;
  std::string methodName;

  void ChannelLink(const std::map<std::string, std::string>& obj) override;
  void Start() override;
  void onClickBtn();
};

// Hides its object when it first starts (an element this channel does without).
class HideObjectScript : public engine::Component {
  RR_COMPONENT(HideObjectScript)

public:
  void Start() override;
};

}  // namespace TQChannel
