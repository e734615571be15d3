#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rrtools {

// Asset paths in manifests are written by many hands, and a generator writes wherever they point,
// so every path is checked before anything touches the disk.
//
// Returns the path with empty and "." components dropped ("Sprites//Main/./a.png" becomes
// "Sprites/Main/a.png"), or nullopt with the reason in *why when the path is empty, absolute,
// climbs with "..", or holds a backslash, a colon or a control character (none of which a
// portable asset name needs, and each of which means something else on some platform).
std::optional<std::string> NormaliseRelative(std::string_view path, std::string* why);

// Resolves a relative asset path under root and creates its parent folders. Also refuses a
// result that leaves root through a symbolic link already present in the tree: the lexical check
// above cannot see those.
std::optional<std::filesystem::path> PrepareOutput(const std::filesystem::path& root, std::string_view relative,
                                                   std::string* why);

}  // namespace rrtools
