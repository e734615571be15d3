/*
 * Keeps the scene as a tree in which each object owns its children and components, while the
 * parent link is a plain back pointer. Two flags drive the lifecycle: whether the object belongs
 * to the scene and whether it is switched on. Every change of place or state updates those flags
 * first, then walks the subtree so components compare themselves with the result. Teardown
 * delivers callbacks but frees nothing; the runtime frees an object afterwards by detaching it and
 * dropping the returned pointer.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

namespace engine {

SceneObject::SceneObject(std::string name, bool rect) : m_name(std::move(name)) {
  if (rect) m_transform = std::make_unique<RectTransform>(this);
  else m_transform = std::make_unique<Transform>(this);
}

SceneObject::~SceneObject() {
  // Children and components go without callbacks here: the runtime delivered OnDisable/OnDestroy
  // before freeing (Destroy), and dormant trees never had a lifecycle.
  m_children.clear();
  // Children are already gone here, while the name and transform members outlive this body.
  m_components.clear();
}

// Rotation and scale carry over, but position is not copied. The old transform is freed on
// assignment, so pointers to it must not be kept across a real switch.
void SceneObject::UseRectTransform(bool rect) {
  if (m_transform->isRect() == rect) return;
  auto t = rect ? std::unique_ptr<Transform>(std::make_unique<RectTransform>(this)) : std::make_unique<Transform>(this);
  t->setLocalEulerAngles(m_transform->localEulerAngles());
  t->setLocalScale(m_transform->localScale());
  m_transform = std::move(t);
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->m_parent)
    if (!o->m_activeSelf) return false;
  // A dormant tree counts as inactive even when every flag up to its root is on.
  return m_inScene;
}

bool SceneObject::inScene() const { return m_inScene; }

void SceneObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  // Outside the scene only the flag is recorded; callbacks wait until the tree is attached.
  if (!m_inScene) return;
  PropagateActive(m_parent ? m_parent->activeInHierarchy() : true);
}

void SceneObject::PropagateActive(bool /*parentActive*/) {
  // Callbacks may switch objects on or off; each step reads the flags afresh rather than trusting
  // the value this walk started with.
  for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->SyncActive(activeInHierarchy());
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->PropagateActive(activeInHierarchy());
}

// Sets flags without callbacks. It must run before PropagateActive, which reads them through
// activeInHierarchy.
void SceneObject::SetInScene(bool inScene) {
  m_inScene = inScene;
  for (auto& c : m_children) c->SetInScene(inScene);
}

void SceneObject::DisableSubtree() {
  for (size_t i = 0; i < m_components.size(); ++i) {
    Component* c = m_components[i].get();
    if (c->m_running) {
      // Cleared before the callback, so a nested walk started by OnDisable skips this component.
      // Its routines are stopped before OnDisable too, except that one being resumed right now is
      // freed only when it suspends.
      c->m_running = false;
      Runtime::Current().OnComponentDisabled(c);
      Runtime::Current().routines().StopAll(c);
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->DisableSubtree();
}

// The pending flag hides the object from name lookups and makes a later QueueDestroy on it do
// nothing.
void SceneObject::DestroySubtree() {
  m_destroyPending = true;
  for (size_t i = 0; i < m_components.size(); ++i) {
    m_components[i]->m_destroyPending = true;
    m_components[i]->Teardown();
  }
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->DestroySubtree();
}

void SceneObject::TeardownSubtree() {
  // The whole subtree is disabled before any component in it is torn down, so OnDisable handlers
  // can still reach relatives that have not been torn down.
  DisableSubtree();
  DestroySubtree();
}

SceneObject* SceneObject::root() const {
  const SceneObject* o = this;
  while (o->m_parent) o = o->m_parent;
  return const_cast<SceneObject*>(o);
}

// Walks one child level per path part, skipping empty parts and ".", so "Panel//Back" equals
// "Panel/Back". The first live child with a matching name is taken without backtracking: if two
// children are called "Panel", only the first is searched for "Back".
SceneObject* SceneObject::Find(const std::string& path) const {
  const SceneObject* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty() && part != ".") {
      const SceneObject* next = nullptr;
      for (auto& c : cur->m_children)
        if (c->m_name == part && !c->IsDestroyPending()) {
          next = c.get();
          break;
        }
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // An empty path or "." yields this object; another path that never left it, such as "/", yields
  // null.
  return const_cast<SceneObject*>(cur == this && !path.empty() && path != "." ? nullptr : cur);
}

// Searches depth first and excludes this object. A child pending destruction is not returned
// itself, but its descendants are still searched.
SceneObject* SceneObject::FindDeep(const std::string& name) const {
  for (auto& c : m_children) {
    if (c->m_name == name && !c->IsDestroyPending()) return c.get();
    if (SceneObject* f = c->FindDeep(name)) return f;
  }
  return nullptr;
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = m_parent; o; o = o->m_parent)
    if (o == ancestor) return true;
  return false;
}

std::string SceneObject::Path() const {
  std::string p = m_name;
  for (const SceneObject* o = m_parent; o; o = o->m_parent) p = o->m_name + "/" + p;
  return p;
}

SceneObject* SceneObject::CreateChild(const std::string& name, bool rect) {
  return AddChild(std::make_unique<SceneObject>(name, rect));
}

SceneObject* SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
  SceneObject* raw = child.get();
  raw->m_parent = this;
  m_children.push_back(std::move(child));
  raw->SetInScene(m_inScene);
  if (m_inScene) raw->PropagateActive(activeInHierarchy());
  return raw;
}

// The caller receives ownership, and dropping the result frees the subtree. No callbacks run and
// the in-scene flag stays as it was.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
  for (auto it = m_children.begin(); it != m_children.end(); ++it)
    if (it->get() == child) {
      auto owned = std::move(*it);
      m_children.erase(it);
      owned->m_parent = nullptr;
      return owned;
    }
  return nullptr;
}

void SceneObject::SetParent(SceneObject* newParent) {
  if (newParent == m_parent) {
    SetAsLastSibling();
    return;
  }
  // IsChildOf does not count the object itself, hence the separate comparison. A cycle would make
  // the walks up the parent links endless.
  if (newParent && (newParent == this || newParent->IsChildOf(this))) {
    Log::Error("SetParent: '" + m_name + "' can not become a child of its own descendant");
    return;
  }
  std::unique_ptr<SceneObject> self;
  if (m_parent) {
    self = m_parent->DetachChild(this);
  } else if (m_inScene) {
    auto& roots = Runtime::Current().m_roots;
    for (auto it = roots.begin(); it != roots.end(); ++it)
      if (it->get() == this) {
        self = std::move(*it);
        roots.erase(it);
        break;
      }
  }
  // Without the owning pointer there is nothing to hand over, so the object stays where it is.
  if (!self) {
    Log::Error("SetParent: '" + m_name + "' is a detached root owned elsewhere; use AddChild");
    return;
  }
  const bool wasActive = activeInHierarchy();
  if (newParent) {
    m_parent = newParent;
    newParent->m_children.push_back(std::move(self));
    SetInScene(newParent->m_inScene);
  } else {
    Runtime::Current().AdoptRoot(std::move(self));
    return;
  }
  if (wasActive != activeInHierarchy() || m_inScene) PropagateActive(true);
}

int SceneObject::GetSiblingIndex() const {
  const auto& list = m_parent ? m_parent->m_children : Runtime::Current().roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = m_parent ? m_parent->m_children : Runtime::Current().m_roots;
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  auto self = std::move(*it);
  list.erase(it);
  // Clamped after removal, so the index is the final position: in A B C D, moving A to 4 clamps to
  // 3 and gives B C D A.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, std::move(self));
}

void SceneObject::SetAsLastSibling() {
  const auto& list = m_parent ? m_parent->m_children : Runtime::Current().roots();
  SetSiblingIndex(static_cast<int>(list.size()));
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Attached and stored before SyncActive, so callbacks already find the component on its object.
  raw->Attach(this);
  m_components.push_back(std::move(c));
  if (activeInHierarchy()) raw->SyncActive(true);
  return raw;
}

Component* SceneObject::AddComponentByName(const std::string& typeName) {
  auto c = TypeRegistry::Instance().Create(typeName);
  if (!c) {
    Log::Error("AddComponent: unknown component type '" + typeName + "'");
    return nullptr;
  }
  return AddComponent(std::move(c));
}

std::unique_ptr<Component> SceneObject::DetachComponent(Component* c) {
  for (auto it = m_components.begin(); it != m_components.end(); ++it)
    if (it->get() == c) {
      auto owned = std::move(*it);
      m_components.erase(it);
      return owned;
    }
  return nullptr;
}

}  // namespace engine
