#include "engine/backends/sdl/SdlWindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Gamepads.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrameLimiter.h"
#include "engine/platform/StopSignals.h"
#include "engine/ui/ScreenOutput.h"

namespace engine {
namespace {

KeyCode MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    default:
      if (k >= SDLK_1 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (k - SDLK_1));
      if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (k - SDLK_KP_1));
      return KeyCode::None;
  }
}

// Delta of the first frame, and of frames after a pause.
constexpr double kFirstFrameSeconds = 1.0 / 60.0;

}  // namespace

bool SdlWindowBackend::MayHaveGpu(const std::string& devices) {
#if defined(__linux__) && !defined(__ANDROID__)
  if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && std::strcmp(soft, "0") != 0)
    return false;
  std::error_code ec;
  if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
  for (const auto& entry : std::filesystem::directory_iterator(devices, ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
#else
  (void)devices;
  return true;
#endif
}

SdlWindowBackend::SdlWindowBackend(Runtime& runtime, const Options& options) : m_runtime(runtime) {
  // Each physical contact must arrive once: no mouse events made from touches. (Touches made from
  // the mouse, if a user turns them on, are filtered by their touch id.)
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The first click on a window without focus is a click, not just focusing.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    m_error = std::string("cannot start the video system: ") + SDL_GetError();
    return;
  }
  m_videoInit = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
#ifdef __EMSCRIPTEN__
  // The canvas gets the screen's own pixels (CSS size times the device pixel ratio), so a phone's
  // picture is as sharp as its screen; input is mapped from window to drawable pixels below.
  flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  m_window =
      SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!m_window) {
    m_error = std::string("cannot open the window: ") + SDL_GetError();
    return;
  }
  SDL_SetWindowMinimumSize(m_window, 320, 180);
  if (!options.iconPng.empty()) {
    SDL_Surface* icon =
        IMG_Load_RW(SDL_RWFromConstMem(options.iconPng.data(), static_cast<int>(options.iconPng.size())), 1);
    if (icon) {
      SDL_SetWindowIcon(m_window, icon);
      SDL_FreeSurface(icon);
    } else {
      Log::Warning(std::string("the window icon could not be read: ") + IMG_GetError());
    }
  }

  SdlRenderer::Kind kind = options.renderer;
  if (kind == SdlRenderer::Kind::Accelerated && options.softwareWithoutGpu && !MayHaveGpu()) {
    Log::Info("renderer: no GPU device on this machine; using the software renderer");
    kind = SdlRenderer::Kind::Software;
  }
  if (kind == SdlRenderer::Kind::Software) {
    // The software renderer's window surface is pushed through GL on every present unless told
    // otherwise; that costs more than drawing. (Only a default: the environment still decides.)
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  }
  m_renderer = std::make_unique<SdlRenderer>(m_window, kind);
  if (m_renderer->ok() && kind == SdlRenderer::Kind::Accelerated && options.softwareWithoutGpu) {
    if (const std::string driver = m_renderer->DriverDescription(); SdlRenderer::IsSoftwareRasteriser(driver)) {
      // No GPU behind it: SDL's own software renderer draws the same frames faster and smaller.
      Log::Info("renderer: " + driver + " is a CPU rasteriser; using the software renderer");
      m_renderer.reset();
      SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
      m_renderer = std::make_unique<SdlRenderer>(m_window, SdlRenderer::Kind::Software);
    }
  }
  if (!m_renderer->ok() && kind == SdlRenderer::Kind::Accelerated) {
    Log::Warning(m_renderer->error() + "; using the software renderer");
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    m_renderer = std::make_unique<SdlRenderer>(m_window, SdlRenderer::Kind::Software);
  }
  if (!m_renderer->ok()) {
    m_error = m_renderer->error();
    return;
  }
  PublishScreenSize();
  ScreenOutput::Attach(m_runtime, m_renderer.get());
  // A player may plug a pad in at any time; the game controller system watches for it.
  m_runtime.Get<Gamepads>().Start();
}

SdlWindowBackend::~SdlWindowBackend() {
  if (m_renderer) ScreenOutput::Detach(m_runtime, m_renderer.get());
  m_renderer.reset();
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindowBackend::PublishScreenSize() {
  ScreenOutput::SetScreenSize(m_runtime, m_renderer->width(), m_renderer->height());
}

bool SdlWindowBackend::fullscreen() const {
  return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindowBackend::ToggleFullscreen() {
  if (!m_window) return;
  if (SDL_SetWindowFullscreen(m_window, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Warning(std::string("full screen switch failed: ") + SDL_GetError());
  PublishScreenSize();
}

bool SdlWindowBackend::Resize(int width, int height, std::string& error) {
  if (!m_window || !ok()) {
    error = "there is no window";
    return false;
  }
  if (fullscreen()) {
    error = "the window is full screen (F11 leaves it)";
    return false;
  }
  // The window is sized in window coordinates, which differ from drawable pixels on high-density
  // screens; the ratio of the two is the one the window has now.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(m_window, &ww, &wh);
  const double sx = m_renderer->width() > 0 ? static_cast<double>(ww) / m_renderer->width() : 1.0;
  const double sy = m_renderer->height() > 0 ? static_cast<double>(wh) / m_renderer->height() : 1.0;
  if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(m_window);
  SDL_SetWindowSize(m_window, static_cast<int>(width * sx + 0.5), static_cast<int>(height * sy + 0.5));
  return true;
}

Vector2 SdlWindowBackend::WindowToPixels(float x, float y) const {
  // Window coordinates and drawable pixels differ on high-density screens.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(m_window, &ww, &wh);
  const float sx = ww > 0 ? static_cast<float>(m_renderer->width()) / static_cast<float>(ww) : 1.f;
  const float sy = wh > 0 ? static_cast<float>(m_renderer->height()) / static_cast<float>(wh) : 1.f;
  return {x * sx, y * sy};
}

void SdlWindowBackend::QueuePointer(PointerInput::Type type, int id, float x, float y) {
  const PointerInput p{type, id, {x, y}};
  // Many moves arrive between two frames; only the last position of a run of moves matters, and
  // keeping them all would let a fast mouse grow the queue without bound.
  if (type == PointerInput::Type::Move && !m_pendingPointers.empty()) {
    PointerInput& last = m_pendingPointers.back();
    if (last.type == PointerInput::Type::Move && last.id == id) {
      last.screen = p.screen;
      return;
    }
  }
  m_pendingPointers.push_back(p);
}

int SdlWindowBackend::FingerId(int64_t fingerId, bool down) {
  if (auto it = m_fingers.find(fingerId); it != m_fingers.end()) return it->second;
  if (!down) return -1;  // a finger we never saw go down (it began before the window existed)
  auto inUse = [this](int id) {
    for (auto& [f, used] : m_fingers)
      if (used == id) return true;
    return false;
  };
  // Id 0 belongs to the mouse while its button is held.
  int id = m_mouseHeld ? 1 : 0;
  while (inUse(id)) ++id;
  m_fingers[fingerId] = id;
  return id;
}

void SdlWindowBackend::HandleEvent(const SDL_Event& e) {
  if (Gamepads* pads = m_runtime.Find<Gamepads>(); pads && pads->HandleEvent(e)) return;
  switch (e.type) {
    case SDL_QUIT: m_closed = true; break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: m_closed = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: PublishScreenSize(); break;
        // Frames that change nothing are not drawn, so whatever the window system lost of the
        // picture must be drawn again.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN: m_renderer->Invalidate(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: m_focused = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: m_focused = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: m_minimized = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          m_minimized = false;
          m_renderer->Invalidate();
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.repeat) break;
      if (down && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
      const KeyCode k = MapKey(e.key.keysym.sym);
      if (k != KeyCode::None) m_pendingKeys.push_back({k, down, (e.key.keysym.mod & KMOD_SHIFT) != 0});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down == m_mouseHeld) break;  // a release without a press (pressed outside the window)
      m_mouseHeld = down;
      const Vector2 p = WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      QueuePointer(down ? PointerInput::Type::Down : PointerInput::Type::Up, 0, p.x, p.y);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const Vector2 p = WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      QueuePointer(PointerInput::Type::Move, 0, p.x, p.y);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        dx = -dx;
        dy = -dy;
      }
      const Vector2 p = WindowToPixels(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY));
      PointerInput in{PointerInput::Type::Scroll, 0, p};
      in.scrollDelta = {dx, dy};
      m_pendingPointers.push_back(in);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const bool down = e.type == SDL_FINGERDOWN;
      // With multi-touch off only the first finger counts, as on a phone.
      if (down && !Application::multiTouchEnabled() && !m_fingers.empty()) break;
      const int id = FingerId(e.tfinger.fingerId, down);
      if (id < 0) break;
      // Finger positions are fractions of the window.
      const float x = e.tfinger.x * static_cast<float>(m_renderer->width());
      const float y = e.tfinger.y * static_cast<float>(m_renderer->height());
      PointerInput::Type type = PointerInput::Type::Move;
      if (down) type = PointerInput::Type::Down;
      if (e.type == SDL_FINGERUP) {
        type = PointerInput::Type::Up;
        m_fingers.erase(e.tfinger.fingerId);
      }
      QueuePointer(type, id, x, y);
      break;
    }
    default: break;
  }
}

void SdlWindowBackend::FlushInput() {
  InputState& input = InputState::Get();
  for (const PointerInput& p : m_pendingPointers) input.Push(p);
  for (const KeyInput& k : m_pendingKeys) input.Push(k);
  m_pendingPointers.clear();
  m_pendingKeys.clear();
}

bool SdlWindowBackend::ShouldPause() const { return !Application::runInBackground() && (m_minimized || !m_focused); }

void SdlWindowBackend::Pace(bool drawn) {
#ifdef __EMSCRIPTEN__
  // The browser paces frames (one per animation frame); sleeping on its main thread would only spin.
  (void)drawn;
  return;
#else
  const double wait = m_limiter.NextWait(Application::targetFrameRate());
  if (drawn || wait <= 0) {
    FrameLimiter::Sleep(wait);
    return;
  }
  // Nothing moved: sleep in the event queue instead, so that a tap or a key starts the next
  // frame at once. The event stays queued for that frame. The schedule is kept, so a stream of
  // mouse moves cannot run frames faster than the target rate.
  SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(wait * 1000.0)));
#endif
}

bool SdlWindowBackend::RunOneFrame(const std::string* capturePath, std::string* error) {
  if (!ok() || m_closed) {
    if (error) *error = "the window is closed";
    return false;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  while (!m_closed && ShouldPause()) {
    if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
    m_lastFrameStart = 0;  // the time spent paused is not a frame's delta
    m_limiter.Reset();
  }
  if (m_closed) {
    if (error) *error = "the window is closed";
    return false;
  }
  FlushInput();

  const uint64_t now = SDL_GetPerformanceCounter();
  double dt = kFirstFrameSeconds;
  if (m_lastFrameStart != 0)
    dt = static_cast<double>(now - m_lastFrameStart) / static_cast<double>(SDL_GetPerformanceFrequency());
  m_lastFrameStart = now;

  // A capture reads the frame it draws: it must be drawn even if nothing changed.
  if (capturePath) m_renderer->Invalidate();
  m_runtime.RunFrame(dt);
  bool captured = true;
  if (capturePath) captured = m_renderer->SaveScreenshotPNG(*capturePath, error);
  const bool drawn = m_renderer->drawnSincePresent();
  m_renderer->Present();
  Pace(drawn);
  return captured;
}

bool SdlWindowBackend::StepFrame() {
  RunOneFrame(nullptr, nullptr);
  return ok() && !m_runtime.quitRequested && !m_closed && !StopSignals::Received();
}

bool SdlWindowBackend::SaveScreenshot(const std::string& path, std::string& error) {
  if (m_renderer->keepsPixelsAfterPresent()) return m_renderer->SaveScreenshotPNG(path, &error);
  // An accelerated back buffer is undefined after present: draw one more frame and read it
  // before it is shown.
  return RunOneFrame(&path, &error);
}

}  // namespace engine
