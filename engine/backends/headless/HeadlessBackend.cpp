#include "engine/backends/headless/HeadlessBackend.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/ui/ScreenOutput.h"
#include "engine/core/Runtime.h"
#include "engine/input/Gamepads.h"
#include "engine/platform/StopSignals.h"

namespace engine {

HeadlessBackend::HeadlessBackend(Runtime& runtime, int width, int height) : m_runtime(runtime) {
  // Nothing here needs a display, but sprites, fonts and the renderer share SDL's state; the dummy
  // driver keeps a stray video call from reaching for one.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  m_videoInit = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  m_renderer = std::make_unique<SdlRenderer>(width, height);
  if (!m_renderer->ok()) m_error = m_renderer->error();
  PublishScreenSize();
  ScreenOutput::Attach(m_runtime, m_renderer.get());
}

HeadlessBackend::~HeadlessBackend() {
  ScreenOutput::Detach(m_runtime, m_renderer.get());
  m_renderer.reset();
  if (m_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void HeadlessBackend::PublishScreenSize() {
  if (ok()) ScreenOutput::SetScreenSize(m_runtime, m_renderer->width(), m_renderer->height());
}

bool HeadlessBackend::Resize(int width, int height) {
  if (!m_renderer->ResizeOffscreen(width, height)) return false;
  PublishScreenSize();
  return true;
}

bool HeadlessBackend::Resize(int width, int height, std::string& error) {
  if (Resize(width, height)) return true;
  error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
          " off-screen surface: " + SDL_GetError();
  return false;
}

bool HeadlessBackend::StepFrame() {
  if (!ok()) return false;
  // Only a script that plugs in a virtual pad starts the pads here.
  if (Gamepads* pads = m_runtime.Find<Gamepads>()) pads->Poll();
  m_runtime.RunFrame(kFrameSeconds);
  m_renderer->Present();
  return !m_runtime.quitRequested && !StopSignals::Received();
}

bool HeadlessBackend::SaveScreenshot(const std::string& path, std::string& error) {
  // The off-screen surface still holds the last presented frame.
  return m_renderer->SaveScreenshotPNG(path, &error);
}

}  // namespace engine
