#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FrameHost.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLimiter.h"
#include "engine/render/SdlRenderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Runtime;

// The desktop window: a resizable window titled "Remote Riddles", drawn with SdlRenderer, with
// mouse, touch and keyboard turned into InputState events, and frames paced to the application's
// target frame rate (Application::targetFrameRate; the window does not pause in the background
// while Application::runInBackground is on).
//
// Input mapping:
//  - mouse button 1 → pointer id 0; mouse moves → moves of id 0; the wheel → scrolls at the mouse;
//  - fingers → the first finger down (while the mouse button is up) is id 0 too, so code written
//    for the mouse works with a touch screen; further fingers get ids 1, 2, …;
//  - SDL's synthetic events (mouse made from touches, touches made from the mouse) are dropped:
//    every physical contact arrives once;
//  - Escape (and the Android back key) → KeyCode::Escape; F11 toggles desktop full screen.
class SdlWindowBackend final : public FrameHost {
public:
  struct Options {
    int width = 1136;
    int height = 640;
    // Software unless asked otherwise: it draws the same pixels as the headless backend and is
    // the faster choice where no GPU is behind the accelerated driver (see softwareWithoutGpu).
    SdlRenderer::Kind renderer = SdlRenderer::Kind::Software;
    // With `renderer` Accelerated: fall back to the software renderer when the accelerated driver
    // turns out to be a CPU rasteriser (no GPU on this machine).
    bool softwareWithoutGpu = false;
    bool hidden = false;  // tests that only feed events
    // The window's icon as PNG bytes (not owned; read once at start); empty: the system's.
    std::span<const unsigned char> iconPng;
  };
  static constexpr const char* kTitle = "Remote Riddles";

  // Whether the machine may have a GPU that a GL driver could draw with: false on Linux when
  // there is no render node in `devices` (the folder of DRM devices), no NVIDIA device node, or
  // the environment asks Mesa for software GL. Without one, the accelerated driver can only be a
  // CPU rasteriser, and loading GL to find that out costs tens of megabytes and milliseconds that
  // stay after falling back (the GL libraries are not unloaded), so softwareWithoutGpu decides
  // before loading it. True elsewhere: the driver description decides there.
  static bool MayHaveGpu(const std::string& devices = "/dev/dri");

  SdlWindowBackend(Runtime& runtime, const Options& options);
  ~SdlWindowBackend() override;
  SdlWindowBackend(const SdlWindowBackend&) = delete;
  SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

  bool ok() const { return m_renderer && m_renderer->ok(); }
  const std::string& error() const { return m_error; }

  bool StepFrame() override;
  bool SaveScreenshot(const std::string& path, std::string& error) override;
  // Asks the window manager for a window whose drawable is width × height pixels. The new size
  // arrives later, as the window's size-changed event, like a resize by the player; a window
  // manager may refuse or adjust it (the caller sees screenWidth/screenHeight).
  bool Resize(int width, int height, std::string& error) override;
  int screenWidth() const override { return m_renderer->width(); }
  int screenHeight() const override { return m_renderer->height(); }
  Renderer& renderer() override { return *m_renderer; }
  SdlRenderer& sdlRenderer() { return *m_renderer; }
  bool headless() const override { return false; }

  SDL_Window* window() const { return m_window; }
  bool closed() const { return m_closed; }
  bool fullscreen() const;
  void ToggleFullscreen();

  // One SDL event into input state / window state (StepFrame feeds every pending event here).
  void HandleEvent(const SDL_Event& e);
  // Pushes the events gathered since the last call into the input state.
  void FlushInput();

private:
  void PublishScreenSize();
  void QueuePointer(PointerInput::Type type, int id, float x, float y);
  Vector2 WindowToPixels(float x, float y) const;
  int FingerId(int64_t fingerId, bool down);
  // Waits until the next frame is due; after a frame that drew nothing, an event ends the wait.
  void Pace(bool drawn);
  // One frame; when `capturePath` is given, the frame is saved as PNG before it is shown.
  bool RunOneFrame(const std::string* capturePath, std::string* error);
  bool ShouldPause() const;

  Runtime& m_runtime;
  SDL_Window* m_window = nullptr;
  std::unique_ptr<SdlRenderer> m_renderer;
  std::string m_error;
  bool m_closed = false;
  bool m_videoInit = false;
  bool m_mouseHeld = false;
  bool m_focused = true;
  bool m_minimized = false;
  std::unordered_map<int64_t, int> m_fingers;  // SDL finger id → pointer id
  std::vector<PointerInput> m_pendingPointers;
  std::vector<KeyInput> m_pendingKeys;
  uint64_t m_lastFrameStart = 0;  // performance counter
  FrameLimiter m_limiter;
};

}  // namespace engine
