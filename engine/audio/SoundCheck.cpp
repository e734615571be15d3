/*
 * Vets a sound file's size and WAV chunk lengths before its bytes are handed on for decoding.
 * ReadCheckedSound loads the file and passes it through CheckSound, which also works on bytes
 * already in memory. Data that isn't a WAV passes with only the size limit applied. The reason for
 * a refusal goes to `why`, which may be null.
 */
#include "engine/audio/SoundCheck.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

uint32_t LittleEndian32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool Refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

}  // namespace

bool CheckSound(const uint8_t* d, size_t n, std::string* why) {
  if (why) why->clear();
  if (n > kMaxSoundFileBytes)
    return Refuse(why, "refused: the file is " + std::to_string(n >> 20) + " MB; sounds are at most " +
                           std::to_string(kMaxSoundFileBytes >> 20) + " MB");
  // The length test comes first, so the compares never read past a short buffer.
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) return true;  // not a WAV
  // Every chunk must lie within the file, the data chunk above all: it is reserved before it is read.
  for (size_t pos = 12; n - pos >= 8;) {
    const uint32_t length = LittleEndian32(d + pos + 4);
    // Subtracting from n, where pos + 8 <= n holds, can't wrap, whereas adding a huge length to
    // pos could on a 32-bit size_t.
    if (n - pos - 8 < length) {
      const std::string id(reinterpret_cast<const char*>(d + pos), 4);
      return Refuse(why, "refused: its '" + id + "' chunk declares " + std::to_string(length) +
                             " bytes, the file holds " + std::to_string(n - pos - 8));
    }
    if (std::memcmp(d + pos, "data", 4) == 0) return true;
    // Chunks are padded to even length: one of 5 bytes advances pos by 14.
    pos += 8 + size_t{length} + (length & 1);
    // An odd last chunk without its pad byte puts pos at n + 1, and n - pos in the loop condition
    // would wrap to a huge value.
    if (pos > n) break;
  }
  return true;  // no data chunk: the reader says so itself
}

std::optional<std::vector<uint8_t>> ReadCheckedSound(const std::string& path, std::string* why) {
  // Opened at the end, so tellg gives the size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    if (why) *why = std::string("can not be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  const std::streamoff end = in.tellg();
  if (end < 0) {
    if (why) *why = "can not be read";
    return std::nullopt;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (static_cast<uint64_t>(end) > kMaxSoundFileBytes) {
    if (why)
      *why = "refused: the file is " + std::to_string(static_cast<uint64_t>(end) >> 20) + " MB; sounds are at most " +
             std::to_string(kMaxSoundFileBytes >> 20) + " MB";
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(end));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), end)) {
    if (why) *why = "can not be read";
    return std::nullopt;
  }
  if (!CheckSound(bytes.data(), bytes.size(), why)) return std::nullopt;
  return bytes;
}

}  // namespace engine
