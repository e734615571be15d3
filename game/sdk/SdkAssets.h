#pragma once
// Asset access of the plug-in bridge and the channels: configuration texts and blobs by resource
// path ("TQADSCfg", "Config/ChannelOppoCfg"), object templates by path.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace TQPluginSDK::SdkAssets {

std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path);
std::optional<std::string> LoadText(const std::string& path);
// A new instance of the template under `parent` (keeping its local placement), or null.
engine::SceneObject* InstantiateTemplate(const std::string& path, engine::SceneObject* parent);

// Replaces the asset roots of the current Runtime (tests); an empty list restores the defaults.
void SetRoots(std::vector<std::string> roots);

}  // namespace TQPluginSDK::SdkAssets
