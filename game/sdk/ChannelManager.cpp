/*
 * Adapts scene objects to the store channel by looking up records in a configuration table.
 * ConfigPathFor maps a channel name to its table and Init loads it; after that each ChannelLink
 * passes its ID and target to ApplyChannel as it awakes. The record's Type then selects between
 * adding a registered component and swapping the object for a template instance. The table must be
 * loaded before linked objects are created, since a link applies its record just once, in Awake.
 */
#include "game/sdk/ChannelManager.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/framework/CfgJson.h"
#include "game/sdk/SdkAssets.h"
#include "game/sdk/TQPluginSDK.h"

namespace TQChannel {

namespace {
// The set is a local static, built on first use, so registrations from other source files work
// whatever order their static objects are initialised in.
std::set<std::string>& ScriptNames() {
  static std::set<std::string> names;  // filled by static registrations before main(); read-only after
  return names;
}
}  // namespace

// nlohmann::json finds this function by its name and the record's namespace, so it has to stay in
// TQChannel beside ChannelInfoVo.
void from_json(const nlohmann::json& j, ChannelInfoVo& v) {
  Tanquil::CfgField(j, "ID", v.ID);
  Tanquil::CfgField(j, "Type", v.Type);
  Tanquil::CfgField(j, "Info", v.Info);
  Tanquil::CfgField(j, "Others", v.Others);
}

// Returns false for a name already present, which is then kept once.
bool ChannelScripts::Register(const char* typeName) { return ScriptNames().insert(typeName).second; }
bool ChannelScripts::IsRegistered(const std::string& typeName) { return ScriptNames().count(typeName) != 0; }

std::string ChannelManager::ChannelName() { return TQPluginSDK::TQPluginSDKMgr::ChannelName(); }

// Names must match exactly, including case: "oppo" gives "Config/ChannelOppoCfg", while "Oppo"
// falls through to the default table.
std::string ChannelManager::ConfigPathFor(const std::string& channelName) {
  static const std::map<std::string, std::string> kPaths = {
      {"appstore", "Config/ChannelAppStoreCfg"}, {"googleplay", "Config/ChannelGooglePlayCfg"},
      {"taptap", "Config/ChannelTapTapCfg"},     {"oppo", "Config/ChannelOppoCfg"},
      {"vivo", "Config/ChannelVivoCfg"},         {"m4399", "Config/ChannelM4399Cfg"},
      {"m233", "Config/ChannelM233Cfg"},         {"review", "Config/ChannelReviewNoAdsCfg"},
  };
  auto it = kPaths.find(channelName);
  return it == kPaths.end() ? "Config/ChannelDefualtCfg" : it->second;
}

bool ChannelManager::Init(const std::string& channelCfgPath) {
  return ChannelInfoVoCfgMgr::SP().Init(TQPluginSDK::SdkAssets::LoadText(channelCfgPath));
}

void ChannelManager::ApplyChannel(int32_t id, engine::SceneObject* data) {
  const ChannelInfoVo* vo = ChannelInfoVoCfgMgr::SP().GetConfig(id);
  if (!vo || !data) return;
  // A record whose Type keeps its initial -1 matches neither branch and leaves the object
  // unchanged.
  if (vo->Type == 1) createFromTemplate(*vo, data);
  else if (vo->Type == 0) createScripts(*vo, data);
}

void ChannelManager::createScripts(const ChannelInfoVo& vo, engine::SceneObject* data) {
  if (vo.Info.empty()) return;
  // Checked before the component is created, so a table cannot add arbitrary engine components by
  // name. The name must equal the class name given to RR_CHANNEL_SCRIPT.
  if (!ChannelScripts::IsRegistered(vo.Info)) {
    Debug::LogError("[ERROR] channel record " + std::to_string(vo.ID) + " names " + vo.Info +
                    ", which is not a channel script");
    return;
  }
  engine::Component* c = data->AddComponentByName(vo.Info);
  // The cast gives null both for a failed add and for a component that takes no settings, such as
  // HideObjectScript; Others is then ignored.
  if (auto* link = dynamic_cast<IChannelLink*>(c)) link->ChannelLink(vo.Others);
}

void ChannelManager::createFromTemplate(const ChannelInfoVo& vo, engine::SceneObject* data) {
  if (vo.Info.empty()) return;
  // Parent and index are read while the original is still in place, as the replacement needs both
  // to take over its position.
  engine::SceneObject* parent = data->parent();
  const int index = data->GetSiblingIndex();
  engine::SceneObject* replacement = TQPluginSDK::SdkAssets::InstantiateTemplate(vo.Info, parent);
  if (!replacement) return;  // no template: keep the original rather than leave a hole
  // Where the original was in drawing order, not on top of its siblings.
  if (index >= 0) replacement->SetSiblingIndex(index);
  // Done last, once the replacement is in place. `data` may be the very object that carries the
  // calling ChannelLink, so nothing should use it afterwards.
  engine::Destroy(data);
}

RR_REGISTER(ChannelLink)

void ChannelLink::Bind(engine::ClassBinder<ChannelLink>& b) {
  b.field("ID", &ChannelLink::ID).field("Go", &ChannelLink::Go);
}

void ChannelLink::Awake() {
  // The target can be destroyed by ApplyChannel, so any work added to this method belongs before
  // that call.
  engine::SceneObject* target = Go ? Go.get() : gameObject();
  ChannelManager::SP().ApplyChannel(ID, target);
}

}  // namespace TQChannel

// The header only declares this specialisation, which keeps JSON types out of the files that
// include it.
bool Tanquil::CfgRecordReader<TQChannel::ChannelInfoVo>::Parse(std::string_view text,
                                                               std::vector<TQChannel::ChannelInfoVo>& out,
                                                               std::string& error) {
  return Tanquil::ParseCfgRecords(text, out, error);
}
