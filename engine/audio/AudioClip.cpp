#include "engine/audio/AudioClip.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::string path, float length)
    : m_name(std::move(name)), m_path(std::move(path)), m_length(length) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) { return AudioBackend::Current().LoadClip(path); }

namespace {

uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint64_t U64(const unsigned char* p) { return U32(p) | static_cast<uint64_t>(U32(p + 4)) << 32; }

struct File {
  FILE* f;
  explicit File(const std::string& path) : f(std::fopen(path.c_str(), "rb")) {}
  ~File() {
    if (f) std::fclose(f);
  }
};

// RIFF/WAVE: walk the chunks for "fmt " (byte rate) and "data" (size). Works for compressed
// formats too, whose byte rate is their average rate.
float WavLength(FILE* f) {
  unsigned char hdr[12];
  if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(hdr, 1, 12, f) != 12) return 0;
  if (std::memcmp(hdr, "RIFF", 4) != 0 || std::memcmp(hdr + 8, "WAVE", 4) != 0) return 0;
  uint32_t byteRate = 0;
  for (int guard = 0; guard < 64; ++guard) {
    unsigned char ch[8];
    if (std::fread(ch, 1, 8, f) != 8) return 0;
    uint32_t size = U32(ch + 4);
    if (std::memcmp(ch, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || std::fread(fmt, 1, 16, f) != 16) return 0;
      byteRate = U32(fmt + 8);
      size -= 16;
    } else if (std::memcmp(ch, "data", 4) == 0) {
      return byteRate ? static_cast<float>(static_cast<double>(size) / byteRate) : 0.f;
    }
    if (std::fseek(f, static_cast<long>(size) + static_cast<long>(size & 1), SEEK_CUR) != 0)
      return 0;  // chunks are word-aligned
  }
  return 0;
}

// Ogg Vorbis: the sample rate is in the identification header on the first page; the total
// number of samples is the granule position of the last page.
float OggLength(FILE* f) {
  unsigned char page[27 + 255];
  if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(page, 1, 27, f) != 27) return 0;
  if (std::memcmp(page, "OggS", 4) != 0) return 0;
  unsigned segments = page[26];
  if (std::fread(page + 27, 1, segments, f) != segments) return 0;
  unsigned char ident[16];
  if (std::fread(ident, 1, 16, f) != 16) return 0;
  if (ident[0] != 1 || std::memcmp(ident + 1, "vorbis", 6) != 0) return 0;
  uint32_t rate = U32(ident + 12);
  if (rate == 0) return 0;
  if (std::fseek(f, 0, SEEK_END) != 0) return 0;
  long size = std::ftell(f);
  long tail = size < 65536 ? size : 65536;
  std::vector<unsigned char> buf(static_cast<size_t>(tail));
  if (std::fseek(f, size - tail, SEEK_SET) != 0 || std::fread(buf.data(), 1, buf.size(), f) != buf.size()) return 0;
  for (long i = tail - 27; i >= 0; --i)
    if (std::memcmp(&buf[static_cast<size_t>(i)], "OggS", 4) == 0) {
      uint64_t granule = U64(&buf[static_cast<size_t>(i) + 6]);
      if (granule == ~0ull) continue;  // page with no completed packet
      return static_cast<float>(static_cast<double>(granule) / rate);
    }
  return 0;
}

}  // namespace

float ReadAudioFileLength(const std::string& path) {
  File file(path);
  if (!file.f) return 0;
  if (const float len = WavLength(file.f); len != 0.f) return len;
  return OggLength(file.f);
}

}  // namespace engine
