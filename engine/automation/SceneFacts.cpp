#include "engine/automation/SceneFacts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

namespace engine::SceneFacts {
namespace {

float Round1(float v) { return std::round(v * 10.f) / 10.f; }
// In double, so that 0.4 reads as 0.4 in the file, not as the float nearest to it.
double Round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// A picture as the canvas renderer would draw it, for tools that redraw the screen from the dump
// (the grid's previews): the file, the colour with the groups' alpha, whether it is drawn at all,
// and its quads in window pixels with texture coordinates, so that flips, rotations, kept aspect
// and fills need no second guess. Texts are left out: they are words, not pictures.
void DescribePicture(const SceneObject* o, Vector2 screen, nlohmann::json& j) {
  const Graphic* g = o->GetComponent<Image>();
  if (!g) g = o->GetComponent<RawImage>();
  if (!g) return;
  const Image* img = dynamic_cast<const Image*>(g);
  if (img && img->sprite && !img->sprite->file.empty()) j["picture"] = img->sprite->file;
  const ClipperBase* mask = o->GetComponent<Mask>();
  j["drawn"] = g->isActiveAndEnabled() && (!mask || mask->ShowsOwnGraphic());
  const Color c = g->EffectiveColor();
  j["color"] = {Round3(c.r), Round3(c.g), Round3(c.b), Round3(c.a)};
  MeshBuilder mb;
  g->PopulateMesh(mb);
  const CameraView view = ViewFor(o, screen);
  nlohmann::json quads = nlohmann::json::array();
  for (size_t q = 0; q + 4 <= mb.vertices.size(); q += 4) {
    nlohmann::json quad = nlohmann::json::array();
    for (size_t i = q; i < q + 4; ++i) {
      const Vertex& v = mb.vertices[i];
      const Vector2 p = view.WorldToWindow(Vector3{v.position.x, v.position.y, 0});
      quad.push_back({Round1(p.x), Round1(p.y), Round3(v.uv.x), Round3(v.uv.y)});
    }
    quads.push_back(std::move(quad));
  }
  j["quads"] = std::move(quads);
}

nlohmann::json Describe(const SceneObject* o, Vector2 screen) {
  nlohmann::json j;
  j["name"] = o->name();
  j["active"] = o->activeSelf();
  j["activeInHierarchy"] = o->activeInHierarchy();
  const Rect r = ScreenRect(o, screen);
  j["rect"] = {Round1(r.x), Round1(r.y), Round1(r.width), Round1(r.height)};
  nlohmann::json comps = nlohmann::json::array();
  for (auto& c : o->components()) comps.push_back(c->TypeName());
  j["components"] = std::move(comps);
  if (const Text* t = o->GetComponent<Text>()) j["text"] = t->text;
  if (auto s = SpriteOf(o)) j["sprite"] = *s;
  DescribePicture(o, screen, j);
  nlohmann::json kids = nlohmann::json::array();
  for (auto& ch : o->children()) kids.push_back(Describe(ch.get(), screen));
  j["children"] = std::move(kids);
  return j;
}

}  // namespace

Rect ScreenRect(const SceneObject* obj, Vector2 screen) {
  if (!obj) return {};
  const CameraView view = ViewFor(obj, screen);
  auto WorldToWindow = [&view](Vector3 w, Vector2) { return view.WorldToWindow(w); };
  if (const RectTransform* rt = obj->rectTransform()) {
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Inverted infinities let the first corner set all the bounds. Every corner is looked at
    // because a rotated or flipped rectangle has no fixed minimum corner: (10,40), (10,20),
    // (50,20), (50,40) give x 10, y 20, width 40, height 20.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vector3& c : corners) {
      const Vector2 p = WorldToWindow(c, screen);
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  const Vector2 p = WorldToWindow(obj->transform()->position(), screen);
  return {p.x, p.y, 0, 0};
}

std::optional<std::string> TextOf(const SceneObject* obj) {
  if (!obj) return std::nullopt;
  if (const Text* t = obj->GetComponent<Text>()) return t->text;
  // A button's label: the first text below it that is showing.
  std::function<const Text*(const SceneObject*)> find = [&](const SceneObject* o) -> const Text* {
    for (auto& ch : o->children()) {
      // Skips the child's whole branch. The active state of obj itself is not looked at.
      if (!ch->activeSelf()) continue;
      // Depth first: a child's own Text comes before its descendants', and those before the next
      // sibling's.
      if (const Text* t = ch->GetComponent<Text>()) return t;
      if (const Text* t = find(ch.get())) return t;
    }
    return nullptr;
  };
  if (const Text* t = find(obj)) return t->text;
  return std::nullopt;
}

std::optional<std::string> SpriteOf(const SceneObject* obj) {
  const Image* img = obj ? obj->GetComponent<Image>() : nullptr;
  // An Image without a sprite gives the same answer as no Image.
  if (!img || !img->sprite) return std::nullopt;
  return img->sprite->name;
}

std::string DumpJson(Vector2 screen) {
  nlohmann::json j;
  Runtime& rt = Runtime::Current();
  j["screen"] = {static_cast<int>(screen.x), static_cast<int>(screen.y)};
  j["frame"] = rt.clock().frameCount;
  j["time"] = rt.clock().time;
  nlohmann::json roots = nlohmann::json::array();
  for (auto& r : rt.roots()) roots.push_back(Describe(r.get(), screen));
  j["roots"] = std::move(roots);
  return j.dump(1);
}

}  // namespace engine::SceneFacts
