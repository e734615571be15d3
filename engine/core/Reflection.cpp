/*
 * Turns template JSON into typed component fields, keeps the registry of component types, and
 * clones object trees with the help of both. Readers check a value before storing it and report
 * bad input through the LoadContext instead of throwing, so loading can go on. The registry holds
 * one TypeInfo per type name, whose field and method tables drive reading, calls by name and
 * cloning. Cloning runs in three steps that must keep their order: build all objects and
 * components, copy the fields with references remapped, then attach the result to the scene.
 */
#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

// --- field readers ---------------------------------------------------------------------------

namespace {
// Shared by the numeric FieldTraits. Booleans are accepted as 0 or 1; on any refusal f keeps the
// value it had, so a component's default survives a bad entry.
template <class N>
void ReadNumber(N& f, const Json& j, LoadContext& ctx) {
  if (j.is_boolean()) {
    f = static_cast<N>(j.get<bool>());
    return;
  }
  if (!j.is_number()) return ctx.Problem("expected a number");
  if constexpr (std::is_floating_point_v<N>) {
    std::optional<N> v;
    if constexpr (std::is_same_v<N, float>) v = JsonFloat(j);
    else v = JsonDouble(j);
    if (!v)
      return ctx.Problem("expected a finite number that fits a " +
                         std::string(std::is_same_v<N, float> ? "float" : "double") + ", got " + j.dump());
    f = *v;
  } else {
    // The range comes from the field's own type: 0 to 4294967295 for a 32-bit unsigned. The upper
    // bound is capped at the int64 maximum because a larger unsigned limit would turn negative in
    // the cast.
    const auto lo = static_cast<int64_t>(std::numeric_limits<N>::min());
    const auto hi =
        static_cast<int64_t>(std::min<uint64_t>(std::numeric_limits<N>::max(), std::numeric_limits<int64_t>::max()));
    const std::optional<int64_t> v = JsonWhole(j, lo, hi);
    if (!v)
      return ctx.Problem("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                         j.dump());
    f = static_cast<N>(*v);
  }
}

// A member of an [x, y, …] array or {"x": …} object; `ok` turns false on a number that is not a
// finite float (the member then keeps `def`).
float At(const Json& j, const char* key, size_t index, float def, bool& ok) {
  const Json* m = nullptr;
  if (j.is_object()) {
    auto it = j.find(key);
    if (it != j.end()) m = &*it;
  } else if (j.is_array() && index < j.size()) {
    m = &j[index];
  }
  // A missing or non-numeric member falls back to def without clearing ok, so it is not reported.
  // Reading [5] into a Vector2 holding (1, 2) gives (5, 2).
  if (!m || !m->is_number()) return def;
  if (auto v = JsonFloat(*m)) return *v;
  ok = false;
  return def;
}

void NotFinite(LoadContext& ctx, const Json& j) {
  ctx.Problem("expected finite numbers that fit a float, got " + j.dump());
}
}  // namespace

std::optional<double> JsonDouble(const Json& j) {
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
  }
  // The unsigned test must precede the integer one: the JSON library also reports unsigned values
  // as integers, and reading one above the int64 maximum as int64 would change its value.
  if (j.is_number_unsigned()) return static_cast<double>(j.get<uint64_t>());
  if (j.is_number_integer()) return static_cast<double>(j.get<int64_t>());
  return std::nullopt;
}

// The magnitude is checked while still a double, so 1e39 is refused before the narrowing cast.
// Values that are not numbers come back empty from JsonDouble and are refused too.
std::optional<float> JsonFloat(const Json& j) {
  const std::optional<double> d = JsonDouble(j);
  if (!d || std::fabs(*d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(*d);
}

std::optional<int64_t> JsonWhole(const Json& j, int64_t lo, int64_t hi) {
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    // A negative hi is ruled out first, since cast to unsigned it would become a huge bound that
    // accepts nearly everything.
    if (hi < 0 || u > static_cast<uint64_t>(hi)) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    if (v < lo || v > hi) return std::nullopt;
    return v;
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    // Compared as doubles before any conversion: a double beyond the int64 range is undefined
    // behaviour to convert.
    if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi))
      return std::nullopt;
    // The int64 maximum has no exact double and rounds up to 2^63, so the comparison above lets
    // 2^63 itself through. This test stops it before the conversion, which would overflow.
    if (d >= 9223372036854775807.0) return std::nullopt;
    return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

// Any non-zero number reads as true, 0.5 included.
void FieldTraits<bool>::Read(bool& f, const Json& j, LoadContext& ctx) {
  if (j.is_boolean()) f = j.get<bool>();
  else if (j.is_number()) f = j.get<double>() != 0;
  else ctx.Problem("expected a boolean");
}
void FieldTraits<int>::Read(int& f, const Json& j, LoadContext& ctx) { ReadNumber(f, j, ctx); }
void FieldTraits<unsigned>::Read(unsigned& f, const Json& j, LoadContext& ctx) { ReadNumber(f, j, ctx); }
void FieldTraits<int64_t>::Read(int64_t& f, const Json& j, LoadContext& ctx) { ReadNumber(f, j, ctx); }
void FieldTraits<float>::Read(float& f, const Json& j, LoadContext& ctx) { ReadNumber(f, j, ctx); }
void FieldTraits<double>::Read(double& f, const Json& j, LoadContext& ctx) { ReadNumber(f, j, ctx); }
// null empties the string, whereas a value of another type is reported and leaves it alone.
void FieldTraits<std::string>::Read(std::string& f, const Json& j, LoadContext& ctx) {
  if (j.is_string()) f = j.get<std::string>();
  else if (j.is_null()) f.clear();
  else ctx.Problem("expected a string");
}
// A vector with a bad member is refused whole: half of a position is no better than none.
void FieldTraits<Vector2>::Read(Vector2& f, const Json& j, LoadContext& ctx) {
  if (!j.is_array() && !j.is_object()) return ctx.Problem("expected [x, y]");
  bool ok = true;
  // The field's current members are the fallbacks, so a template may give just the ones it
  // changes, such as {"y": 3}.
  const Vector2 v{At(j, "x", 0, f.x, ok), At(j, "y", 1, f.y, ok)};
  if (!ok) return NotFinite(ctx, j);
  f = v;
}
void FieldTraits<Vector3>::Read(Vector3& f, const Json& j, LoadContext& ctx) {
  if (!j.is_array() && !j.is_object()) return ctx.Problem("expected [x, y, z]");
  bool ok = true;
  const Vector3 v{At(j, "x", 0, f.x, ok), At(j, "y", 1, f.y, ok), At(j, "z", 2, f.z, ok)};
  if (!ok) return NotFinite(ctx, j);
  f = v;
}
void FieldTraits<Rect>::Read(Rect& f, const Json& j, LoadContext& ctx) {
  if (!j.is_array() && !j.is_object()) return ctx.Problem("expected [x, y, width, height]");
  bool ok = true;
  const Rect v{At(j, "x", 0, f.x, ok), At(j, "y", 1, f.y, ok), At(j, "width", 2, f.width, ok),
               At(j, "height", 3, f.height, ok)};
  if (!ok) return NotFinite(ctx, j);
  f = v;
}
void FieldTraits<Color>::Read(Color& f, const Json& j, LoadContext& ctx) {
  if (j.is_string()) {
    // "#RRGGBB" or "#RRGGBBAA"
    std::string s = j.get<std::string>();
    // The leading # is optional, and only one is removed.
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    // Turns the two digits at i into a channel: "80" is 128, and 128 / 255 is about 0.502.
    // std::stoi throws on text that is not hex, so this is called only after the length and digit
    // checks below.
    auto hex = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.f; };
    if ((s.size() == 6 || s.size() == 8) && std::all_of(s.begin(), s.end(), ::isxdigit)) {
      f = {hex(0), hex(2), hex(4), s.size() == 8 ? hex(6) : 1.f};
    } else {
      ctx.Problem("bad colour '" + j.get<std::string>() + "'");
    }
    return;
  }
  if (!j.is_array() && !j.is_object()) return ctx.Problem("expected a colour");
  bool ok = true;
  // An omitted alpha keeps the field's present value, while a six-digit string sets it to 1.
  const Color v{At(j, "r", 0, f.r, ok), At(j, "g", 1, f.g, ok), At(j, "b", 2, f.b, ok), At(j, "a", 3, f.a, ok)};
  if (!ok) return NotFinite(ctx, j);
  f = v;
}

namespace detail {
void ReadInt(int64_t& v, const Json& j, LoadContext& ctx) { ReadNumber(v, j, ctx); }
// A boolean is taken as 0 or 1 before the range is considered. Callers rely on the result to
// decide whether to store v.
bool ReadIntIn(int64_t& v, const Json& j, LoadContext& ctx, int64_t lo, int64_t hi) {
  if (j.is_boolean()) {
    v = j.get<bool>();
    return true;
  }
  const std::optional<int64_t> n = j.is_number() ? JsonWhole(j, lo, hi) : std::nullopt;
  if (!n) {
    ctx.Problem("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                j.dump());
    return false;
  }
  v = *n;
  return true;
}
// null and "" mean a deliberately empty reference and give nullptr quietly; a wrong type or an
// unknown path gives nullptr with a problem. The Ref reader assigns the result either way, so a
// failed lookup empties the field instead of keeping its old target.
SceneObject* ReadObjectPath(const Json& j, LoadContext& ctx) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) {
    ctx.Problem("expected an object path");
    return nullptr;
  }
  const std::string path = j.get<std::string>();
  if (path.empty()) return nullptr;
  SceneObject* o = ctx.ResolvePath(path);
  if (!o) ctx.Problem("no object at path '" + path + "'");
  return o;
}
// These small wrappers exist because the header's templates see only the forward declaration of
// the JSON type and cannot call its members themselves.
size_t JsonArraySize(const Json& j) { return j.size(); }
const Json& JsonArrayAt(const Json& j, size_t i) { return j[i]; }
bool JsonIsArray(const Json& j) { return j.is_array(); }
bool JsonString(const Json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}
}  // namespace detail

// --- registry --------------------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// Returns a pointer into the methods vector, valid only while that vector is not changed. nullptr
// means neither the type nor its bases bound the name.
const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

// Built on first use, because registrations run as static initialisers in several .cpp files,
// whose relative order is not fixed.
TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

// The first registration of a name wins. Each later one is discarded and noted, so a name
// registered three times appears twice in m_duplicates.
bool TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  const std::string name = info->name;
  if (m_types.contains(name)) {
    m_duplicates.push_back(name);
    return false;
  }
  m_types[name] = std::move(info);
  return true;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = m_types.find(name);
  return it == m_types.end() ? nullptr : it->second.get();
}

// Gives nullptr for an unknown name and also for an abstract type, which Register stores without a
// create function.
std::unique_ptr<Component> TypeRegistry::Create(const std::string& name) const {
  const TypeInfo* t = Find(name);
  if (!t || !t->create) return nullptr;
  return t->create();
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : m_types) out.push_back(k);
  // The map has no defined order; sorting keeps the list the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

int TypeRegistry::SendMessage(SceneObject* obj, const std::string& method, const MethodArg& arg) const {
  if (!obj) return 0;
  int n = 0;
  // A called method may add or remove components; walk by index and re-check the bound.
  for (size_t i = 0; i < obj->components().size(); ++i) {
    Component* c = obj->components()[i].get();
    const TypeInfo* t = Of(c);
    if (!t) continue;
    if (const MethodInfo* m = t->FindMethod(method)) {
      // The MethodInfo belongs to the registry, not to the component, and c is not touched after
      // the call, since the method may have removed it.
      m->call(c, arg);
      ++n;
    }
  }
  return n;
}

// --- Instantiate -----------------------------------------------------------------------------

namespace {
// A cloned component and its source, waiting for their fields to be copied once the whole tree
// exists. It owns neither.
struct PendingCopy {
  Component* dst;
  const Component* src;
  const TypeInfo* type;
};

// Copies one object with its components, then recurses into its children. It carries over what
// lies outside the field tables (name, tag, layer, transform, active and enabled flags) and
// records every source and clone pair in remap. Registered fields are still at their defaults when
// it returns; the caller copies them from copies.
std::unique_ptr<SceneObject> CloneTree(const SceneObject* src, RemapContext& remap, std::vector<PendingCopy>& copies) {
  auto dst = std::make_unique<SceneObject>(src->name(), src->transform()->isRect());
  dst->tag = src->tag;
  dst->layer = src->layer;
  dst->transform()->CopyFrom(*src->transform());
  if (!src->activeSelf()) dst->SetActive(false);  // dormant: no lifecycle yet
  remap.map[src] = dst.get();
  for (auto& c : src->components()) {
    const TypeInfo* t = TypeRegistry::Instance().Of(c.get());
    if (!t || !t->create) {
      Log::Error(std::string("Instantiate: component type '") + c->TypeName() + "' on '" + src->name() +
                 "' is not registered and was not copied");
      // The rest of the object is still cloned. With no entry in remap, a reference to the skipped
      // component will keep pointing at the original one.
      continue;
    }
    auto copy = t->create();
    // Set before AddComponent so that the component is attached with its final enabled state.
    copy->setEnabled(c->enabled());
    Component* raw = dst->AddComponent(std::move(copy));
    remap.map[c.get()] = raw;
    copies.push_back({raw, c.get(), t});
  }
  for (auto& ch : src->children()) dst->AddChild(CloneTree(ch.get(), remap, copies));
  return dst;
}
}  // namespace

// Works in two passes. If A refers to its later sibling B, copying A's fields before B was cloned
// would find no mapping and leave the clone tied to the original B. The caller owns the returned
// tree.
std::unique_ptr<SceneObject> CloneDetached(const SceneObject* original) {
  if (!original) return nullptr;
  RemapContext remap;
  std::vector<PendingCopy> copies;
  auto root = CloneTree(original, remap, copies);
  // Fields are copied once every clone exists, so references inside the subtree can be remapped.
  for (auto& p : copies)
    for (auto& f : p.type->fields) f.copy(p.dst, p.src, remap);
  return root;
}

// Ownership of the clone passes to the parent, or to the current Runtime when there is none, so
// the returned pointer must not be deleted. A null original gives nullptr.
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent) {
  auto clone = CloneDetached(original);
  if (!clone) return nullptr;
  // Attaching last makes the whole subtree wake with every field already in place.
  if (parent) return parent->AddChild(std::move(clone));
  return Runtime::Current().AdoptRoot(std::move(clone));
}

}  // namespace engine
