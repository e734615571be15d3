#include "tests/game/check/SceneCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Texture.h"
#include "engine/automation/SceneFacts.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace scenecheck {
namespace {

using engine::SceneObject;
using engine::Vector2;

// Below this alpha a graphic is a fade's last frames, not something to read.
constexpr float kVisibleAlpha = 0.05f;
// Ink is a text texture's pixels above this alpha: the anti-aliased fringe does not count.
constexpr uint8_t kInkAlpha = 40;

Box FromRect(const engine::Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }
Box ScreenBox(Vector2 s) { return {0, 0, s.x, s.y}; }

const SceneObject* RootOf(const SceneObject* o) {
  while (o && o->parent()) o = o->parent();
  return o;
}

bool Within(const SceneObject* o, const SceneObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

bool IsTapHandler(const engine::Component* c) {
  return dynamic_cast<const engine::IPointerClickHandler*>(c) || dynamic_cast<const engine::IPointerDownHandler*>(c) ||
         dynamic_cast<const engine::IPointerUpHandler*>(c) || dynamic_cast<const engine::IBeginDragHandler*>(c) ||
         dynamic_cast<const engine::Selectable*>(c);
}

bool HasTapHandler(const SceneObject* o) {
  for (const auto& c : o->components())
    if (c->isActiveAndEnabled() && IsTapHandler(c.get())) return true;
  return false;
}

// Where a press at a hit goes: the first object from it up through its ancestors that handles it.
const SceneObject* TapHandlerOf(const SceneObject* o) {
  for (; o; o = o->parent())
    if (HasTapHandler(o)) return o;
  return nullptr;
}

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// The window box of a texture-space rectangle [u0, u1] × [v0, v1] of a graphic's quad, through the
// mesh the graphic draws with (so preserveAspect, fills, pivots, scale and rotation are the
// renderer's). Empty when the rectangle falls outside what the quad shows.
Box MapThroughMesh(const engine::Graphic& g, float u0, float v0, float u1, float v1, Vector2 screen) {
  engine::MeshBuilder mb;
  g.PopulateMesh(mb);
  if (mb.vertices.size() < 4) return {};
  // AddQuad's corners: bottom-left, top-left, top-right, bottom-right; uv (u0, v0) at top-left.
  const engine::Vertex& bl = mb.vertices[0];
  const engine::Vertex& tl = mb.vertices[1];
  const engine::Vertex& tr = mb.vertices[2];
  const float du = tr.uv.x - tl.uv.x, dv = bl.uv.y - tl.uv.y;
  if (du == 0 || dv == 0) return {};
  auto param = [](float v, float a, float d) { return std::clamp((v - a) / d, 0.f, 1.f); };
  const float s0 = param(u0, tl.uv.x, du), s1 = param(u1, tl.uv.x, du);
  const float t0 = param(v0, tl.uv.y, dv), t1 = param(v1, tl.uv.y, dv);
  if (s0 == s1 || t0 == t1) return {};
  const engine::CameraView view = engine::ViewFor(g.gameObject(), screen);
  Box out{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (float s : {s0, s1})
    for (float t : {t0, t1}) {
      const Vector2 world{tl.position.x + s * (tr.position.x - tl.position.x) + t * (bl.position.x - tl.position.x),
                          tl.position.y + s * (tr.position.y - tl.position.y) + t * (bl.position.y - tl.position.y)};
      const Vector2 w = view.WorldToWindow({world.x, world.y, 0});
      out.x0 = std::min(out.x0, w.x), out.x1 = std::max(out.x1, w.x);
      out.y0 = std::min(out.y0, w.y), out.y1 = std::max(out.y1, w.y);
    }
  return out;
}

// The pixels of a text texture that carry ink, in texture pixels; empty when there are none.
Box TextureInk(const engine::Texture& tex) {
  int x0 = tex.width(), y0 = tex.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < tex.height(); ++y)
    for (int x = 0; x < tex.width(); ++x)
      if (tex.GetPixel(x, y).a * 255.f > kInkAlpha) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  return {float(x0), float(y0), float(x1 + 1), float(y1 + 1)};
}

// What the clipping rectangles above an object leave of a box.
Box Clipped(const SceneObject* o, Box b, Vector2 screen) {
  for (const SceneObject* p = o->parent(); p && !b.empty(); p = p->parent())
    for (const auto& c : p->components())
      if (auto* clip = dynamic_cast<const engine::ClipperBase*>(c.get()); clip && clip->IsClipping())
        b = b.Intersect(FromRect(engine::SceneFacts::ScreenRect(p, screen)));
  return b;
}

void Walk(const SceneObject* o, std::vector<const SceneObject*>& out) {
  if (!o->activeInHierarchy()) return;
  out.push_back(o);
  for (const auto& c : o->children()) Walk(c.get(), out);
}

struct Target {
  const SceneObject* object;
  const engine::Collider2D* zone = nullptr;  // a drop zone; else a tap target
  Box box;
  int samples = 0;                  // where the object is (reached, or under something)
  int reached = 0;                  // where a press would reach it without the ads
  std::vector<int> reachedUnderAd;  // per ad, of `reached`
  // What lies on top of it, where it is, in the order first met (so that lines come out the same
  // from run to run).
  std::vector<std::pair<const SceneObject*, int>> on;
  void Over(const SceneObject* o) {
    for (auto& [other, n] : on)
      if (other == o) {
        ++n;
        return;
      }
    on.emplace_back(o, 1);
  }
};

float Percent(int part, int whole) { return whole > 0 ? 100.f * float(part) / float(whole) : 0; }

}  // namespace

std::string PathOf(const SceneObject* o) {
  std::string p;
  for (; o; o = o->parent()) p = p.empty() ? o->name() : o->name() + "/" + p;
  return p;
}

Box Box::Intersect(const Box& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

const char* KindName(FaultKind k) {
  switch (k) {
    case FaultKind::UnderAd: return "under an ad";
    case FaultKind::LabelsOverlap: return "labels overlap";
    case FaultKind::OffScreen: return "off the screen";
    case FaultKind::ShownTwice: return "shown twice";
    case FaultKind::HudOverScene: return "under the HUD";
    case FaultKind::HudCovered: return "HUD control covered";
    case FaultKind::WordsCut: return "words cut by their box";
  }
  return "?";
}

std::string Describe(const Fault& f, const std::string& where) {
  char pct[32];
  std::snprintf(pct, sizeof pct, "%.0f%%", f.percent);
  char at[64];
  std::snprintf(at, sizeof at, " at %.0f,%.0f %.0f×%.0f", f.at.x0, f.at.y0, f.at.w(), f.at.h());
  std::string s = where + ": " + f.path + ": " + KindName(f.kind) + " " + pct + " (" + f.what + at;
  if (!f.other.empty()) s += "; " + f.other;
  return s + ")";
}

// --- the check -----------------------------------------------------------------------------------

// An upright picture drawn without transparency of its own (a CanvasGroup fade makes it see-through):
// where it is on the window and which texture pixels show there.
struct Cover {
  size_t order;  // in drawing order
  Box box, clip;
  const engine::Texture* texture;  // nullptr: a plain colour rectangle
  float u0, v0, u1, v1;

  bool OpaqueAt(Vector2 p) const {
    if (!box.Contains(p) || !clip.Contains(p)) return false;
    if (!texture) return true;
    const float u = u0 + (p.x - box.x0) / box.w() * (u1 - u0), v = v0 + (p.y - box.y0) / box.h() * (v1 - v0);
    const int x = std::clamp(int(u * float(texture->width())), 0, texture->width() - 1);
    const int y = std::clamp(int(v * float(texture->height())), 0, texture->height() - 1);
    return texture->GetPixel(x, y).a >= 0.99f;
  }
};

std::optional<Cover> CoverOf(const engine::Image& img, size_t order, Vector2 screen) {
  if (img.EffectiveColor().a < 0.999f) return std::nullopt;
  const engine::Texture* tex = img.sprite ? img.sprite->texture.get() : nullptr;
  if (img.sprite && (!tex || tex->width() <= 0 || tex->height() <= 0 || tex->transparent())) return std::nullopt;
  engine::MeshBuilder mb;
  img.PopulateMesh(mb);
  if (mb.vertices.size() != 4) return std::nullopt;
  const engine::Vertex& bl = mb.vertices[0];
  const engine::Vertex& tl = mb.vertices[1];
  const engine::Vertex& tr = mb.vertices[2];
  if (tl.position.x != bl.position.x || tl.position.y != tr.position.y) return std::nullopt;  // turned
  const engine::CameraView view = engine::ViewFor(img.gameObject(), screen);
  const Vector2 a = view.WorldToWindow({tl.position.x, tl.position.y, 0});
  const Vector2 b = view.WorldToWindow({tr.position.x, bl.position.y, 0});
  // Mirrored pictures (negative scale) swap the corners; the uv range swaps with them.
  Cover c{order,
          {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)},
          {},
          tex,
          a.x <= b.x ? tl.uv.x : tr.uv.x,
          a.y <= b.y ? tl.uv.y : bl.uv.y,
          a.x <= b.x ? tr.uv.x : tl.uv.x,
          a.y <= b.y ? bl.uv.y : tl.uv.y};
  if (c.box.empty()) return std::nullopt;
  c.clip = Clipped(img.gameObject(), ScreenBox(screen), screen);
  return c;
}

std::vector<SceneCheck::Label> SceneCheck::Labels(const Scene& scene) const {
  std::vector<Label> out;
  if (!scene.scope) return out;
  std::vector<const SceneObject*> objects;
  Walk(scene.scope, objects);
  // Words that opaque pictures drawn later hide are not on show (a remote inside a closed box):
  // the drawing order of each label and cover tells which is on top.
  std::vector<size_t> labelOrder;
  std::vector<Cover> covers;
  for (size_t index = 0; index < objects.size(); ++index) {
    const SceneObject* o = objects[index];
    if (const auto* img = o->GetComponent<engine::Image>(); img && img->isActiveAndEnabled())
      if (auto c = CoverOf(*img, index, scene.screen)) covers.push_back(*c);
    if (const auto* t = o->GetComponent<engine::Text>(); t && t->isActiveAndEnabled()) {
      const std::string words = Trimmed(t->text);
      if (words.empty() || t->EffectiveColor().a < kVisibleAlpha) continue;
      const auto& tex = t->UpdateTexture();
      if (!tex || tex->width() <= 0 || tex->height() <= 0) continue;
      const Box px = TextureInk(*tex);
      if (px.empty()) continue;
      const float tw = float(tex->width()), th = float(tex->height());
      const Box ink =
          Clipped(o, MapThroughMesh(*t, px.x0 / tw, px.y0 / th, px.x1 / tw, px.y1 / th, scene.screen), scene.screen);
      if (!ink.empty()) out.push_back({o, words, ink, t->truncated()});
    }
    labelOrder.resize(out.size(), index);
  }
  std::vector<Label> shown;
  for (size_t i = 0; i < out.size(); ++i) {
    // Hidden when at most a tenth of points spread over its ink are left uncovered.
    const Box& ink = out[i].ink;
    int seen = 0, total = 0;
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 8; ++k) {
        const Vector2 p{ink.x0 + (float(k) + 0.5f) * ink.w() / 8, ink.y0 + (float(j) + 0.5f) * ink.h() / 4};
        ++total;
        bool covered = false;
        for (const Cover& c : covers)
          if (c.order > labelOrder[i] && c.OpaqueAt(p)) {
            covered = true;
            break;
          }
        if (!covered) ++seen;
      }
    if (seen * 10 > total) shown.push_back(out[i]);
  }
  return shown;
}

std::vector<Fault> SceneCheck::Check(const Scene& scene) const {
  std::vector<Fault> faults;
  if (!scene.scope) return faults;
  const Vector2 screen = scene.screen;
  const Box screenBox = ScreenBox(screen);
  // A pixel or two of touching is how fonts and rounding meet, not a fault; more on dense screens.
  const float tolerance = 2 * std::max(1.f, std::min(screen.x, screen.y) / 640.f);

  std::vector<Box> adBoxes;
  std::set<const SceneObject*> adRoots;
  for (const SceneObject* ad : scene.ads) {
    adBoxes.push_back(FromRect(engine::SceneFacts::ScreenRect(ad, screen)).Intersect(screenBox));
    adRoots.insert(RootOf(ad));
  }

  // Tap targets and drop zones.
  std::vector<const SceneObject*> objects;
  Walk(scene.scope, objects);
  std::vector<Target> targets;
  for (const SceneObject* o : objects) {
    if (!o->rectTransform()) continue;
    if (HasTapHandler(o)) {
      const Box b = FromRect(engine::SceneFacts::ScreenRect(o, screen)).Intersect(screenBox);
      if (!b.empty()) targets.push_back({o, nullptr, b, 0, 0, {}, {}});
    }
    if (const auto* z = o->GetComponent<engine::Collider2D>();
        z && z->isActiveAndEnabled() && (z->isTrigger || scene.zoneNames.count(o->name()))) {
      const Box b = FromRect(engine::SceneFacts::ScreenRect(o, screen)).Intersect(screenBox);
      if (!b.empty()) targets.push_back({o, z, b, 0, 0, {}, {}});
    }
  }

  engine::EventSystem& events = engine::EventSystem::Get();
  std::vector<engine::RaycastResult> hits;
  for (Target& t : targets) {
    t.reachedUnderAd.assign(adBoxes.size(), 0);
    // About one sample every 8 pixels, at most 12 × 12: a percent of resolution where it matters.
    const int nx = std::clamp(int(std::ceil(t.box.w() / 8)), 2, 12);
    const int ny = std::clamp(int(std::ceil(t.box.h() / 8)), 2, 12);
    const engine::CameraView view = engine::ViewFor(t.object, screen);
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const Vector2 p{t.box.x0 + (float(i) + 0.5f) * t.box.w() / float(nx),
                        t.box.y0 + (float(j) + 0.5f) * t.box.h() / float(ny)};
        events.RaycastAll({p.x, screen.y - p.y}, hits);
        const SceneObject* top = nullptr;  // the top-most hit outside the ads
        bool present = false;
        for (const auto& h : hits) {
          const SceneObject* go = h.gameObject.get();
          if (!go || adRoots.count(RootOf(go))) continue;
          if (!top) top = go;
          if (t.zone) break;
          if (TapHandlerOf(go) == t.object) {
            present = true;
            break;
          }
        }
        if (t.zone) present = t.zone->OverlapPoint(view.WindowToWorld(p));
        if (!present) continue;
        ++t.samples;
        const SceneObject* handler = top ? TapHandlerOf(top) : nullptr;
        const bool reached = t.zone ? true : handler == t.object;
        if (reached) {
          ++t.reached;
          for (size_t a = 0; a < adBoxes.size(); ++a)
            if (adBoxes[a].Contains(p)) ++t.reachedUnderAd[a];
        } else if (top && !Within(top, t.object)) {
          t.Over(handler ? handler : top);
        }
        // A drop zone lies under the scene's own pictures; only the HUD on top of it is a fault.
        if (t.zone && top && scene.hud && Within(top, scene.hud)) t.Over(handler ? handler : top);
      }
  }

  for (const Target& t : targets) {
    const std::string what = t.zone ? "drop zone" : "tap target";
    for (size_t a = 0; a < adBoxes.size(); ++a) {
      const float pct = Percent(t.reachedUnderAd[a], t.reached);
      if (pct > kMaxHiddenPercent)
        faults.push_back({FaultKind::UnderAd, PathOf(t.object), "under " + scene.ads[a]->name(), pct, what, t.box});
    }
    if (!scene.hud) continue;
    const bool inHud = Within(t.object, scene.hud);
    for (const auto& [other, n] : t.on) {
      const float pct = Percent(n, t.samples);
      if (pct <= kMaxHiddenPercent) continue;
      const bool otherInHud = Within(other, scene.hud);
      if (!inHud && otherInHud)
        faults.push_back({FaultKind::HudOverScene, PathOf(t.object), "under " + PathOf(other), pct, what, t.box});
      else if (inHud && !otherInHud && !t.zone)
        faults.push_back(
            {FaultKind::HudCovered, PathOf(t.object), "covered by " + PathOf(other), pct, "HUD control", t.box});
    }
  }

  // Labels.
  const std::vector<Label> labels = Labels(scene);
  auto quoted = [](const Label& l) { return "label \"" + l.text + "\""; };
  for (const Label& l : labels) {
    const float area = l.ink.area();
    for (size_t a = 0; a < adBoxes.size(); ++a) {
      const float pct = 100.f * l.ink.Intersect(adBoxes[a]).area() / area;
      if (pct > kMaxHiddenPercent)
        faults.push_back(
            {FaultKind::UnderAd, PathOf(l.object), "under " + scene.ads[a]->name(), pct, quoted(l), l.ink});
    }
    if (l.cut) faults.push_back({FaultKind::WordsCut, PathOf(l.object), "", 100, quoted(l), l.ink});
    // Words wholly off the screen are not on show (parked for an animation, or a pan stop away).
    const Box on = l.ink.Intersect(screenBox);
    if (!on.empty() && (on.x0 - l.ink.x0 > tolerance || l.ink.x1 - on.x1 > tolerance || on.y0 - l.ink.y0 > tolerance ||
                        l.ink.y1 - on.y1 > tolerance))
      faults.push_back(
          {FaultKind::OffScreen, PathOf(l.object), "", 100.f * (area - on.area()) / area, quoted(l), l.ink});
  }
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = i + 1; j < labels.size(); ++j) {
      const Box both = labels[i].ink.Intersect(labels[j].ink);
      // The same words drawn twice in one place (an icon over its own shadow copy) read as one.
      const float larger = std::max(labels[i].ink.area(), labels[j].ink.area());
      if (labels[i].text == labels[j].text && both.area() > 0.8f * larger) continue;
      if (both.w() > tolerance && both.h() > tolerance) {
        const float smaller = std::min(labels[i].ink.area(), labels[j].ink.area());
        faults.push_back({FaultKind::LabelsOverlap, PathOf(labels[j].object),
                          "over " + PathOf(labels[i].object) + " \"" + labels[i].text + "\"",
                          100.f * both.area() / smaller, quoted(labels[j]), labels[j].ink});
      }
      if (labels[i].text == labels[j].text && labels[i].text.size() > 1 && labels[i].object != labels[j].object)
        faults.push_back({FaultKind::ShownTwice, PathOf(labels[j].object), "also " + PathOf(labels[i].object), 100,
                          quoted(labels[j]), labels[j].ink});
    }
  return faults;
}

}  // namespace scenecheck
