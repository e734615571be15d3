/*
 * Picks the folders assets are loaded from and records which source named them. The environment
 * value wins over an installed share folder, which wins over a list file found at or above the
 * executable's folder. The first source that applies ends the search, even when folders it names
 * are missing: the roots are then returned together with a problem text. ExecutableDir yields a
 * folder in the form the search expects, or an empty path.
 */
#include "engine/assets/AssetRoots.h"

#include <SDL.h>

#include <fstream>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool IsDir(const fs::path& p) {
  // With an error code the test does not throw; a path that cannot be examined counts as no
  // folder.
  std::error_code ec;
  return fs::is_directory(p, ec);
}

std::vector<fs::path> SplitList(const std::string& value) {
  std::vector<fs::path> out;
  size_t start = 0;
  // After a trailing colon start equals the size, which substr still accepts: "a::b:" gives a and
  // b, the empty parts being skipped.
  while (start <= value.size()) {
    size_t colon = value.find(':', start);
    std::string part = value.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!part.empty()) out.emplace_back(part);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return out;
}

std::string Missing(const std::vector<fs::path>& roots) {
  std::string missing;
  for (const auto& r : roots) {
    if (IsDir(r)) continue;
    if (!missing.empty()) missing += ", ";
    missing += "'" + r.string() + "'";
  }
  return missing;
}

}  // namespace

AssetRootSearch FindAssetRoots(const char* envValue, const fs::path& exeDir) {
  AssetRootSearch found;
  if (envValue) {
    found.roots = SplitList(envValue);
    // A value that is empty or only colons counts as unset.
    if (!found.roots.empty()) {
      found.from = kAssetDirVariable;
      if (std::string missing = Missing(found.roots); !missing.empty())
        found.problem = std::string("assets: ") + kAssetDirVariable + " names " + missing + ", which is not a folder";
      return found;
    }
  }
  if (exeDir.empty()) {
    found.problem = std::string("assets: the executable's folder is unknown; set ") + kAssetDirVariable;
    return found;
  }

  const fs::path installed = (exeDir / ".." / "share" / "remote-riddles").lexically_normal();
  if (IsDir(installed / "Templates")) {
    found.roots = {installed};
    found.from = "installed";
    return found;
  }

  fs::path dir = exeDir;
  // From /w/build/bin this tries /w/build/bin, /w/build and /w.
  for (int up = 0; up < 3 && !dir.empty(); ++up) {
    const fs::path list = dir / kBuildTreeRootsFile;
    std::ifstream in(list);
    if (in) {
      std::string line;
      while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        fs::path p(line);
        // Relative entries start from the list's own folder, so the working directory does not
        // matter.
        found.roots.push_back(p.is_absolute() ? p : (dir / p).lexically_normal());
      }
      found.from = "build tree";
      if (std::string missing = Missing(found.roots); !missing.empty())
        found.problem = "assets: " + list.string() + " names " + missing + ", which is not a folder";
      return found;
    }
    // The root is its own parent; going on would only try it again.
    if (dir == dir.root_path()) break;
    dir = dir.parent_path();
  }

  found.problem = "assets: no asset folder found (looked for " + installed.string() + " and for " +
                  kBuildTreeRootsFile + " beside the executable in " + exeDir.string() + "); set " + kAssetDirVariable;
  return found;
}

fs::path ExecutableDir() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  // A separator left at the end would cost FindAssetRoots one of its three steps, as the first
  // parent_path would remove just that.
  fs::path dir(base);
  SDL_free(base);
  // SDL answers with a trailing separator.
  if (!dir.has_filename() && dir.has_parent_path() && dir != dir.root_path()) dir = dir.parent_path();
  return dir;
}

}  // namespace engine
