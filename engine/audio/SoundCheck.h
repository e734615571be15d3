#pragma once
// A sound file is read whole and its header checked before the mixer decodes it: the WAV reader
// reserves whatever its data chunk declares before reading it, so a file of a hundred bytes could
// have it ask for gigabytes. What is decoded is the bytes checked. Safe on any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

inline constexpr uint64_t kMaxSoundFileBytes = uint64_t{64} << 20;

// The bytes of the sound file at `path` when its size and (for a WAV) its chunks hold up; nullopt
// with `why` otherwise.
std::optional<std::vector<uint8_t>> ReadCheckedSound(const std::string& path, std::string* why);
// The check alone, on bytes in memory.
bool CheckSound(const uint8_t* data, size_t size, std::string* why);

}  // namespace engine
