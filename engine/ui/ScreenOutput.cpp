#include "engine/ui/ScreenOutput.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/FocusNavigator.h"

namespace engine {
namespace {

// The render step: one per runtime, registered with the first attached renderer.
class ScreenDraw : public FrameSystem {
public:
  explicit ScreenDraw(Runtime& rt) : m_runtime(rt) { rt.AddSystem(this); }
  ~ScreenDraw() override { m_runtime.RemoveSystem(this); }
  Renderer* renderer = nullptr;
  bool drawEveryFrame = false;
  bool targetsMarked = false;  // MarkChanged since the targets were last drawn

  void OnRender() override {
    if (!renderer) return;
    DrawCameraTargets();
    const Camera* cam = Camera::main();
    renderer->SetClip(std::nullopt);
    if (drawEveryFrame) renderer->Invalidate();
    // The focus ring is drawn over the canvases, around them: what it shows is part of the
    // picture the frame is compared with.
    FocusNavigator* focus = m_runtime.Find<FocusNavigator>();
    if (RingState ring = RingOf(focus); !(ring == m_ring)) {
      m_ring = ring;
      renderer->Invalidate();
    }
    // The one place that decides whether a frame is drawn: only when what it would draw differs
    // from what the screen shows (or the screen was marked changed).
    const bool drawn =
        m_runtime.Get<CanvasRenderer>().DrawIfChanged(*renderer, cam ? cam->backgroundColor : Color::black());
    // The focus ring goes over everything, popups included; over a frame not drawn it is there
    // already.
    if (drawn && focus) focus->DrawRing(*renderer);
  }

private:
  struct RingState {
    uint64_t changes = 0;
    bool visible = false;
    Rect focus{}, picked{};
    bool operator==(const RingState&) const = default;
  };
  static RingState RingOf(const FocusNavigator* f) {
    if (!f || !f->ringVisible()) return {f ? f->changes() : 0, false, {}, {}};
    // The boxes too: a focused object without a picture of its own (a drop zone) may move.
    return {f->changes(), true, FocusNavigator::ScreenBox(f->focused()), FocusNavigator::ScreenBox(f->picked())};
  }

  // Before the screen, so that a raw image on it shows what its camera sees in this frame.
  // A target is drawn only when what it would show changed, as the screen is: its texture then
  // keeps its version, so the screen showing it stays still too.
  void DrawCameraTargets() {
    const bool marked = std::exchange(targetsMarked, false);
    CanvasRenderer& canvas = m_runtime.Get<CanvasRenderer>();
    Camera::GetAllCameras(m_cameras);
    m_targets.clear();
    for (Camera* cam : m_cameras) {
      RenderTexture* target = cam->targetTexture.get();
      Renderer* into = target ? target->BeginDraw() : nullptr;
      if (!into) continue;
      m_targets.push_back(into);
      if (marked || drawEveryFrame) into->Invalidate();
      if (canvas.DrawCameraIfChanged(*into, *cam)) target->EndDraw();
    }
    canvas.ForgetTargetsBut(m_targets);
  }

  Runtime& m_runtime;
  std::vector<Camera*> m_cameras;
  std::vector<const Renderer*> m_targets;
  RingState m_ring;
};

}  // namespace

void ScreenOutput::Attach(Runtime& rt, Renderer* renderer) {
  ScreenDraw* d = rt.Find<ScreenDraw>();
  if (!d) d = &rt.Put(std::make_unique<ScreenDraw>(rt));
  d->renderer = renderer;
  if (renderer) renderer->Invalidate();
}

void ScreenOutput::Detach(Runtime& rt, Renderer* renderer) {
  // If B was attached after A, a late detach of A leaves B in place.
  if (ScreenDraw* d = rt.Find<ScreenDraw>(); d && d->renderer == renderer) d->renderer = nullptr;
}

Renderer* ScreenOutput::Current() {
  Runtime* rt = Runtime::CurrentOrNull();
  ScreenDraw* d = rt ? rt->Find<ScreenDraw>() : nullptr;
  return d ? d->renderer : nullptr;
}

void ScreenOutput::SetDrawEveryFrame(Runtime& rt, bool on) {
  ScreenDraw* d = rt.Find<ScreenDraw>();
  if (!d) d = &rt.Put(std::make_unique<ScreenDraw>(rt));
  d->drawEveryFrame = on;
}

void ScreenOutput::MarkChanged() {
  Runtime* rt = Runtime::CurrentOrNull();
  ScreenDraw* d = rt ? rt->Find<ScreenDraw>() : nullptr;
  if (!d) return;
  d->targetsMarked = true;  // what changed unseen may be on a camera's target as well
  if (d->renderer) d->renderer->Invalidate();
}

void ScreenOutput::SetScreenSize(Runtime& rt, int width, int height) {
  if (ScreenDraw* d = rt.Find<ScreenDraw>(); d && d->renderer) d->renderer->Invalidate();
  // The first size a backend publishes is the one everything starts with, not a change.
  const int oldWidth = Application::screenWidth(), oldHeight = Application::screenHeight();
  InputState::Get().screenHeight = height;
  Application::SetScreenSize(width, height);
  if (oldWidth > 0 && oldHeight > 0 && (oldWidth != width || oldHeight != height)) rt.ScreenChanged();
}

}  // namespace engine
