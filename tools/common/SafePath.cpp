#include "tools/common/SafePath.h"

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace rrtools {

namespace {

bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

// True when `inner` equals `outer` or lies below it; both must be canonical.
bool IsWithin(const fs::path& outer, const fs::path& inner) {
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (i == inner.end() || *o != *i) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> NormaliseRelative(std::string_view path, std::string* why) {
  if (path.empty()) {
    Fail(why, "empty path");
    return std::nullopt;
  }
  if (path.front() == '/') {
    Fail(why, "absolute path '" + std::string(path) + "'");
    return std::nullopt;
  }
  for (char c : path) {
    auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == ':' || u < 0x20 || u == 0x7f) {
      Fail(why, "path '" + std::string(path) + "' holds a backslash, colon or control character");
      return std::nullopt;
    }
  }
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      Fail(why, "path '" + std::string(path) + "' climbs out with '..'");
      return std::nullopt;
    }
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  if (parts.empty()) {
    Fail(why, "path '" + std::string(path) + "' names no file");
    return std::nullopt;
  }
  std::string out;
  for (auto p : parts) {
    if (!out.empty()) out += '/';
    out += p;
  }
  // A trailing slash names a folder, never a file we could write.
  if (path.back() == '/') {
    Fail(why, "path '" + std::string(path) + "' ends with '/'");
    return std::nullopt;
  }
  return out;
}

std::optional<fs::path> PrepareOutput(const fs::path& root, std::string_view relative, std::string* why) {
  auto norm = NormaliseRelative(relative, why);
  if (!norm) return std::nullopt;
  std::error_code ec;
  fs::create_directories(root, ec);
  fs::path canonicalRoot = fs::canonical(root, ec);
  if (ec) {
    Fail(why, "output root '" + root.string() + "': " + ec.message());
    return std::nullopt;
  }
  fs::path target = canonicalRoot / *norm;
  fs::path parent = target.parent_path();
  // Resolve what already exists before creating anything, so a link out of the tree is refused
  // before a folder is made on the far side of it.
  fs::path existing = fs::weakly_canonical(parent, ec);
  if (ec || !IsWithin(canonicalRoot, existing)) {
    Fail(why, "path '" + *norm + "' leaves the output root");
    return std::nullopt;
  }
  fs::create_directories(parent, ec);
  if (ec) {
    Fail(why, "cannot create '" + parent.string() + "': " + ec.message());
    return std::nullopt;
  }
  // The file itself may be a link left behind by someone; writing through it would escape too.
  if (fs::is_symlink(target, ec)) {
    Fail(why, "path '" + *norm + "' is a symbolic link");
    return std::nullopt;
  }
  return target;
}

}  // namespace rrtools
