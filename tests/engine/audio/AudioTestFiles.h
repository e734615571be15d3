#pragma once
#include <cstdint>
#include <string>

#include "tests/engine/platform/TempDir.h"

namespace rrtest {

inline void PutLE(std::string& s, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(i < 8 ? static_cast<char>((v >> (8 * i)) & 0xff) : 0);
}

// A 16-bit PCM WAV of silence; `extraChunk` puts a LIST chunk (odd-sized, so padded) between
// "fmt " and "data", as many editors write.
inline std::string MakeWav(int rate, int channels, uint32_t frames, bool extraChunk = false) {
  std::string fmt;
  PutLE(fmt, 1, 2);
  PutLE(fmt, static_cast<uint64_t>(channels), 2);
  PutLE(fmt, static_cast<uint64_t>(rate), 4);
  PutLE(fmt, static_cast<uint64_t>(rate) * channels * 2, 4);
  PutLE(fmt, static_cast<uint64_t>(channels) * 2, 2);
  PutLE(fmt, 16, 2);
  std::string body = "WAVEfmt ";
  PutLE(body, fmt.size(), 4);
  body += fmt;
  if (extraChunk) {
    body += "LIST";
    PutLE(body, 5, 4);
    body += std::string("abcde") + '\0';
  }
  body += "data";
  const uint32_t dataSize = frames * static_cast<uint32_t>(channels) * 2;
  PutLE(body, dataSize, 4);
  body += std::string(dataSize, '\0');
  std::string file = "RIFF";
  PutLE(file, body.size(), 4);
  return file + body;
}

// Two Ogg pages: the Vorbis identification header, then a page whose granule position is the
// total number of samples. Enough for a header reader; not a playable file.
inline std::string MakeOggHeaderOnly(uint32_t rate, uint64_t samples) {
  auto page = [](uint64_t granule, const std::string& packet, int seq) {
    std::string p = "OggS";
    p.push_back('\0');
    p.push_back(seq == 0 ? 2 : 4);
    PutLE(p, granule, 8);
    PutLE(p, 1234, 4);
    PutLE(p, static_cast<uint64_t>(seq), 4);
    PutLE(p, 0, 4);
    p.push_back(1);
    p.push_back(static_cast<char>(packet.size()));
    return p + packet;
  };
  std::string ident = "\x01vorbis";
  PutLE(ident, 0, 4);
  ident.push_back(2);
  PutLE(ident, rate, 4);
  PutLE(ident, 0, 12);
  ident.push_back(static_cast<char>(0xb8));
  ident.push_back(1);
  return page(0, ident, 0) + page(samples, std::string(20, 'x'), 1);
}

}  // namespace rrtest
