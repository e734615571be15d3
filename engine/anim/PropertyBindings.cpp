/*
 * Maps the property names used by animation clip tracks to plain function pointers that write a
 * value into a scene object or one of its components. The built-in names enter a shared table
 * during static initialisation, and further names go in through the same registration call. A
 * lookup hands out a pointer into that table; its user picks the component with findComponent
 * where one is set, then calls the setter that fits the property's kind. The component setters
 * here cast without checking, so a null component has to be dealt with before they are called.
 */
#include "engine/anim/PropertyBindings.h"

#include <map>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
// A function-local static is built on the first call, so a registration made from another source
// file's static initialiser finds a live table whatever the initialisation order. std::less<> lets
// find() take a string_view without building a std::string.
std::map<std::string, AnimatedProperty, std::less<>>& Table() {
  static std::map<std::string, AnimatedProperty, std::less<>> table;
  return table;
}

// Leaves findComponent unset and kind at Float, so the setter works on the object alone. The
// parameter is a plain function pointer, so a lambda passed here can not capture anything.
AnimatedProperty ObjectFloat(void (*set)(SceneObject*, Component*, float)) {
  AnimatedProperty p;
  p.setFloat = set;
  return p;
}

// Instantiated as the findComponent of a property. The matching setter casts the result back with
// static_cast, so T here and the type in that cast must agree.
template <class T>
Component* Find(SceneObject* o) {
  return o ? o->GetComponent<T>() : nullptr;
}

bool RegisterBuiltIns() {
  // Transform channels. Each writes one axis and leaves the others as the object has them, so
  // a clip animating only x does not pin y.
  RegisterAnimatedProperty("localPosition.x", ObjectFloat([](SceneObject* o, Component*, float v) {
                             Vector3 p = o->transform()->localPosition();
                             p.x = v;
                             o->transform()->setLocalPosition(p);
                           }));
  RegisterAnimatedProperty("localPosition.y", ObjectFloat([](SceneObject* o, Component*, float v) {
                             Vector3 p = o->transform()->localPosition();
                             p.y = v;
                             o->transform()->setLocalPosition(p);
                           }));
  RegisterAnimatedProperty("localPosition.z", ObjectFloat([](SceneObject* o, Component*, float v) {
                             Vector3 p = o->transform()->localPosition();
                             p.z = v;
                             o->transform()->setLocalPosition(p);
                           }));
  RegisterAnimatedProperty("anchoredPosition.x", ObjectFloat([](SceneObject* o, Component*, float v) {
                             // An object without a RectTransform ignores the write, so a UI clip
                             // played on a plain object does nothing for this channel.
                             if (RectTransform* rt = o->rectTransform()) rt->anchoredPosition.x = v;
                           }));
  RegisterAnimatedProperty("anchoredPosition.y", ObjectFloat([](SceneObject* o, Component*, float v) {
                             if (RectTransform* rt = o->rectTransform()) rt->anchoredPosition.y = v;
                           }));
  RegisterAnimatedProperty("sizeDelta.x", ObjectFloat([](SceneObject* o, Component*, float v) {
                             if (RectTransform* rt = o->rectTransform()) rt->sizeDelta.x = v;
                           }));
  RegisterAnimatedProperty("sizeDelta.y", ObjectFloat([](SceneObject* o, Component*, float v) {
                             if (RectTransform* rt = o->rectTransform()) rt->sizeDelta.y = v;
                           }));
  RegisterAnimatedProperty("localScale.x", ObjectFloat([](SceneObject* o, Component*, float v) {
                             Vector3 s = o->transform()->localScale();
                             s.x = v;
                             o->transform()->setLocalScale(s);
                           }));
  RegisterAnimatedProperty("localScale.y", ObjectFloat([](SceneObject* o, Component*, float v) {
                             Vector3 s = o->transform()->localScale();
                             s.y = v;
                             o->transform()->setLocalScale(s);
                           }));
  RegisterAnimatedProperty("localScale.z", ObjectFloat([](SceneObject* o, Component*, float v) {
                             Vector3 s = o->transform()->localScale();
                             s.z = v;
                             o->transform()->setLocalScale(s);
                           }));
  RegisterAnimatedProperty("localEulerAngles.x", ObjectFloat([](SceneObject* o, Component*, float v) {
                             Vector3 e = o->transform()->localEulerAngles();
                             e.x = v;
                             o->transform()->setLocalEulerAngles(e);
                           }));
  RegisterAnimatedProperty("localEulerAngles.y", ObjectFloat([](SceneObject* o, Component*, float v) {
                             Vector3 e = o->transform()->localEulerAngles();
                             e.y = v;
                             o->transform()->setLocalEulerAngles(e);
                           }));
  RegisterAnimatedProperty("localEulerAngles.z", ObjectFloat([](SceneObject* o, Component*, float v) {
                             Vector3 e = o->transform()->localEulerAngles();
                             e.z = v;
                             o->transform()->setLocalEulerAngles(e);
                           }));

  AnimatedProperty active;
  active.kind = AnimatedValueKind::Bool;
  // Bool keys arrive through the float setter, so the value is cut at one half: 0.5 and 1 activate
  // the object, 0.49 and 0 deactivate it.
  active.setFloat = [](SceneObject* o, Component*, float v) { o->SetActive(v >= 0.5f); };
  RegisterAnimatedProperty("active", active);

  // Graphic colour (Image and Text alike).
  auto color = [](void (*set)(SceneObject*, Component*, float)) {
    AnimatedProperty p;
    // Looking up the Graphic base lets one set of colour names serve each component derived from
    // it. The setters write a single channel, so a fade on color.a keeps the tint.
    p.findComponent = &Find<Graphic>;
    p.setFloat = set;
    return p;
  };
  RegisterAnimatedProperty("color.r",
                           color([](SceneObject*, Component* c, float v) { static_cast<Graphic*>(c)->color.r = v; }));
  RegisterAnimatedProperty("color.g",
                           color([](SceneObject*, Component* c, float v) { static_cast<Graphic*>(c)->color.g = v; }));
  RegisterAnimatedProperty("color.b",
                           color([](SceneObject*, Component* c, float v) { static_cast<Graphic*>(c)->color.b = v; }));
  RegisterAnimatedProperty("color.a",
                           color([](SceneObject*, Component* c, float v) { static_cast<Graphic*>(c)->color.a = v; }));
  // This property has setSprite and leaves setFloat null, so a caller must choose the setter by
  // kind before calling.
  AnimatedProperty sprite;
  sprite.kind = AnimatedValueKind::Sprite;
  sprite.findComponent = &Find<Image>;
  sprite.setSprite = [](SceneObject*, Component* c, const SpritePtr& s) { static_cast<Image*>(c)->sprite = s; };
  RegisterAnimatedProperty("sprite", sprite);
  AnimatedProperty alpha;
  alpha.findComponent = &Find<CanvasGroup>;
  alpha.setFloat = [](SceneObject*, Component* c, float v) { static_cast<CanvasGroup*>(c)->alpha = v; };
  RegisterAnimatedProperty("alpha", alpha);
  return true;
}
// Exists for its initialiser, which runs RegisterBuiltIns during static initialisation; nothing
// reads the value, hence maybe_unused.
[[maybe_unused]] const bool g_builtIns = RegisterBuiltIns();
}  // namespace

// Replacing a name assigns into the existing map node, so a pointer already handed out by
// FindAnimatedProperty stays valid and sees the new setters.
void RegisterAnimatedProperty(const std::string& name, const AnimatedProperty& p) { Table()[name] = p; }

// Matches the whole name exactly, including case, and gives nullptr for an unknown one. The
// pointer survives later registrations because std::map does not move its nodes.
const AnimatedProperty* FindAnimatedProperty(std::string_view name) {
  auto& t = Table();
  auto it = t.find(name);
  return it == t.end() ? nullptr : &it->second;
}

}  // namespace engine
