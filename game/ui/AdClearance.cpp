#include "game/ui/AdClearance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
#include "game/sdk/AdsManager.h"

RR_REGISTER(AdClearance)

void AdClearance::Bind(engine::ClassBinder<AdClearance>& b) {
  b.field("items", &AdClearance::items).field("margin", &AdClearance::margin);
}

namespace {

using engine::Rect;

bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Rect Union(const Rect& a, const Rect& b) {
  if (a.width <= 0 && a.height <= 0) return b;
  const float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
  const float x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
  return {x0, y0, x1 - x0, y1 - y0};
}

// Window-pixel box of `o` and everything below it, shown or not: a button that appears later
// must not make the group jump.
void Measure(const engine::SceneObject* o, const engine::CameraView& view, Rect& box) {
  if (const engine::RectTransform* rt = o->rectTransform()) {
    // A stretched child (a full-screen shade) is backdrop, not content.
    if (rt->anchorMin == rt->anchorMax) {
      engine::Vector3 corners[4];
      rt->GetWorldCorners(corners);
      float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
      for (const engine::Vector3& c : corners) {
        const engine::Vector2 p = view.WorldToWindow(c);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
      box = Union(box, {x0, y0, x1 - x0, y1 - y0});
    }
  }
  for (const auto& c : o->children()) Measure(c.get(), view, box);
}

}  // namespace

Rect AdClearance::Place(Rect box, engine::Vector2 screen, const Rect* slots, int count, float m) {
  bool hit = false;
  for (int i = 0; i < count; ++i) hit = hit || Overlaps(box, slots[i]);
  if (!hit || box.width <= 0 || box.height <= 0) return box;

  Rect best = box;
  float bestScale = -1, bestMove = INFINITY;
  for (int i = 0; i < count; ++i) {
    if (!Overlaps(box, slots[i])) continue;
    const Rect& s = slots[i];
    // The four bands beside the slot, each the full screen across the other axis.
    const Rect bands[4] = {{m, m, s.xMin() - 2 * m, screen.y - 2 * m},
                           {s.xMax() + m, m, screen.x - s.xMax() - 2 * m, screen.y - 2 * m},
                           {m, m, screen.x - 2 * m, s.yMin() - 2 * m},
                           {m, s.yMax() + m, screen.x - 2 * m, screen.y - s.yMax() - 2 * m}};
    for (const Rect& band : bands) {
      if (band.width <= 0 || band.height <= 0) continue;
      const float scale = std::min({1.f, band.width / box.width, band.height / box.height});
      const float w = box.width * scale, h = box.height * scale;
      // As near to where the popup was drawn as the band allows.
      const engine::Vector2 c = box.center();
      const float x = std::clamp(c.x - w / 2, band.xMin(), band.xMax() - w);
      const float y = std::clamp(c.y - h / 2, band.yMin(), band.yMax() - h);
      const Rect placed{x, y, w, h};
      bool clear = true;
      for (int j = 0; j < count; ++j) clear = clear && !Overlaps(placed, slots[j]);
      if (!clear) continue;
      const float move = std::hypot(placed.center().x - c.x, placed.center().y - c.y);
      if (scale > bestScale + 1e-4f || (std::fabs(scale - bestScale) <= 1e-4f && move < bestMove)) {
        best = placed, bestScale = scale, bestMove = move;
      }
    }
  }
  return best;
}

void AdClearance::Restore() {
  // Undo last frame's move where nobody else has touched the item since; what another script has
  // set in the meantime becomes the authored layout.
  for (size_t i = 0; i < m_applied.size(); ++i) {
    Applied& a = m_applied[i];
    engine::SceneObject* o = i < items.size() ? items[i].get() : (items.empty() ? gameObject() : nullptr);
    engine::RectTransform* rt = o ? o->rectTransform() : nullptr;
    if (!rt || !a.valid) continue;
    if (rt->anchoredPosition == a.pos && rt->localScale() == a.scale) {
      rt->anchoredPosition = a.authoredPos;
      rt->setLocalScale(a.authoredScale);
    }
    a.valid = false;
  }
}

void AdClearance::OnDisable() { Restore(); }

void AdClearance::LateUpdate() {
  const AdsManager::Slots slots = AdsManager::Instance().SlotsOnScreen();
  Apply(slots.rect, slots.count);
}

void AdClearance::LayOutForLevel(engine::SceneObject& root) {
  std::vector<AdClearance*> all;
  root.GetComponentsInChildren<AdClearance>(all, true);
  const AdsManager::Slots slots = AdsManager::Instance().SlotsInLevel();
  for (AdClearance* c : all) c->Apply(slots.rect, slots.count);
}

void AdClearance::Apply(const Rect* slotRects, int count) {
  const size_t n = items.empty() ? 1 : items.size();
  if (m_applied.size() != n) m_applied.assign(n, Applied{});
  Restore();

  if (count == 0) return;
  const engine::Vector2 screen = engine::ScreenPixelSize();
  const engine::CameraView view = engine::ViewFor(gameObject(), screen);

  auto item = [&](size_t i) -> engine::SceneObject* { return items.empty() ? gameObject() : items[i].get(); };
  Rect box{};
  for (size_t i = 0; i < n; ++i)
    if (engine::SceneObject* o = item(i)) Measure(o, view, box);
  // Canvas units to window pixels, read off the canvas itself so any scaler mode agrees.
  const engine::SceneObject* parent = gameObject();
  const engine::RectTransform* prt = parent->rectTransform();
  float pxPerUnit = 1;
  if (prt && prt->rect().width > 0) {
    engine::Vector3 corners[4];
    prt->GetWorldCorners(corners);
    pxPerUnit = std::fabs(view.WorldToWindow(corners[2]).x - view.WorldToWindow(corners[0]).x) / prt->rect().width;
  }
  const Rect placed = Place(box, screen, slotRects, count, margin * pxPerUnit);
  if (placed == box) return;

  const float scale = placed.width / box.width;
  for (size_t i = 0; i < n; ++i) {
    engine::SceneObject* o = item(i);
    engine::RectTransform* rt = o ? o->rectTransform() : nullptr;
    if (!rt) continue;
    // The item's pivot keeps its place within the group as the group moves and shrinks.
    const engine::Vector2 pivot = view.WorldToWindow(rt->position());
    const engine::Vector2 to{placed.xMin() + (pivot.x - box.xMin()) * scale,
                             placed.yMin() + (pivot.y - box.yMin()) * scale};
    const engine::SceneObject* up = o->parent();
    const engine::Vector3 ls = up && up->transform() ? up->transform()->lossyScale() : engine::Vector3{1, 1, 1};
    const engine::Vector3 ps = parent->transform()->lossyScale();
    // Window pixels to the item's parent's units: the group root's ratio, corrected for any scale
    // between the root and the item's parent.
    const float k = pxPerUnit * (ps.x != 0 ? ls.x / ps.x : 1);
    Applied& a = m_applied[i];
    a.authoredPos = rt->anchoredPosition;
    a.authoredScale = rt->localScale();
    rt->anchoredPosition = a.authoredPos + engine::Vector2{(to.x - pivot.x) / k, -(to.y - pivot.y) / k};
    rt->setLocalScale(a.authoredScale * scale);
    a.pos = rt->anchoredPosition;
    a.scale = rt->localScale();
    a.valid = true;
  }
}
