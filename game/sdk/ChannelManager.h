#pragma once
// Store channels. The plug-in reports the channel; its configuration asset (a table of
// ChannelInfoVo records) is loaded at start-up; every scene object carrying a ChannelLink is then
// adapted, when it is created, to the record its link names: a component is added to it (Type 0)
// or it is replaced by an instance of an object template (Type 1).
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/framework/CfgMgrTemplate.h"
#include "game/framework/TQSingleton.h"

namespace TQChannel {

struct ChannelInfoVo : Tanquil::ITabItemWith1Key<int32_t> {
  int32_t ID = 0;
  int32_t Type = -1;  // 0: add the component named by Info; 1: replace by the template at Info
  std::string Info;
  std::map<std::string, std::string> Others;  // settings handed to an added component

  int32_t GetKey1() const override { return ID; }
};

class ChannelInfoVoCfgMgr : public Tanquil::CCfg1KeyMgrTemplate<ChannelInfoVoCfgMgr, int32_t, ChannelInfoVo> {
  friend class Tanquil::TQSingleton<ChannelInfoVoCfgMgr>;
  ChannelInfoVoCfgMgr() = default;
};

// Components that take a channel record's settings.
class IChannelLink {
public:
  virtual ~IChannelLink() = default;
  virtual void ChannelLink(const std::map<std::string, std::string>& obj) = 0;
};

// The component types a channel record may name (Type 0). Only these can be added by a channel
// asset; each registers itself next to its class with RR_CHANNEL_SCRIPT.
class ChannelScripts {
public:
  static bool Register(const char* typeName);
  static bool IsRegistered(const std::string& typeName);
};
#define RR_CHANNEL_SCRIPT(Name) \
  static const bool rr_channel_script_##Name [[maybe_unused]] = ::TQChannel::ChannelScripts::Register(#Name);

class ChannelManager : public Tanquil::TQSingleton<ChannelManager> {
public:
  // The store channel the plug-in reports.
  static std::string ChannelName();
  // The configuration asset of a channel ("Config/ChannelDefualtCfg" for a name not listed).
  static std::string ConfigPathFor(const std::string& channelName);

  // Loads the channel's table from the text asset at `channelCfgPath`. Once, before the first
  // frame opens (channel links act when their objects are created).
  bool Init(const std::string& channelCfgPath);
  // Adapts `data` to record `id`; nothing for an unknown id, an empty Info or another Type.
  void ApplyChannel(int32_t id, engine::SceneObject* data);

private:
  friend class Tanquil::TQSingleton<ChannelManager>;
  ChannelManager() = default;
  void createScripts(const ChannelInfoVo& vo, engine::SceneObject* data);
  void createFromTemplate(const ChannelInfoVo& vo, engine::SceneObject* data);
};

class ChannelLink : public engine::Component {
  RR_COMPONENT(ChannelLink)

public:
  int32_t ID = 0;
  engine::Ref<engine::SceneObject> Go;  // empty: this component's own object

  void Awake() override;
};

}  // namespace TQChannel

template <>
struct Tanquil::CfgRecordReader<TQChannel::ChannelInfoVo> {
  static bool Parse(std::string_view text, std::vector<TQChannel::ChannelInfoVo>& out, std::string& error);
};
