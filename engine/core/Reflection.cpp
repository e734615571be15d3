#include "engine/core/Reflection.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

// --- field readers ---------------------------------------------------------------------------

namespace {
template <class N>
void ReadNumber(N& f, const Json& j, LoadContext& ctx) {
  if (j.is_number()) f = j.get<N>();
  else if (j.is_boolean()) f = static_cast<N>(j.get<bool>());
  else ctx.Problem("expected a number");
}

float At(const Json& j, const char* key, size_t index, float def) {
  if (j.is_object()) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : def;
  }
  if (j.is_array() && index < j.size() && j[index].is_number()) return j[index].get<float>();
  return def;
}
}  // namespace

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
void FieldTraits<std::string>::Read(std::string& f, const Json& j, LoadContext& ctx) {
  if (j.is_string()) f = j.get<std::string>();
  else if (j.is_null()) f.clear();
  else ctx.Problem("expected a string");
}
void FieldTraits<Vector2>::Read(Vector2& f, const Json& j, LoadContext& ctx) {
  if (!j.is_array() && !j.is_object()) return ctx.Problem("expected [x, y]");
  f = {At(j, "x", 0, f.x), At(j, "y", 1, f.y)};
}
void FieldTraits<Vector3>::Read(Vector3& f, const Json& j, LoadContext& ctx) {
  if (!j.is_array() && !j.is_object()) return ctx.Problem("expected [x, y, z]");
  f = {At(j, "x", 0, f.x), At(j, "y", 1, f.y), At(j, "z", 2, f.z)};
}
void FieldTraits<Rect>::Read(Rect& f, const Json& j, LoadContext& ctx) {
  if (!j.is_array() && !j.is_object()) return ctx.Problem("expected [x, y, width, height]");
  f = {At(j, "x", 0, f.x), At(j, "y", 1, f.y), At(j, "width", 2, f.width), At(j, "height", 3, f.height)};
}
void FieldTraits<Color>::Read(Color& f, const Json& j, LoadContext& ctx) {
  if (j.is_string()) {
    // "#RRGGBB" or "#RRGGBBAA"
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    auto hex = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.f; };
    if ((s.size() == 6 || s.size() == 8) && std::all_of(s.begin(), s.end(), ::isxdigit)) {
      f = {hex(0), hex(2), hex(4), s.size() == 8 ? hex(6) : 1.f};
    } else {
      ctx.Problem("bad colour '" + j.get<std::string>() + "'");
    }
    return;
  }
  if (!j.is_array() && !j.is_object()) return ctx.Problem("expected a colour");
  f = {At(j, "r", 0, f.r), At(j, "g", 1, f.g), At(j, "b", 2, f.b), At(j, "a", 3, f.a)};
}

namespace detail {
void ReadInt(int64_t& v, const Json& j, LoadContext& ctx) { ReadNumber(v, j, ctx); }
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

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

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

std::unique_ptr<Component> TypeRegistry::Create(const std::string& name) const {
  const TypeInfo* t = Find(name);
  if (!t || !t->create) return nullptr;
  return t->create();
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : m_types) out.push_back(k);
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
      m->call(c, arg);
      ++n;
    }
  }
  return n;
}

// --- Instantiate -----------------------------------------------------------------------------

namespace {
struct PendingCopy {
  Component* dst;
  const Component* src;
  const TypeInfo* type;
};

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
      continue;
    }
    auto copy = t->create();
    copy->setEnabled(c->enabled());
    Component* raw = dst->AddComponent(std::move(copy));
    remap.map[c.get()] = raw;
    copies.push_back({raw, c.get(), t});
  }
  for (auto& ch : src->children()) dst->AddChild(CloneTree(ch.get(), remap, copies));
  return dst;
}
}  // namespace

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

SceneObject* Instantiate(const SceneObject* original, SceneObject* parent) {
  auto clone = CloneDetached(original);
  if (!clone) return nullptr;
  // Attaching last makes the whole subtree wake with every field already in place.
  if (parent) return parent->AddChild(std::move(clone));
  return Runtime::Current().AdoptRoot(std::move(clone));
}

}  // namespace engine
