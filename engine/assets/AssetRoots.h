#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Where the packaged assets are. The first rule that applies wins:
//
//  1. RR_ASSET_DIR, when set and not empty: one folder, or several separated by ':' and searched
//     in that order. Taken as given, so a typo there is an error rather than a silent fallback.
//  2. An installed copy: <folder of the executable>/../share/remote-riddles, when it has a
//     Templates/ folder (what `cmake --install` and the packages lay out, the web build's packed
//     file system too).
//  3. A build tree: "asset-roots.txt" in the executable's folder or one or two folders above it
//     (CMake writes it; unit tests run from build/<preset>/tests), one folder per line, relative
//     ones against the file's own folder.
//
// Nothing here knows where the sources were compiled: a copy of the executable outside its build
// tree or installed layout finds nothing and says so.
struct AssetRootSearch {
  std::vector<std::filesystem::path> roots;  // empty when nothing was found
  std::string from;                          // which rule answered: "RR_ASSET_DIR", "installed", "build tree", ""
  std::string problem;  // one line for the log when something is wrong (a missing folder, nothing found)
};

inline constexpr const char* kAssetDirVariable = "RR_ASSET_DIR";
inline constexpr const char* kBuildTreeRootsFile = "asset-roots.txt";

// `envValue` is RR_ASSET_DIR's value (nullptr when unset); `exeDir` the executable's folder.
AssetRootSearch FindAssetRoots(const char* envValue, const std::filesystem::path& exeDir);

// The folder the running executable lives in (links resolved); empty when the platform can not say.
std::filesystem::path ExecutableDir();

}  // namespace engine
