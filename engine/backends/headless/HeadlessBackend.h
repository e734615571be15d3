#pragma once
#include <memory>
#include <string>

#include "engine/render/FrameHost.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

class Runtime;

// Runs the game without a window or a sound device: a virtual clock that advances exactly 1/60 s
// per frame, and a software renderer drawing into an off-screen surface, so runs are exact and
// screenshots work without a display. Sets SDL_VIDEODRIVER=dummy unless the environment chose a
// driver.
class HeadlessBackend final : public FrameHost {
public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  HeadlessBackend(Runtime& runtime, int width = 1136, int height = 640);
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  bool ok() const { return m_renderer && m_renderer->ok(); }
  const std::string& error() const { return m_error; }

  bool StepFrame() override;
  bool SaveScreenshot(const std::string& path, std::string& error) override;
  int screenWidth() const override { return m_renderer->width(); }
  int screenHeight() const override { return m_renderer->height(); }
  Renderer& renderer() override { return *m_renderer; }
  SdlRenderer& sdlRenderer() { return *m_renderer; }
  bool headless() const override { return true; }

  // A new off-screen size, as a window resize would report it.
  bool Resize(int width, int height);
  bool Resize(int width, int height, std::string& error) override;

private:
  void PublishScreenSize();

  Runtime& m_runtime;
  std::unique_ptr<SdlRenderer> m_renderer;
  std::string m_error;
  bool m_videoInit = false;
};

}  // namespace engine
