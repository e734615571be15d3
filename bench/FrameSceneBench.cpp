// Whole frames of the real game, headless (software renderer): the title, the level grid and every
// level that has a script, each reached by taps as a player would. Every iteration runs one game
// frame and then a plain SDL loop drawing what that frame drew (the same pictures at the same
// sizes, copied or blended as the game did) with the cheapest SDL calls, interleaved so both see
// the same machine state. Counters: frame_ms and raw_ms per frame, their ratio, and what the frame drew. Each
// measured frame is drawn in full, as when something on screen moves (a still screen draws
// nothing at all). Title, grid and levels at 1136 × 640; a few levels also at 1920 × 1080 and
// 2560 × 1440, where their pictures are stretched.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/FrameScenes.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/host/AppScene.h"
#include "engine/host/LaunchOptions.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "game/Boot.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game booted on a data folder of its own, every scripted level open.
class GameScene {
public:
  GameScene(int openLevels, int width, int height) : m_backend(m_runtime, width, height) {
    engine::Log::SetEcho(false);
    m_dataDir = fs::temp_directory_path() / ("rr_frame_bench_" + std::to_string(::getpid()));
    fs::remove_all(m_dataDir);
    fs::create_directories(m_dataDir / "config");
    std::ofstream(m_dataDir / "config" / "Set.json")
        << R"({"maxLevel":29,"unlockLevel":)" << std::max(1, openLevels)
        << R"(,"unlock1":true,"unlock2":true})";  // every tile shows, the thirtieth too
    engine::Application::SetPersistentDataPath(m_dataDir.string());
    engine::RecordingAudioBackend::InstallNew();
    engine::CreateStage(m_runtime);
    m_ok = game::Boot(m_runtime, engine::LaunchOptions{});
  }
  ~GameScene() { fs::remove_all(m_dataDir); }

  bool ok() const { return m_ok && m_backend.ok(); }
  // Runs automation commands; the failure line, or "".
  std::string Run(const std::string& script) {
    engine::ScriptParse parsed = engine::ParseScript(script, "bench");
    if (!parsed.ok()) return parsed.error;
    engine::ScriptRunner runner(m_backend);
    return runner.Run(parsed.script) ? std::string() : runner.failure();
  }
  // Closes the popup `node` if it is on show (the introduction, a level's guide).
  void Dismiss(const std::string& node) {
    if (Run("expect node " + node).empty()) Run("tap btnClose\nframes 1");
  }
  void Step() { m_backend.StepFrame(); }
  // The next frame is drawn in full even if nothing moved.
  void Invalidate() { m_backend.renderer().Invalidate(); }
  const engine::Renderer::DrawCounters& counters() { return m_backend.renderer().counters(); }
  void RecordRects(std::vector<engine::Renderer::DrawnRect>* into) { m_backend.renderer().RecordRects(into); }

private:
  engine::Runtime m_runtime;
  engine::HeadlessBackend m_backend;
  fs::path m_dataDir;
  bool m_ok = false;
};

// The yardstick: SDL's software renderer on an off-screen surface like the game's, replaying the
// rectangles the game's frame drew (Renderer::RecordRects) with the cheapest SDL calls: each
// picture from a texture of the same size and pixels as the one the game drew from (a wide
// background three screens wide, or a stretched picture's prepared copy), the same part of it at
// the same place, copied where the game copied and blended where it blended, and the same fills.
// What the game drew as triangles is drawn as unscaled 128-pixel sprites (opaque inside a disc,
// transparent around it) covering as many pixels, blended.
class RawLoop {
public:
  using DrawnRect = engine::Renderer::DrawnRect;

  RawLoop(int width, int height) : m_width(width), m_height(height) {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_RGB888);
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    std::vector<Uint32> sp(static_cast<size_t>(kSprite) * kSprite);
    for (int y = 0; y < kSprite; ++y)
      for (int x = 0; x < kSprite; ++x) {
        const float d = std::hypot(x - kSprite / 2 + 0.5f, y - kSprite / 2 + 0.5f) - (kSprite / 2 - 2);
        const auto a = static_cast<Uint32>(std::lround(255 * std::clamp(0.5f - d, 0.f, 1.f)));
        sp[static_cast<size_t>(y) * kSprite + x] = a << 24 | 0x20A040u;
      }
    m_sprite = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSprite, kSprite);
    SDL_UpdateTexture(m_sprite, nullptr, sp.data(), kSprite * 4);
    SDL_SetTextureBlendMode(m_sprite, SDL_BLENDMODE_BLEND);
  }
  ~RawLoop() {
    for (auto& [key, texture] : m_textures) SDL_DestroyTexture(texture);
    SDL_DestroyTexture(m_sprite);
    SDL_DestroyRenderer(m_renderer);
    SDL_FreeSurface(m_surface);
  }
  RawLoop(const RawLoop&) = delete;
  RawLoop& operator=(const RawLoop&) = delete;

  // Untimed: uploads the pictures of `rects` not seen yet, as a program would at load time. Read
  // right after the game's frame, while the pixels it names are still the renderer's. (A buffer
  // freed and reused at the same address and size keeps its first pixels here: the cost of
  // drawing it is the same.)
  void Load(const std::vector<DrawnRect>& rects) {
    m_drawn.clear();
    for (const DrawnRect& r : rects) {
      SDL_Texture* texture = nullptr;
      if (r.pixels) {
        const Key key{r.pixels, r.sourceWidth, r.sourceHeight};
        auto [it, fresh] = m_textures.try_emplace(key, nullptr);
        if (fresh) {
          it->second = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, r.sourceWidth,
                                         r.sourceHeight);
          std::vector<Uint8> argb(static_cast<size_t>(r.sourceWidth) * r.sourceHeight * 4);
          SDL_ConvertPixels(r.sourceWidth, r.sourceHeight, SDL_PIXELFORMAT_RGBA32, r.pixels, r.pitch,
                            SDL_PIXELFORMAT_ARGB8888, argb.data(), r.sourceWidth * 4);
          if (it->second) SDL_UpdateTexture(it->second, nullptr, argb.data(), r.sourceWidth * 4);
        }
        texture = it->second;
        if (!texture) continue;
      }
      m_drawn.push_back({r, texture});
    }
  }

  // Timed: the frame that Load was given, then `sprites` pixels of blended sprites.
  void Frame(uint64_t sprites) {
    for (const auto& [r, texture] : m_drawn) {
      const SDL_Rect to{r.dx, r.dy, r.w, r.h};
      if (texture) {
        const SDL_Rect from{r.sx, r.sy, r.w, r.h};
        SDL_SetTextureBlendMode(texture, r.kind == DrawnRect::Kind::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(texture, r.alpha);
        SDL_RenderCopy(m_renderer, texture, &from, &to);
      } else {
        SDL_SetRenderDrawBlendMode(m_renderer,
                                   r.kind == DrawnRect::Kind::FillBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, r.color[0], r.color[1], r.color[2], r.color[3]);
        SDL_RenderFillRect(m_renderer, &to);
      }
    }
    const uint64_t sprite = static_cast<uint64_t>(kSprite) * kSprite;
    int x = 0, y = 0;
    auto next = [&] {
      x += kSprite;
      if (x + kSprite > m_width) {
        x = 0;
        y = (y + kSprite) % (m_height - kSprite);
      }
    };
    for (; sprites >= sprite; sprites -= sprite, next()) {
      const SDL_Rect r{x, y, kSprite, kSprite};
      SDL_RenderCopy(m_renderer, m_sprite, nullptr, &r);
    }
    if (const int rows = static_cast<int>(sprites / kSprite); rows > 0) {
      const SDL_Rect s{0, 0, kSprite, rows}, r{x, y, kSprite, rows};
      SDL_RenderCopy(m_renderer, m_sprite, &s, &r);
    }
    SDL_RenderPresent(m_renderer);
  }

private:
  static constexpr int kSprite = 128;
  struct Key {
    const void* pixels;
    int w, h;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.pixels) ^ (static_cast<size_t>(k.w) << 20) ^ static_cast<size_t>(k.h);
    }
  };
  const int m_width, m_height;
  SDL_Surface* m_surface = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_sprite = nullptr;
  std::unordered_map<Key, SDL_Texture*, KeyHash> m_textures;
  std::vector<std::pair<DrawnRect, SDL_Texture*>> m_drawn;
};

std::vector<int> ScriptedLevels() {
  std::vector<int> levels;
  for (int n = 1; n <= 30; ++n)
    if (engine::TypeRegistry::Instance().Find("LV_" + std::to_string(n))) levels.push_back(n);
  return levels;
}

// level: 0 the title, -1 the grid, else that level.
void FrameScene(benchmark::State& state, int level, int width, int height) {
  const std::vector<int> levels = ScriptedLevels();
  GameScene scene(levels.empty() ? 1 : levels.back(), width, height);
  if (!scene.ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  std::string failure = scene.Run("frames 2\nexpect frame MainFrame");
  if (failure.empty() && level != 0) {
    failure = scene.Run("tap startBtn\nframes 1");
    scene.Dismiss("BeginNode");
  }
  if (failure.empty() && level > 0) {
    const std::string n = std::to_string(level);
    failure = scene.Run("tap " + n + "\nframes 1\ntap " + n + "\nframes 2\nexpect frame Lv_" + n);
    scene.Dismiss("GuideNode");
  }
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  // Past the opening fades and the first uploads: the steady frame is what is measured.
  for (int i = 0; i < 120; ++i) scene.Step();

  RawLoop raw(width, height);
  std::vector<engine::Renderer::DrawnRect> rects;
  rects.reserve(256);
  scene.RecordRects(&rects);
  double frameSeconds = 0, rawSeconds = 0;
  uint64_t quads = 0, pixels = 0;
  for (auto _ : state) {
    scene.Invalidate();
    const auto t0 = Clock::now();
    scene.Step();
    const auto t1 = Clock::now();
    const engine::Renderer::DrawCounters c = scene.counters();
    raw.Load(rects);
    const auto t2 = Clock::now();
    raw.Frame(c.unlistedPixels);
    const auto t3 = Clock::now();
    const double f = std::chrono::duration<double>(t1 - t0).count();
    frameSeconds += f;
    rawSeconds += std::chrono::duration<double>(t3 - t2).count();
    quads += c.quads;
    pixels += c.pixels;
    state.SetIterationTime(f);
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["frame_ms"] = frameSeconds * 1e3 / n;
  state.counters["raw_ms"] = rawSeconds * 1e3 / n;
  state.counters["ratio"] = rawSeconds > 0 ? frameSeconds / rawSeconds : 0;
  state.counters["quads"] = static_cast<double>(quads) / n;
  state.counters["screens"] = static_cast<double>(pixels) / n / (static_cast<double>(width) * height);
  scene.RecordRects(nullptr);
}

}  // namespace

void RegisterFrameScenes() {
  auto add = [](const std::string& name, int level, int width = 1136, int height = 640) {
    benchmark::RegisterBenchmark(("BM_FrameScene/" + name).c_str(), FrameScene, level, width, height)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
  };
  add("title", 0);
  add("grid", -1);
  for (int n : ScriptedLevels()) add("lv" + std::to_string(n), n);
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{2560, 1440}})
    for (int n : {2, 5, 20, 25})
      add("lv" + std::to_string(n) + "@" + std::to_string(w) + "x" + std::to_string(h), n, w, h);
}

}  // namespace bench
