/*
 * Checks cloning of object trees and the name-based registry that cloning, JSON loading and
 * message sending rest on. Small components bind their fields and methods to the registry, and the
 * tests then drive them through Instantiate, SendMessage, AddComponentByName and the per-field
 * readers instead of touching the members directly. What is bound decides the outcome: a bound
 * field is copied or read, an unbound one keeps its initial value. The registry is shared by the
 * tests in the process, while most tests build a Runtime of their own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

// Each method leaves a distinct trace, so a test can tell which was called and with what: Hit adds
// one, Count adds its int, Say stores its string.
class Target : public Component {
  RR_COMPONENT(Target)
public:
  int hits = 0;
  std::string last;
  void Hit() { ++hits; }
  void Say(const std::string& s) { last = s; }
  void Count(int n) { hits += n; }
};
// The strings given here are the names that SendMessage and the JSON reader look up, so renaming
// one breaks callers that the compiler cannot see.
void Target::Bind(ClassBinder<Target>& b) {
  b.field("hits", &Target::hits)
      .method("Hit", &Target::Hit)
      .method("Say", &Target::Say)
      .method("Count", &Target::Count);
}
RR_REGISTER(Target)

class Holder : public Component {
  RR_COMPONENT(Holder)
public:
  // The two object references have the same type and differ only in where the test points them:
  // one within the cloned tree, one outside it.
  Ref<SceneObject> inside;
  Ref<SceneObject> outside;
  Ref<Target> target;
  std::vector<Ref<SceneObject>> list;
  float speed = 1;
  Vector3 where{};
  // Not registered: must start fresh in a clone.
  int privateState = 0;
  // Left out of Bind like privateState, so a clone gets an empty callback instead of a copy of the
  // original's.
  std::function<void()> callback;
};
void Holder::Bind(ClassBinder<Holder>& b) {
  b.field("inside", &Holder::inside)
      .field("outside", &Holder::outside)
      .field("target", &Holder::target)
      .field("list", &Holder::list)
      .field("speed", &Holder::speed)
      .field("where", &Holder::where);
}
RR_REGISTER(Holder)

class Derived : public Holder {
  RR_COMPONENT(Derived)
public:
  std::string extra;
};
// Naming the base binds Holder's fields for Derived too. Without it only extra would be bound, and
// the clone would lose its references, speed and position.
void Derived::Bind(ClassBinder<Derived>& b) { b.base<Holder>().field("extra", &Derived::extra); }
RR_REGISTER(Derived)

TEST(Instantiate, RemapsInternalReferencesKeepsExternalOnesAndSkipsUnregisteredState) {
  Runtime rt;
  SceneObject* world = rt.CreateRoot("world");
  SceneObject* external = world->CreateChild("external");
  // Held by the test through a unique_ptr and never attached to the Runtime's scene. A prefab can
  // thus be cloned without itself taking part in frames.
  auto original = std::make_unique<SceneObject>("prefab");  // dormant, outside the scene
  SceneObject* child = original->CreateChild("child");
  child->transform()->setLocalScale({2, 2, 1});
  child->SetActive(false);
  auto* t = child->AddComponent<Target>();
  t->hits = 7;
  auto* h = original->AddComponent<Derived>();
  h->inside = child;
  h->outside = external;
  h->target = t;
  // Mixes an inner and an outer reference in one list, so remapping has to be decided element by
  // element.
  h->list = {child, external};
  h->speed = 3.5f;
  h->where = {1, 2, 3};
  h->extra = "x";
  h->privateState = 42;
  h->callback = [] {};

  // The clone goes under world, the original's child and external object staying where they are.
  SceneObject* clone = Instantiate(original.get(), world);
  ASSERT_NE(clone, nullptr);
  auto* ch = clone->GetComponent<Derived>();
  ASSERT_NE(ch, nullptr);
  SceneObject* clonedChild = clone->Find("child");
  ASSERT_NE(clonedChild, nullptr);
  EXPECT_NE(clonedChild, child);
  // An inner reference must follow the copy. Were the pointer copied as it is, the clone would act
  // on the prefab's child.
  EXPECT_EQ(ch->inside.get(), clonedChild);
  EXPECT_EQ(ch->outside.get(), external);
  // References to components are remapped as those to objects are: this one finds the Target on
  // the cloned child.
  EXPECT_EQ(ch->target.get(), clonedChild->GetComponent<Target>());
  ASSERT_EQ(ch->list.size(), 2u);
  EXPECT_EQ(ch->list[0].get(), clonedChild);
  EXPECT_EQ(ch->list[1].get(), external);
  EXPECT_EQ(ch->speed, 3.5f);
  EXPECT_EQ(ch->where, (Vector3{1, 2, 3}));
  EXPECT_EQ(ch->extra, "x");
  EXPECT_EQ(ch->privateState, 0);
  EXPECT_FALSE(ch->callback);
  EXPECT_FALSE(clonedChild->activeSelf());
  EXPECT_EQ(clonedChild->transform()->localScale(), (Vector3{2, 2, 1}));
  EXPECT_EQ(clonedChild->GetComponent<Target>()->hits, 7);
  // The original stays untouched and dormant.
  EXPECT_EQ(h->inside.get(), child);
  EXPECT_FALSE(original->inScene());
}

// SendMessage returns how many methods it reached: 1 for a bound name, 0 for an unknown one, which
// is not an error.
TEST(Reflection, MethodsAreCalledByNameWithTheirArgument) {
  Runtime rt;
  SceneObject* o = rt.CreateRoot("o");
  auto* t = o->AddComponent<Target>();
  auto& reg = TypeRegistry::Instance();
  EXPECT_EQ(reg.SendMessage(o, "Hit"), 1);
  // One argument carries both a string and an int, and the bound method's parameter type picks
  // between them: Say takes "hello", Count takes 4.
  MethodArg a;
  a.stringParameter = "hello";
  a.intParameter = 4;
  EXPECT_EQ(reg.SendMessage(o, "Say", a), 1);
  EXPECT_EQ(reg.SendMessage(o, "Count", a), 1);
  EXPECT_EQ(reg.SendMessage(o, "Missing"), 0);
  // Hit adds 1 and Count adds 4, which makes 5.
  EXPECT_EQ(t->hits, 5);
  EXPECT_EQ(t->last, "hello");
}

TEST(Reflection, ComponentsAreCreatedByNameAndUnknownNamesAreLogged) {
  Runtime rt;
  // Muted because the unknown name below logs a line on purpose. The log still keeps it, which is
  // what Contains reads.
  Log::SetEcho(false);
  SceneObject* o = rt.CreateRoot("o");
  EXPECT_NE(dynamic_cast<Derived*>(o->AddComponentByName("Derived")), nullptr);
  EXPECT_EQ(o->AddComponentByName("NoSuchType"), nullptr);
  EXPECT_TRUE(Log::Contains("unknown component type 'NoSuchType'"));
  Log::SetEcho(true);
}

// Stands in for a loader: paths resolve against root, "." meaning root itself, and problems are
// collected so a test can count them. root must be set before a path is resolved.
struct FixtureContext : LoadContext {
  SceneObject* root = nullptr;
  std::vector<std::string> problems;
  SceneObject* ResolvePath(const std::string& p) override { return p == "." ? root : root->Find(p); }
  void Problem(const std::string& w) override { problems.push_back(w); }
};

TEST(Reflection, FieldsReadFromJsonResolvePathsAndReportBadValues) {
  Runtime rt;
  auto root = std::make_unique<SceneObject>("root");
  SceneObject* a = root->CreateChild("a");
  a->AddComponent<Target>();
  auto* h = root->AddComponent<Holder>();
  FixtureContext ctx;
  ctx.root = root.get();
  const TypeInfo* info = TypeRegistry::Instance().Find("Holder");
  ASSERT_NE(info, nullptr);
  auto j = nlohmann::json::parse(R"({"inside":"a","target":"a","list":["a","missing"],"speed":"fast","where":[4,5]})");
  // FindField is used without a null check, so each key in the JSON must be a field bound by
  // Holder.
  for (auto& [k, v] : j.items()) info->FindField(k)->read(h, v, ctx);
  EXPECT_EQ(h->inside.get(), a);
  // The same path "a" fills an object reference and a component reference. For the latter the
  // reader takes the Target on the object found.
  EXPECT_EQ(h->target.get(), a->GetComponent<Target>());
  ASSERT_EQ(h->list.size(), 2u);
  // A path that resolves to nothing keeps its place as an empty reference, so later entries do not
  // shift.
  EXPECT_EQ(h->list[1].get(), nullptr);
  EXPECT_EQ(h->speed, 1.f);  // bad value leaves the default
  // Two numbers set x and y, and z stays 0.
  EXPECT_EQ(h->where, (Vector3{4, 5, 0}));
  EXPECT_EQ(ctx.problems.size(), 2u);  // "missing" path and "fast"
}

}  // namespace

namespace named {
enum class Fruit { None = 0, Apple = 1, Pear = 2 };
// Stands in Fruit's own namespace so that an unqualified call can find it by its argument type. An
// unknown name returns false and leaves out as it was.
inline bool EnumFromName(std::string_view text, Fruit& out) {
  if (text == "Apple") out = Fruit::Apple;
  else if (text == "Pear") out = Fruit::Pear;
  else return false;
  return true;
}
}  // namespace named

namespace {
TEST(Reflection, EnumFieldsReadFromANumberOrFromAValueName) {
  Runtime rt;
  FixtureContext ctx;
  auto root = std::make_unique<SceneObject>("root");
  ctx.root = root.get();
  struct Case {
    const char* json;
    named::Fruit expected;
    size_t problems;
  } cases[] = {
      {"2", named::Fruit::Pear, 0}, {"\"Apple\"", named::Fruit::Apple, 0}, {"\"Plum\"", named::Fruit::None, 1}};
  for (const Case& c : cases) {
    // The context is shared by the cases, so an earlier problem would be counted again without
    // this.
    ctx.problems.clear();
    named::Fruit f = named::Fruit::None;
    // "Plum" is no value name, so f keeps None and one problem is reported; the number 2 becomes
    // Pear without a name lookup.
    FieldTraits<named::Fruit>::Read(f, nlohmann::json::parse(c.json), ctx);
    EXPECT_EQ(f, c.expected) << c.json;
    EXPECT_EQ(ctx.problems.size(), c.problems) << c.json;
  }
}
}  // namespace

namespace {
// Two classes claiming one type name, as two files choosing the same name by accident would.
class FirstClaim : public Component {
  RR_COMPONENT(FirstClaim)
public:
  RR_FIELDS(FirstClaim, (int, count), (std::string, label))
};
// Binds the list given to RR_FIELDS, so the member names serve as the field names.
void FirstClaim::Bind(ClassBinder<FirstClaim>& b) { BindFields(b); }
class SecondClaim : public Component {
public:
  // Written by hand in place of RR_COMPONENT, since the macro would take the name from the class
  // and there would be no clash.
  static constexpr const char* kTypeName = "FirstClaim";
  const char* TypeName() const override { return kTypeName; }
  static void Bind(ClassBinder<SecondClaim>&) {}
};
}  // namespace

TEST(Reflection, FieldListBindsByMemberNameAndASecondTypeOfTheSameNameIsRefused) {
  auto& reg = TypeRegistry::Instance();
  ASSERT_TRUE(reg.Register<FirstClaim>());
  const TypeInfo* info = reg.Find("FirstClaim");
  ASSERT_NE(info, nullptr);
  std::vector<std::string> names;
  for (const auto& f : info->fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"count", "label"}));

  EXPECT_FALSE(reg.Register<SecondClaim>());
  // The same pointer as before: the refused type neither replaced nor moved the first entry.
  EXPECT_EQ(reg.Find("FirstClaim"), info);
  EXPECT_NE(std::find(reg.DuplicateNames().begin(), reg.DuplicateNames().end(), "FirstClaim"),
            reg.DuplicateNames().end());
}
