#include "game/sdk/SdkAssets.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace TQPluginSDK::SdkAssets {

namespace {

struct RootsState {
  std::vector<std::string> roots;
};

std::vector<std::filesystem::path> Roots() {
  const auto& custom = engine::Runtime::Current().Get<RootsState>().roots;
  if (!custom.empty()) return {custom.begin(), custom.end()};
  std::vector<std::filesystem::path> roots{std::filesystem::path(RR_SOURCE_DIR) / "assets"};
#ifdef RR_GENERATED_ASSET_DIR
  roots.emplace_back(RR_GENERATED_ASSET_DIR);
#endif
  return roots;
}

bool Refused(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return true;
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

std::optional<std::filesystem::path> Locate(const std::string& path) {
  if (Refused(path)) {
    Debug::LogError("[ERROR] refused asset path: " + path);
    return std::nullopt;
  }
  static const char* const kExts[] = {".txt", ".json", ".csv", ".bytes"};
  for (const auto& root : Roots())
    for (const std::string& base : {"Config/" + path, path})
      for (const char* ext : kExts) {
        std::filesystem::path p = root / (base + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
      }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path) {
  auto file = Locate(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Debug::LogError("[ERROR] cannot read " + file->string());
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> LoadText(const std::string& path) {
  auto bytes = LoadBytes(path);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return text;
}

engine::SceneObject* InstantiateTemplate(const std::string& path, engine::SceneObject*) {
  Debug::LogError("[ERROR] object templates are not available yet: " + path);
  return nullptr;
}

void SetRoots(std::vector<std::string> roots) { engine::Runtime::Current().Get<RootsState>().roots = std::move(roots); }

}  // namespace TQPluginSDK::SdkAssets
