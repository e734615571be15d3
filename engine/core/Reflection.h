#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::json;

// What a template loader offers to field readers: resolution of object paths inside the template
// being loaded, and a place to report problems (the loader logs them with the file name).
class LoadContext {
public:
  virtual ~LoadContext() = default;
  // "" or null → nullptr. Paths are relative to the template root; "." is the root itself.
  virtual SceneObject* ResolvePath(const std::string& path) = 0;
  virtual void Problem(const std::string& what) = 0;
};

// Source object → its clone, for the references that Instantiate remaps.
class RemapContext {
public:
  std::unordered_map<const Object*, Object*> map;
  Object* Map(Object* o) const {
    if (!o) return nullptr;
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  }
};

// How one field type is read from template JSON and copied by Instantiate. Specialise for new
// field types next to the type (sprites and clips are specialised in the asset layer).
template <class F, class Enable = void>
struct FieldTraits {
  static void Read(F& f, const Json& j, LoadContext& ctx);  // defined for the types below
  static void Copy(F& dst, const F& src, const RemapContext&) { dst = src; }
};

#define RR_DECLARE_FIELD_TRAITS(T)                                             \
  template <>                                                                  \
  struct FieldTraits<T> {                                                      \
    static void Read(T& f, const Json& j, LoadContext& ctx);                   \
    static void Copy(T& dst, const T& src, const RemapContext&) { dst = src; } \
  };
RR_DECLARE_FIELD_TRAITS(bool)
RR_DECLARE_FIELD_TRAITS(int)
RR_DECLARE_FIELD_TRAITS(unsigned)
RR_DECLARE_FIELD_TRAITS(int64_t)
RR_DECLARE_FIELD_TRAITS(float)
RR_DECLARE_FIELD_TRAITS(double)
RR_DECLARE_FIELD_TRAITS(std::string)
RR_DECLARE_FIELD_TRAITS(Vector2)
RR_DECLARE_FIELD_TRAITS(Vector3)
RR_DECLARE_FIELD_TRAITS(Color)
RR_DECLARE_FIELD_TRAITS(Rect)
#undef RR_DECLARE_FIELD_TRAITS

// Numbers out of asset JSON, checked where they are read: a double that is not finite or does not
// fit the target type is refused (nullopt) rather than converted, since converting it is undefined
// behaviour and an infinite length or time poisons every later computation with it.
std::optional<float> JsonFloat(const Json& j);
std::optional<double> JsonDouble(const Json& j);
// A whole number in [lo, hi]; 3.0 counts as 3, 3.5 does not.
std::optional<int64_t> JsonWhole(const Json& j, int64_t lo, int64_t hi);

namespace detail {
void ReadInt(int64_t& v, const Json& j, LoadContext& ctx);
// False (and a problem) when `j` is not a whole number in [lo, hi]; `v` is then untouched.
bool ReadIntIn(int64_t& v, const Json& j, LoadContext& ctx, int64_t lo, int64_t hi);
SceneObject* ReadObjectPath(const Json& j, LoadContext& ctx);
Component* FirstComponentMatching(SceneObject* o, bool (*match)(Component*));
size_t JsonArraySize(const Json& j);
const Json& JsonArrayAt(const Json& j, size_t i);
bool JsonIsArray(const Json& j);
// True (and the text in `out`) when `j` is a string.
bool JsonString(const Json& j, std::string& out);
}  // namespace detail

// Enums read from their number, or from a value name when the enum offers
// `bool EnumFromName(std::string_view, E&)` next to it (found by argument-dependent lookup).
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(E& f, const Json& j, LoadContext& ctx) {
    if constexpr (requires(std::string_view text, E & out) { EnumFromName(text, out); }) {
      std::string name;
      if (detail::JsonString(j, name)) {
        if (!EnumFromName(std::string_view(name), f)) ctx.Problem("no value named '" + name + "'");
        return;
      }
    }
    // Within the underlying type, so the value converts back as written.
    using U = std::underlying_type_t<E>;
    int64_t v = static_cast<int64_t>(f);
    if (detail::ReadIntIn(v, j, ctx, static_cast<int64_t>(std::numeric_limits<U>::min()),
                          static_cast<int64_t>(std::min<uint64_t>(std::numeric_limits<U>::max(), INT64_MAX))))
      f = static_cast<E>(v);
  }
  static void Copy(E& dst, const E& src, const RemapContext&) { dst = src; }
};

// Object references: a path inside the template. For a component type, the first component of
// that type on the object at the path.
template <class T>
struct FieldTraits<Ref<T>> {
  static void Read(Ref<T>& f, const Json& j, LoadContext& ctx) {
    SceneObject* o = detail::ReadObjectPath(j, ctx);
    if constexpr (std::is_base_of_v<SceneObject, T>) {
      f = o;
    } else {
      T* c = nullptr;
      if (o) c = o->template GetComponent<T>();
      if (o && !c) ctx.Problem("object has no component of the field's type");
      f = c;
    }
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, const RemapContext& r) { dst = static_cast<T*>(r.Map(src.get())); }
};

template <class F>
struct FieldTraits<std::vector<F>> {
  static void Read(std::vector<F>& f, const Json& j, LoadContext& ctx) {
    if (!detail::JsonIsArray(j)) {
      ctx.Problem("expected an array");
      return;
    }
    f.clear();
    size_t n = detail::JsonArraySize(j);
    f.resize(n);
    for (size_t i = 0; i < n; ++i) FieldTraits<F>::Read(f[i], detail::JsonArrayAt(j, i), ctx);
  }
  static void Copy(std::vector<F>& dst, const std::vector<F>& src, const RemapContext& r) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<F>::Copy(dst[i], src[i], r);
  }
};

// Argument of a method called by name (animator events, automation).
struct MethodArg {
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

struct FieldInfo {
  std::string name;
  std::function<void(Component*, const Json&, LoadContext&)> read;
  std::function<void(Component* dst, const Component* src, const RemapContext&)> copy;
};

struct MethodInfo {
  std::string name;
  std::function<void(Component*, const MethodArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;    // own and inherited, base fields first
  std::vector<MethodInfo> methods;  // own and inherited
  const FieldInfo* FindField(const std::string& n) const;
  const MethodInfo* FindMethod(const std::string& n) const;
};

template <class T>
class ClassBinder;

// All component types by name. Filled by static registrations before main(); read-only after.
class TypeRegistry {
public:
  static TypeRegistry& Instance();
  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Of(const Component* c) const { return c ? Find(c->TypeName()) : nullptr; }
  std::unique_ptr<Component> Create(const std::string& name) const;
  std::vector<std::string> Names() const;
  // Type names registered more than once. The first registration stays; start-up refuses to run
  // while this is not empty, since templates naming the type would get whichever came first.
  const std::vector<std::string>& DuplicateNames() const { return m_duplicates; }

  template <class T>
  bool Register() {
    auto info = std::make_unique<TypeInfo>();
    info->name = T::kTypeName;
    if constexpr (!std::is_abstract_v<T>) info->create = [] { return std::unique_ptr<Component>(new T()); };
    ClassBinder<T> binder(*info);
    T::Bind(binder);
    return Add(std::move(info));
  }

  // Calls the named method on every component of `obj` that declares it; returns how many did.
  int SendMessage(SceneObject* obj, const std::string& method, const MethodArg& arg = {}) const;

private:
  bool Add(std::unique_ptr<TypeInfo> info);
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> m_types;
  std::vector<std::string> m_duplicates;
};

// The bind table of one component class. `base<B>()` pulls in B's table, so a derived class lists
// only what it adds.
template <class T>
class ClassBinder {
public:
  explicit ClassBinder(TypeInfo& info) : m_info(info) {}

  template <class B>
  ClassBinder& base() {
    static_assert(std::is_base_of_v<B, T>);
    ClassBinder<B> b(m_info);
    B::Bind(b);
    return *this;
  }

  template <class F>
  ClassBinder& field(const std::string& name, F T::*member) {
    FieldInfo fi;
    fi.name = name;
    fi.read = [member](Component* c, const Json& j, LoadContext& ctx) {
      FieldTraits<F>::Read(static_cast<T*>(c)->*member, j, ctx);
    };
    fi.copy = [member](Component* d, const Component* s, const RemapContext& r) {
      FieldTraits<F>::Copy(static_cast<T*>(d)->*member, static_cast<const T*>(s)->*member, r);
    };
    Replace(m_info.fields, std::move(fi));
    return *this;
  }

  template <class R, class... A>
  ClassBinder& method(const std::string& name, R (T::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "methods called by name take at most one argument");
    MethodInfo mi;
    mi.name = name;
    mi.call = [fn](Component* c, const MethodArg& a) {
      T* t = static_cast<T*>(c);
      if constexpr (sizeof...(A) == 0) {
        (void)a;
        (t->*fn)();
      } else {
        using P = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
        if constexpr (std::is_same_v<P, std::string>) (t->*fn)(a.stringParameter);
        else if constexpr (std::is_floating_point_v<P>) (t->*fn)(static_cast<P>(a.floatParameter));
        else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>) (t->*fn)(static_cast<P>(a.intParameter));
        else static_assert(sizeof(P) == 0, "unsupported method parameter");
      }
    };
    Replace(m_info.methods, std::move(mi));
    return *this;
  }

private:
  template <class V, class I>
  static void Replace(V& list, I item) {
    for (auto& x : list)
      if (x.name == item.name) {
        x = std::move(item);
        return;
      }
    list.push_back(std::move(item));
  }
  TypeInfo& m_info;
};

// Declares a component class to the registry. Put RR_COMPONENT(Name) in the class body and
// RR_REGISTER(Name) in its .cpp; define `static void Bind(engine::ClassBinder<Name>& b)`.
#define RR_COMPONENT(Name)                                    \
public:                                                       \
  static constexpr const char* kTypeName = #Name;             \
  const char* TypeName() const override { return kTypeName; } \
  static void Bind(::engine::ClassBinder<Name>& b);           \
                                                              \
private:

// RR_COMPONENT for a class whose bind table is its base's and the fields its RR_FIELDS lists, and
// nothing else: that Bind is written here, so the class writes none.
#define RR_COMPONENT_OF(Name, Base)                                                         \
public:                                                                                     \
  static constexpr const char* kTypeName = #Name;                                           \
  const char* TypeName() const override { return kTypeName; }                               \
  static void Bind(::engine::ClassBinder<Name>& b) { BindFields(b.template base<Base>()); } \
                                                                                            \
private:

// Declares a component's fields and lists them for its bind table in one place: the member name is
// the name templates use, as the scene files require. Each entry is `(Type, name)`; members start
// value-initialised. With RR_COMPONENT_OF that is the whole bind table:
//
//   class LV_5 : public LevelFrame {
//     RR_COMPONENT_OF(LV_5, LevelFrame)
//   public:
//     RR_FIELDS(LV_5, (engine::Ref<engine::Image>, shiwu), (engine::Ref<MyAnimEvent>, sw_dsAnim))
//   };
//
// A class that binds more (methods called by name, say) keeps RR_COMPONENT and calls
// `BindFields(b)` from its own Bind.
#define RR_FIELDS(Name, ...)                                                       \
  RR_FOR_EACH_(RR_FIELD_DECLARE_, __VA_ARGS__)                                     \
  static ::engine::ClassBinder<Name>& BindFields(::engine::ClassBinder<Name>& b) { \
    using RrSelf_ = Name;                                                          \
    return b RR_FOR_EACH_(RR_FIELD_BIND_, __VA_ARGS__);                            \
  }

#define RR_FIELD_DECLARE_(entry) RR_FIELD_DECLARE2_ entry
#define RR_FIELD_DECLARE2_(Type, name) Type name{};
#define RR_FIELD_BIND_(entry) RR_FIELD_BIND2_ entry
#define RR_FIELD_BIND2_(Type, name) .field(#name, &RrSelf_::name)

// RR_FOR_EACH_(M, a, b, c) → M(a) M(b) M(c), for up to 256 entries.
#define RR_PARENS_ ()
#define RR_EXPAND_(...) RR_EXPAND4_(RR_EXPAND4_(RR_EXPAND4_(RR_EXPAND4_(__VA_ARGS__))))
#define RR_EXPAND4_(...) RR_EXPAND3_(RR_EXPAND3_(RR_EXPAND3_(RR_EXPAND3_(__VA_ARGS__))))
#define RR_EXPAND3_(...) RR_EXPAND2_(RR_EXPAND2_(RR_EXPAND2_(RR_EXPAND2_(__VA_ARGS__))))
#define RR_EXPAND2_(...) RR_EXPAND1_(RR_EXPAND1_(RR_EXPAND1_(RR_EXPAND1_(__VA_ARGS__))))
#define RR_EXPAND1_(...) __VA_ARGS__
#define RR_FOR_EACH_(macro, ...) __VA_OPT__(RR_EXPAND_(RR_FOR_EACH_STEP_(macro, __VA_ARGS__)))
#define RR_FOR_EACH_STEP_(macro, a1, ...) macro(a1) __VA_OPT__(RR_FOR_EACH_AGAIN_ RR_PARENS_(macro, __VA_ARGS__))
#define RR_FOR_EACH_AGAIN_() RR_FOR_EACH_STEP_

#define RR_REGISTER(Name) \
  static const bool rr_registered_##Name [[maybe_unused]] = ::engine::TypeRegistry::Instance().Register<Name>();

// Clones `original` and its subtree under `parent` (nullptr: as a scene root). Registered fields
// are copied; references into the cloned subtree are remapped to the clones; everything else
// starts as in a new component. Lifecycle runs for the clone if it lands in the scene active.
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr);
// Clone that stays outside the scene (no lifecycle).
std::unique_ptr<SceneObject> CloneDetached(const SceneObject* original);

}  // namespace engine
