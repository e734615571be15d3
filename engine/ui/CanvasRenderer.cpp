/*
 * Turns the canvas trees into a flat list of items over shared vertex and index arrays, then sends
 * that list to the renderer in batches. Gather walks the root canvases through Visit, which calls
 * DrawGraphic for what shows and ClipOf for the children's clip. DrawGathered then lets
 * HideCovered mark what needs no drawing, and Emit and Flush issue the calls. DrawIfChanged
 * compares the list with a remembered frame in between and may stop there. Prepare reuses the same
 * walk and arrays without drawing. m_renderer is set while the arrays are in use, and m_view must
 * be set before each walk.
 */
#include "engine/ui/CanvasRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/assets/Texture.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScreenOutput.h"

namespace engine {

CanvasRenderer& CanvasRenderer::Get() { return Runtime::Current().Get<CanvasRenderer>(); }

void CanvasRenderer::Draw(Renderer& renderer, Runtime& runtime, std::optional<Color> clear) {
  runtime.Get<CanvasRenderer>().Draw(renderer, clear);
}

void CanvasRenderer::Draw(Renderer& renderer, std::optional<Color> clear) {
  Gather(renderer);
  DrawGathered(renderer, clear);
  // Not remembered as the screen's picture: the next DrawIfChanged onto this target draws.
  renderer.Invalidate();
}

bool CanvasRenderer::DrawIfChanged(Renderer& renderer, std::optional<Color> clear) {
  return DrawIfChanged(renderer, clear, m_shown);
}

// Gathers in every case, because the comparison needs the finished list; what an unchanged frame
// saves is the drawing. Each target passes its own `shown`, so screen and camera targets never
// compare against each other.
bool CanvasRenderer::DrawIfChanged(Renderer& renderer, std::optional<Color> clear, Shown& shown) {
  Gather(renderer);
  // A stale target has lost or never had the remembered picture, so an equal list proves nothing
  // and the comparison is skipped.
  if (!renderer.stale() && SameAsShown(renderer, clear, shown)) {
    renderer.ResetCounters();
    // DrawGathered normally does this at its end. Left set on this path, it would make every later
    // Prepare return at once as if it were inside a draw.
    m_renderer = nullptr;
    return false;
  }
  // Kept before drawing: HideCovered marks items of the gathered list, which the comparison of
  // the next frame ignores anyway.
  Remember(renderer, clear, shown);
  DrawGathered(renderer, clear);
  renderer.MarkCurrent();
  return true;
}

namespace {
// Exact comparison, with no tolerance: the smallest change has to count as a new frame. A NaN is
// unequal to itself, so it can only cause an extra draw, not a wrongly skipped one.
bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height);
}
}  // namespace

bool CanvasRenderer::SameAsShown(const Renderer& renderer, const std::optional<Color>& clear,
                                 const Shown& shown) const {
  // A fresh Shown has width and height -1, which no real target matches, so the first frame on a
  // target is drawn.
  if (renderer.width() != shown.width || renderer.height() != shown.height) return false;
  if (renderer.shortcuts() != shown.shortcuts || clear.has_value() != shown.clear.has_value()) return false;
  if (clear && !SameColor(*clear, *shown.clear)) return false;
  // The loops below index both frames with one counter, and std::equal at the end reads as many
  // remembered indices as there are gathered ones. Equal sizes have to be established before
  // either.
  if (m_items.size() != shown.items.size() || m_frameVertices.size() != shown.vertices.size() ||
      m_frameIndices.size() != shown.indices.size())
    return false;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const Item& a = m_items[i];
    const Item& b = shown.items[i];
    // The texture pointer is left out on purpose: the remembered one may dangle. The hidden flag
    // is left out too, since it is always false right after gathering.
    if (a.textureId != b.textureId || a.textureVersion != b.textureVersion || a.uvOffset.x != b.uvOffset.x ||
        a.uvOffset.y != b.uvOffset.y || a.firstVertex != b.firstVertex || a.vertexCount != b.vertexCount ||
        a.firstIndex != b.firstIndex || a.indexCount != b.indexCount || !SameClip(a.clip, b.clip))
      return false;
  }
  for (size_t i = 0; i < m_frameVertices.size(); ++i) {
    const Vertex& a = m_frameVertices[i];
    const Vertex& b = shown.vertices[i];
    if (a.position.x != b.position.x || a.position.y != b.position.y || a.uv.x != b.uv.x || a.uv.y != b.uv.y ||
        !SameColor(a.color, b.color))
      return false;
  }
  return std::equal(m_frameIndices.begin(), m_frameIndices.end(), shown.indices.begin());
}

void CanvasRenderer::Remember(const Renderer& renderer, const std::optional<Color>& clear, Shown& shown) {
  // Assignments reuse the capacity: a scene that keeps moving allocates nothing here either.
  shown.items = m_items;
  shown.vertices = m_frameVertices;
  shown.indices = m_frameIndices;
  shown.clear = clear;
  shown.width = renderer.width();
  shown.height = renderer.height();
  shown.shortcuts = renderer.shortcuts();
}

// Must be followed by DrawGathered or by resetting m_renderer. It also empties the batch buffers
// and batch state, so nothing from an earlier frame can join the first batch.
void CanvasRenderer::Gather(Renderer& renderer) {
  m_renderer = &renderer;
  m_items.clear();
  m_frameVertices.clear();
  m_frameIndices.clear();
  m_vertices.clear();
  m_indices.clear();
  m_batchTexture = nullptr;
  m_batchClip.reset();
  // Layout follows the screen the game runs on; the pixels follow the target drawn into (they
  // are the same except for off-size captures).
  Canvas::RootCanvases(m_canvases, ScreenPixelSize());
  const Vector2 target{static_cast<float>(renderer.width()), static_cast<float>(renderer.height())};
  for (Canvas* c : m_canvases) {
    if (!SeenHere(c)) continue;
    // ClipOf and DrawGraphic both map through m_view, so it has to be this canvas's view before
    // the walk starts; canvases may have different cameras.
    m_view = ViewFor(c->gameObject(), target);
    Visit(c->gameObject(), 1.f, std::nullopt);
  }
}

void CanvasRenderer::DrawGathered(Renderer& renderer, std::optional<Color> clear) {
  m_drawCalls = m_graphics = m_hidden = 0;
  // The order matters: HideCovered marks items as a side effect, so it must not run on a renderer
  // that blends its quads or has shortcuts switched off. There every item stays visible and the
  // clear is kept.
  const bool covered = renderer.shortcuts() && renderer.CopiesOpaqueQuads() && HideCovered();
  m_cleared = clear && !covered;
  if (m_cleared) renderer.Clear(*clear);
  else if (clear) renderer.ResetCounters();
  Emit();
  // Emit flushes only when the texture or clip changes, so the last batch is still waiting here.
  // This has to come before m_renderer is reset, as Flush does nothing without a renderer.
  Flush();
  if (renderer.clip()) renderer.SetClip(std::nullopt);
  m_renderer = nullptr;
}

// m_camera switches SeenHere to this camera for the length of the call and must be reset, or the
// next screen draw would show this camera's canvases. The map creates an empty entry for a
// renderer it has not met, which matches no frame.
bool CanvasRenderer::DrawCameraIfChanged(Renderer& renderer, const Camera& camera) {
  m_camera = &camera;
  const bool drawn = DrawIfChanged(renderer, camera.backgroundColor, m_targetsShown[&renderer]);
  m_camera = nullptr;
  return drawn;
}

void CanvasRenderer::ForgetTargetsBut(const std::vector<const Renderer*>& kept) {
  // A renderer made later at a forgotten one's address starts stale, so it draws whatever its
  // entry would have said.
  std::erase_if(m_targetsShown,
                [&](const auto& entry) { return std::find(kept.begin(), kept.end(), entry.first) == kept.end(); });
}

bool CanvasRenderer::SeenHere(const Canvas* canvas) const {
  const Camera* cam = CameraFor(canvas->gameObject());
  // In a camera pass only that camera's canvases count. In a screen pass a canvas counts when it
  // has no camera or its camera has no target texture, so a canvas belonging to a texture camera
  // does not also appear on the screen.
  return m_camera ? cam == m_camera : !(cam && cam->targetTexture);
}

bool CanvasRenderer::PrepareToShow(const SceneObject& root, double budget) {
  Renderer* renderer = ScreenOutput::Current();
  return !renderer || Get().Prepare(*renderer, root, budget);
}

// Borrows the frame arrays but leaves the remembered frames alone, so the next DrawIfChanged still
// compares correctly. That is also why it refuses to run while m_renderer is set: it would wipe a
// list that is being built or drawn.
bool CanvasRenderer::Prepare(Renderer& renderer, const SceneObject& root, double budget) {
  const SceneObject* top = root.root();
  if (!top || !top->GetComponent<Canvas>() || m_renderer) return true;  // not on a canvas, or inside a Draw
  m_renderer = &renderer;
  m_items.clear();
  m_frameVertices.clear();
  m_frameIndices.clear();
  m_view = ViewFor(top, {static_cast<float>(renderer.width()), static_cast<float>(renderer.height())});
  m_preparing = &root;
  Visit(&root, 1.f, std::nullopt);
  m_preparing = nullptr;
  // What an earlier call made is found again at little cost: the walk starts from the top.
  const auto start = std::chrono::steady_clock::now();
  bool done = true;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const Item& item = m_items[i];
    const int made = renderer.PrepareTriangles(item.texture, &m_frameVertices[static_cast<size_t>(item.firstVertex)],
                                               item.vertexCount, &m_frameIndices[static_cast<size_t>(item.firstIndex)],
                                               item.indexCount);
    // Only an item that needed new copies can stop the loop, and the last item never does, since
    // nothing is left after it. With a budget of 0 and three items that each need a copy, the
    // first call makes one and returns false, the second makes the next and returns false, and the
    // third makes the last and returns true.
    if (made > 0 && i + 1 < m_items.size() &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= budget) {
      done = false;
      break;
    }
  }
  m_items.clear();
  m_renderer = nullptr;
  return done;
}

bool CanvasRenderer::TakesPart(const Component* c) const {
  // Below a root that is switched off, isActiveAndEnabled would be false for every component and
  // nothing would be prepared. Visit still checks activeSelf of the objects below the root.
  return m_preparing ? c->enabled() : c->isActiveAndEnabled();
}

CanvasRenderer::PixelBox CanvasRenderer::PixelBox::Intersect(const PixelBox& b) const {
  // Boxes that do not meet give a reversed box, which empty() recognises: [0, 10) and [20, 30)
  // give x0 = 20 and x1 = 10.
  return {std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
}

CanvasRenderer::PixelBox CanvasRenderer::ClipBox(const std::optional<Rect>& clip) const {
  PixelBox screen{0, 0, m_renderer->width(), m_renderer->height()};
  if (!clip) return screen;
  // Clips are whole pixels already (ClipOf); the renderer widens a fractional one outwards.
  return screen.Intersect({static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
                           static_cast<int>(std::ceil(clip->x + clip->width)),
                           static_cast<int>(std::ceil(clip->y + clip->height))});
}

namespace {
bool Same(float a, float b) { return std::fabs(a - b) < 1e-3f; }
}  // namespace

// Errs towards too small a box, and returns an empty one in any doubt. Too small costs some
// needless drawing; one pixel too many could hide a graphic that shows.
CanvasRenderer::PixelBox CanvasRenderer::CoverOf(const Item& item) const {
  if (item.vertexCount != 4 || item.indexCount != 6) return {};
  static constexpr int kQuadOrder[6] = {0, 1, 2, 2, 3, 0};
  for (int i = 0; i < 6; ++i)
    if (m_frameIndices[static_cast<size_t>(item.firstIndex) + static_cast<size_t>(i)] != kQuadOrder[i]) return {};
  const Vertex* v = &m_frameVertices[static_cast<size_t>(item.firstVertex)];
  // MeshBuilder::AddQuad's corners: bottom-left, top-left, top-right, bottom-right (of the world;
  // the window's y grows downwards).
  for (int i = 1; i < 4; ++i) {
    const Color& a = v[0].color;
    const Color& b = v[i].color;
    if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) return {};
  }
  // One colour for all corners was established above, so a single alpha speaks for the whole quad.
  // Anything below 1 lets what lies under it through.
  if (v[0].color.a < 1.f) return {};
  if (!Same(v[0].position.x, v[1].position.x) || !Same(v[2].position.x, v[3].position.x) ||
      !Same(v[1].position.y, v[2].position.y) || !Same(v[0].position.y, v[3].position.y))
    return {};
  // The window's y grows downwards, so the top edge (v[1]) has the smaller y and the bottom edge
  // (v[0]) the larger.
  const float x0 = v[0].position.x, x1 = v[2].position.x, y0 = v[1].position.y, y1 = v[0].position.y;
  if (!(x1 > x0 && y1 > y0)) return {};  // mirrored or empty
  // The part of the quad that is opaque, in window pixels.
  float ox0 = x0, ox1 = x1, oy0 = y0, oy1 = y1;
  bool insetX0 = false, insetX1 = false, insetY0 = false, insetY1 = false;
  if (const Texture* t = item.texture) {
    if (t->uvOffset.x != 0 || t->uvOffset.y != 0 || t->width() <= 0 || t->height() <= 0) return {};
    const float u0 = v[1].uv.x, u1 = v[2].uv.x, tv0 = v[1].uv.y, tv1 = v[0].uv.y;
    if (!Same(v[0].uv.x, u0) || !Same(v[3].uv.x, u1) || !Same(v[3].uv.y, tv1) || !Same(v[2].uv.y, tv0)) return {};
    // Coordinates outside 0 to 1 would read beyond the picture, where opaqueRect says nothing, and
    // reversed ones would flip the mapping below.
    if (!(u1 > u0 && tv1 > tv0) || u0 < 0 || tv0 < 0 || u1 > 1 || tv1 > 1) return {};
    const float tw = static_cast<float>(t->width()), th = static_cast<float>(t->height());
    const float su0 = u0 * tw, su1 = u1 * tw, sv0 = tv0 * th, sv1 = tv1 * th;
    const Rect o = t->opaqueRect();
    const float px0 = std::max(su0, o.x), px1 = std::min(su1, o.x + o.width);
    const float py0 = std::max(sv0, o.y), py1 = std::min(sv1, o.y + o.height);
    if (!(px1 > px0 && py1 > py0)) return {};
    // Window pixels per texel, used to carry the opaque texels over to the window. A quad from x =
    // 100 to 300 showing all of a 100-texel-wide picture has sx = 2; if texels 10 to 90 are
    // opaque, that part runs from 120 to 280. The margin is ceil(2) + 1 = 3, giving 123 to 277,
    // and the box ends at 276 after the far-edge pixel is taken off.
    const float sx = (x1 - x0) / (su1 - su0), sy = (y1 - y0) / (sv1 - sv0);
    ox0 = x0 + (px0 - su0) * sx;
    ox1 = x0 + (px1 - su0) * sx;
    oy0 = y0 + (py0 - sv0) * sy;
    oy1 = y0 + (py1 - sv0) * sy;
    // Where the opaque part ends inside the picture, filtering mixes in the pixels beyond it.
    insetX0 = px0 > su0 + 1e-3f;
    insetX1 = px1 < su1 - 1e-3f;
    insetY0 = py0 > sv0 + 1e-3f;
    insetY1 = py1 < sv1 - 1e-3f;
    const float mx = std::ceil(sx) + 1, my = std::ceil(sy) + 1;
    if (insetX0) ox0 += mx;
    if (insetX1) ox1 -= mx;
    if (insetY0) oy0 += my;
    if (insetY1) oy1 -= my;
  }
  // Pixels whose centres the quad covers, less one at the far edges for the renderer's rounding
  // of fractional rectangles; a quad reaching past the near edge of the target covers it through.
  PixelBox box{static_cast<int>(std::ceil(ox0)), static_cast<int>(std::ceil(oy0)),
               static_cast<int>(std::floor(ox1)) - 1, static_cast<int>(std::floor(oy1)) - 1};
  // Without this a full-width background could never count as covering the target: on one 800
  // wide, a quad from -10 to 800 would end at 799. An opaque part that was inset keeps the
  // stricter edge.
  if (!insetX0 && ox0 <= 0 && ox1 >= static_cast<float>(m_renderer->width()))
    box.x1 = static_cast<int>(std::floor(ox1));
  if (!insetY0 && oy0 <= 0 && oy1 >= static_cast<float>(m_renderer->height()))
    box.y1 = static_cast<int>(std::floor(oy1));
  return box.Intersect(ClipBox(item.clip));
}

bool CanvasRenderer::HideCovered() {
  m_covers.clear();
  const PixelBox screen{0, 0, m_renderer->width(), m_renderer->height()};
  bool whole = false;
  // From the top down: each item is checked against the opaque ones drawn after it.
  for (size_t k = m_items.size(); k-- > 0;) {
    Item& item = m_items[k];
    // An opaque item further up fills the whole target, so everything drawn before it is hidden
    // without further checks.
    if (whole) {
      item.hidden = true;
      continue;
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < item.vertexCount; ++i) {
      const Vector2 p = m_frameVertices[static_cast<size_t>(item.firstVertex) + static_cast<size_t>(i)].position;
      x0 = std::fmin(x0, p.x);
      y0 = std::fmin(y0, p.y);
      x1 = std::fmax(x1, p.x);
      y1 = std::fmax(y1, p.y);
    }
    // A pixel of margin around it: the renderer's rounding may touch one more.
    const PixelBox reach = PixelBox{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                                    static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1}
                               .Intersect(ClipBox(item.clip));
    bool under = reach.empty();
    // One cover must contain the whole reach. Two covers that only hide the item together are not
    // recognised, so it is drawn, which costs time but not correctness.
    for (const PixelBox& c : m_covers) under = under || c.Contains(reach);
    if (under) {
      item.hidden = true;
      continue;
    }
    // Only items that stay visible get here. A hidden one needs no cover of its own, since the
    // cover that hides it already reaches at least as far.
    const PixelBox cover = CoverOf(item);
    if (cover.empty()) continue;
    if (cover.Contains(screen)) whole = true;
    // A handful of the largest covers catch what matters (panels, backgrounds); more would make
    // every item's check cost more than the pixels it saves.
    constexpr size_t kMaxCovers = 8;
    const auto area = [](const PixelBox& b) { return static_cast<long>(b.x1 - b.x0) * (b.y1 - b.y0); };
    if (m_covers.size() < kMaxCovers) {
      m_covers.push_back(cover);
    } else {
      auto smallest = std::min_element(m_covers.begin(), m_covers.end(),
                                       [&](const PixelBox& a, const PixelBox& b) { return area(a) < area(b); });
      // Forgetting a cover only means that fewer items are left out. A cover of the whole target
      // has already been noted in `whole`, so it does not depend on this list.
      if (area(*smallest) < area(cover)) *smallest = cover;
    }
  }
  return whole;
}

void CanvasRenderer::Emit() {
  for (const Item& item : m_items) {
    // Skipped before the batch check, so a hidden item does not split a batch: two neighbours with
    // the same texture and clip still go out in one call.
    if (item.hidden) {
      ++m_hidden;
      continue;
    }
    if (!m_vertices.empty() && (item.texture != m_batchTexture || item.clip != m_batchClip)) Flush();
    m_batchTexture = item.texture;
    m_batchClip = item.clip;
    // Item indices count from the item's own first vertex and are shifted to its place in the
    // batch. For a second quad base is 4, so 0, 1, 2, 2, 3, 0 becomes 4, 5, 6, 6, 7, 4.
    const int base = static_cast<int>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), m_frameVertices.begin() + item.firstVertex,
                      m_frameVertices.begin() + item.firstVertex + item.vertexCount);
    for (int i = 0; i < item.indexCount; ++i)
      m_indices.push_back(base + m_frameIndices[static_cast<size_t>(item.firstIndex) + static_cast<size_t>(i)]);
    ++m_graphics;
  }
}

// The first clipping component on the object decides; without one the parent's clip is passed on
// unchanged, and an empty optional means no clip.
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
    // Clips that do not overlap would give a negative size, which is raised to 0 so that Visit
    // drops the children. A parent from 0 to 100 and a child from 120 to 150 give a width of
    // max(0, 100 - 120) = 0.
    return Rect{x0, y0, std::fmax(0.f, x1 - x0), std::fmax(0.f, y1 - y0)};
  }
  return parent;
}

// An object's own graphics are added before its children and the children in order, so list order
// is drawing order. Alpha is passed by value, so a group changes it for its own subtree and not
// for siblings.
void CanvasRenderer::Visit(const SceneObject* o, float alpha, const std::optional<Rect>& clip) {
  if ((!o->activeSelf() && o != m_preparing) || o->IsDestroyPending()) return;
  // The components are read once for groups and masks before any graphic is added, so a
  // CanvasGroup listed after a graphic still applies to it. With an incoming alpha of 0.5, a group
  // of 0.5 gives 0.25, or 0.5 if it ignores its parents.
  bool showOwn = true;
  for (const auto& c : o->components()) {
    const Component* comp = c.get();
    if (auto* g = dynamic_cast<const CanvasGroup*>(comp); g && TakesPart(g))
      alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    if (auto* m = dynamic_cast<const ClipperBase*>(comp); m && m->IsClipping() && !m->ShowsOwnGraphic())
      showOwn = false;
  }
  if (showOwn)
    for (const auto& c : o->components())
      if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && TakesPart(g) && !(m_preparing && g->drawsOwnTexture()))
        DrawGraphic(g, alpha, clip);
  if (o->childCount() == 0) return;
  // Computed after the object's own graphics, which keep the clip they inherited; the object's own
  // clipper limits only its children.
  const std::optional<Rect> childClip = ClipOf(o, clip);
  if (childClip && (childClip->width <= 0 || childClip->height <= 0)) return;  // clipped away entirely
  for (const auto& ch : o->children()) Visit(ch.get(), alpha, childClip);
}

void CanvasRenderer::DrawGraphic(const Graphic* g, float alpha, const std::optional<Rect>& clip) {
  // Tested here and not in Visit, because a group further down that ignores its parents can bring
  // its subtree back from an alpha of 0.
  if (alpha <= 0) return;
  m_mesh.Clear();
  g->PopulateMesh(m_mesh);  // may refresh the graphic's texture, so the texture is read after
  for (const auto& c : g->gameObject()->components())
    if (auto* m = dynamic_cast<const IMeshModifier*>(c.get()); m && TakesPart(c.get())) m->ModifyMesh(m_mesh);
  if (m_mesh.vertices.empty() || m_mesh.indices.empty()) return;
  const Texture* tex = g->mainTexture();
  bool anyVisible = false;
  // One visible corner is enough to keep the graphic, as a gradient may fade from it. Only a
  // wholly transparent mesh is dropped.
  for (const Vertex& v : m_mesh.vertices) anyVisible |= v.color.a * alpha > 0;
  if (!anyVisible) return;
  Item item{tex,
            clip,
            static_cast<int>(m_frameVertices.size()),
            static_cast<int>(m_mesh.vertices.size()),
            static_cast<int>(m_frameIndices.size()),
            static_cast<int>(m_mesh.indices.size()),
            false,
            tex ? tex->id() : 0,
            tex ? tex->version() : 0,
            tex ? tex->uvOffset : Vector2{}};
  // Copies each vertex, then applies position and alpha, so later stages work in window pixels
  // with final colours. The item above recorded its start offsets first; they would be wrong if
  // taken after this loop.
  for (Vertex v : m_mesh.vertices) {
    v.position = m_view.WorldToWindow(Vector3{v.position.x, v.position.y, 0});
    v.color.a *= alpha;
    m_frameVertices.push_back(v);
  }
  m_frameIndices.insert(m_frameIndices.end(), m_mesh.indices.begin(), m_mesh.indices.end());
  m_items.push_back(item);
}

void CanvasRenderer::Flush() {
  if (m_vertices.empty() || !m_renderer) return;
  // The clip is set only when it differs from the renderer's, including going back to none, so
  // batches sharing a clip cause no extra state changes.
  if (m_renderer->clip() != m_batchClip) m_renderer->SetClip(m_batchClip);
  m_renderer->DrawTriangles(m_batchTexture, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                            static_cast<int>(m_indices.size()));
  ++m_drawCalls;
  m_vertices.clear();
  m_indices.clear();
}

}  // namespace engine
