#include "engine/ui/CanvasRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"

namespace engine {

CanvasRenderer& CanvasRenderer::Get() { return Runtime::Current().Get<CanvasRenderer>(); }

void CanvasRenderer::Draw(Renderer& renderer, Runtime& runtime) { runtime.Get<CanvasRenderer>().Draw(renderer); }

void CanvasRenderer::Draw(Renderer& renderer) {
  m_renderer = &renderer;
  m_drawCalls = m_graphics = 0;
  m_vertices.clear();
  m_indices.clear();
  m_batchTexture = nullptr;
  m_batchClip.reset();
  // Layout follows the screen the game runs on; the pixels follow the target drawn into (they
  // are the same except for off-size captures).
  Canvas::RootCanvases(m_canvases, ScreenPixelSize());
  const Vector2 target{static_cast<float>(renderer.width()), static_cast<float>(renderer.height())};
  for (Canvas* c : m_canvases) {
    m_view = ViewFor(c->gameObject(), target);
    Visit(c->gameObject(), 1.f, std::nullopt);
  }
  Flush();
  if (renderer.clip()) renderer.SetClip(std::nullopt);
  m_renderer = nullptr;
}

std::optional<Rect> CanvasRenderer::ClipOf(const SceneObject* o, const std::optional<Rect>& parent) const {
  for (const auto& c : o->components()) {
    auto* m = dynamic_cast<const ClipperBase*>(c.get());
    if (!m || !m->IsClipping()) continue;
    Vector3 corners[4];
    m->rectTransform()->GetWorldCorners(corners);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& w : corners) {
      const Vector2 p = m_view.WorldToWindow(w);
      x0 = std::fmin(x0, p.x);
      y0 = std::fmin(y0, p.y);
      x1 = std::fmax(x1, p.x);
      y1 = std::fmax(y1, p.y);
    }
    // Whole pixels: a clip edge between pixels would be rounded differently by each backend.
    x0 = std::round(x0);
    y0 = std::round(y0);
    x1 = std::round(x1);
    y1 = std::round(y1);
    if (parent) {
      x0 = std::fmax(x0, parent->x);
      y0 = std::fmax(y0, parent->y);
      x1 = std::fmin(x1, parent->x + parent->width);
      y1 = std::fmin(y1, parent->y + parent->height);
    }
    return Rect{x0, y0, std::fmax(0.f, x1 - x0), std::fmax(0.f, y1 - y0)};
  }
  return parent;
}

void CanvasRenderer::Visit(const SceneObject* o, float alpha, const std::optional<Rect>& clip) {
  if (!o->activeSelf() || o->IsDestroyPending()) return;
  bool showOwn = true;
  for (const auto& c : o->components()) {
    const Component* comp = c.get();
    if (auto* g = dynamic_cast<const CanvasGroup*>(comp); g && g->isActiveAndEnabled())
      alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    if (auto* m = dynamic_cast<const ClipperBase*>(comp); m && m->IsClipping() && !m->ShowsOwnGraphic())
      showOwn = false;
  }
  if (showOwn)
    for (const auto& c : o->components())
      if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->isActiveAndEnabled()) DrawGraphic(g, alpha, clip);
  if (o->childCount() == 0) return;
  const std::optional<Rect> childClip = ClipOf(o, clip);
  if (childClip && (childClip->width <= 0 || childClip->height <= 0)) return;  // clipped away entirely
  for (const auto& ch : o->children()) Visit(ch.get(), alpha, childClip);
}

void CanvasRenderer::DrawGraphic(const Graphic* g, float alpha, const std::optional<Rect>& clip) {
  if (alpha <= 0) return;
  m_mesh.Clear();
  g->PopulateMesh(m_mesh);  // may refresh the graphic's texture, so the texture is read after
  for (const auto& c : g->gameObject()->components())
    if (auto* m = dynamic_cast<const IMeshModifier*>(c.get()); m && c->isActiveAndEnabled()) m->ModifyMesh(m_mesh);
  if (m_mesh.vertices.empty() || m_mesh.indices.empty()) return;
  const Texture* tex = g->mainTexture();
  bool anyVisible = false;
  for (const Vertex& v : m_mesh.vertices) anyVisible |= v.color.a * alpha > 0;
  if (!anyVisible) return;
  if (!m_vertices.empty() && (tex != m_batchTexture || clip != m_batchClip)) Flush();
  m_batchTexture = tex;
  m_batchClip = clip;
  const int base = static_cast<int>(m_vertices.size());
  for (Vertex v : m_mesh.vertices) {
    v.position = m_view.WorldToWindow(Vector3{v.position.x, v.position.y, 0});
    v.color.a *= alpha;
    m_vertices.push_back(v);
  }
  for (int i : m_mesh.indices) m_indices.push_back(base + i);
  ++m_graphics;
}

void CanvasRenderer::Flush() {
  if (m_vertices.empty() || !m_renderer) return;
  if (m_renderer->clip() != m_batchClip) m_renderer->SetClip(m_batchClip);
  m_renderer->DrawTriangles(m_batchTexture, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                            static_cast<int>(m_indices.size()));
  ++m_drawCalls;
  m_vertices.clear();
  m_indices.clear();
}

}  // namespace engine
