#include "engine/ui/ScreenOutput.h"

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasRenderer.h"

namespace engine {
namespace {

// The render step: one per runtime, registered with the first attached renderer.
class ScreenDraw : public FrameSystem {
public:
  explicit ScreenDraw(Runtime& rt) : m_runtime(rt) { rt.AddSystem(this); }
  ~ScreenDraw() override { m_runtime.RemoveSystem(this); }
  Renderer* renderer = nullptr;

  void OnRender() override {
    if (!renderer) return;
    DrawCameraTargets();
    const Camera* cam = Camera::main();
    renderer->SetClip(std::nullopt);
    CanvasRenderer::Draw(*renderer, m_runtime, cam ? cam->backgroundColor : Color::black());
  }

private:
  // Before the screen, so that a raw image on it shows what its camera sees in this frame.
  void DrawCameraTargets() {
    Camera::GetAllCameras(m_cameras);
    for (Camera* cam : m_cameras) {
      RenderTexture* target = cam->targetTexture.get();
      Renderer* into = target ? target->BeginDraw() : nullptr;
      if (!into) continue;
      m_runtime.Get<CanvasRenderer>().DrawCamera(*into, *cam);
      target->EndDraw();
    }
  }

  Runtime& m_runtime;
  std::vector<Camera*> m_cameras;
};

}  // namespace

void ScreenOutput::Attach(Runtime& rt, Renderer* renderer) {
  ScreenDraw* d = rt.Find<ScreenDraw>();
  if (!d) d = &rt.Put(std::make_unique<ScreenDraw>(rt));
  d->renderer = renderer;
}

void ScreenOutput::Detach(Runtime& rt, Renderer* renderer) {
  if (ScreenDraw* d = rt.Find<ScreenDraw>(); d && d->renderer == renderer) d->renderer = nullptr;
}

Renderer* ScreenOutput::Current() {
  Runtime* rt = Runtime::CurrentOrNull();
  ScreenDraw* d = rt ? rt->Find<ScreenDraw>() : nullptr;
  return d ? d->renderer : nullptr;
}

void ScreenOutput::SetScreenSize(Runtime& rt, int width, int height) {
  // The first size a backend publishes is the one everything starts with, not a change.
  const int oldWidth = Application::screenWidth(), oldHeight = Application::screenHeight();
  InputState::Get().screenHeight = height;
  Application::SetScreenSize(width, height);
  if (oldWidth > 0 && oldHeight > 0 && (oldWidth != width || oldHeight != height)) rt.ScreenChanged();
}

}  // namespace engine
