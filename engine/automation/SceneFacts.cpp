#include "engine/automation/SceneFacts.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine::SceneFacts {
namespace {

// The default view of the canvas camera: centred on world (0, 0), 10 world units high.
Vector2 WorldToWindow(Vector3 w, Vector2 screen) {
  const float ppu = screen.y / 10.f;
  return {screen.x / 2 + w.x * ppu, screen.y / 2 - w.y * ppu};
}

float Round1(float v) { return std::round(v * 10.f) / 10.f; }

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
  if (auto t = TextOf(o); t && o->components().size() > 0) j["text"] = *t;
  if (auto s = SpriteOf(o)) j["sprite"] = *s;
  nlohmann::json kids = nlohmann::json::array();
  for (auto& ch : o->children()) kids.push_back(Describe(ch.get(), screen));
  j["children"] = std::move(kids);
  return j;
}

}  // namespace

Rect ScreenRect(const SceneObject* obj, Vector2 screen) {
  if (!obj) return {};
  if (const RectTransform* rt = obj->rectTransform()) {
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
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

std::optional<std::string> TextOf(const SceneObject*) { return std::nullopt; }

std::optional<std::string> SpriteOf(const SceneObject*) { return std::nullopt; }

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
