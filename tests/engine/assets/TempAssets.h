#pragma once
// A throw-away asset root for tests: files are written where the test says, the folder goes when
// the fixture does.
#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace rrtest {

class TempAssets {
public:
  TempAssets() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rr-assets-XXXXXX").string();
    root = mkdtemp(tmpl.data());
  }
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  std::filesystem::path Write(const std::string& rel, const std::string& content) const {
    auto p = root / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }

  // A w × h PNG filled with one colour (bytes r, g, b, a).
  std::filesystem::path WritePng(const std::string& rel, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                                 uint8_t a = 255) const {
    auto p = root / rel;
    std::filesystem::create_directories(p.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, a));
    IMG_SavePNG(s, p.c_str());
    SDL_FreeSurface(s);
    return p;
  }

  std::string Read(const std::string& rel) const {
    std::ifstream in(root / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path root;
};

// Mutes the log's stderr echo for a test that provokes errors on purpose (RR_TEST_ECHO=1 keeps it,
// to read the messages).
struct QuietLog {
  QuietLog() { engine::Log::SetEcho(getenv("RR_TEST_ECHO") != nullptr); }
  ~QuietLog() { engine::Log::SetEcho(true); }
};

}  // namespace rrtest
