#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rrtools {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes through a temporary file in the same folder and renames it into place, so a build that
// is interrupted, or a game started meanwhile, never sees half a file.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// A temporary name next to `path`, unique to this process.
std::filesystem::path TempSibling(const std::filesystem::path& path);

// FNV-1a; only used to notice that an entry changed, never for security.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t seed = 1469598103934665603ull);
std::string Hex64(std::uint64_t value);

}  // namespace rrtools
