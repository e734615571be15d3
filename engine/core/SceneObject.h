#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;

// A named node of the scene graph. It owns its children (in drawing order: later siblings are on
// top) and its components. An object outside the scene — a parsed template, say — is dormant: no
// component of it receives lifecycle calls until it is attached under the scene.
class SceneObject : public Object {
public:
  explicit SceneObject(std::string name = "GameObject", bool rect = true);
  ~SceneObject() override;

  const std::string& name() const { return m_name; }
  void setName(std::string n) { m_name = std::move(n); }
  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() const { return m_transform.get(); }
  RectTransform* rectTransform() const {
    return m_transform->isRect() ? static_cast<RectTransform*>(m_transform.get()) : nullptr;
  }

  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  // True for objects below a scene root (not dormant templates).
  bool inScene() const;

  // --- hierarchy ------------------------------------------------------------------------------
  SceneObject* parent() const { return m_parent; }
  SceneObject* root() const;
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return m_children; }
  size_t childCount() const { return m_children.size(); }
  SceneObject* GetChild(size_t i) const { return i < m_children.size() ? m_children[i].get() : nullptr; }
  // Child by name, or by a path of names separated by '/'.
  SceneObject* Find(const std::string& path) const;
  // First descendant (depth first, hierarchy order) with this name.
  SceneObject* FindDeep(const std::string& name) const;
  bool IsChildOf(const SceneObject* ancestor) const;
  std::string Path() const;

  // Creates a new child (active, rect transform unless told otherwise), as the last sibling.
  SceneObject* CreateChild(const std::string& name, bool rect = true);
  // Moves this object under `newParent` (nullptr: to the scene roots), as the last sibling. The
  // object keeps its local transform; lifecycle follows the change of activeInHierarchy.
  void SetParent(SceneObject* newParent);
  // Takes ownership of a detached object as the last child.
  SceneObject* AddChild(std::unique_ptr<SceneObject> child);
  std::unique_ptr<SceneObject> DetachChild(SceneObject* child);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // --- components -----------------------------------------------------------------------------
  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
  template <class T>
  T* GetComponent() const {
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy() && inScene()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : m_children) {
      if (!includeInactive && !ch->activeSelf()) continue;
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !m_activeSelf) return;
    GetComponents<T>(out);
    for (auto& ch : m_children) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    AddComponent(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c);
  // Creates a component by its registered type name; nullptr (and a logged error) if unknown.
  Component* AddComponentByName(const std::string& typeName);
  std::unique_ptr<Component> DetachComponent(Component* c);

  // Replaces the transform kind (templates authored without a rect transform).
  void UseRectTransform(bool rect);

private:
  friend class Runtime;
  friend class Component;
  // Delivers lifecycle to every component of this subtree after activeInHierarchy may have
  // changed. Children are visited in order; a child's flag is read afresh each step because a
  // callback may change it.
  void PropagateActive(bool parentActive);
  void SetInScene(bool inScene);
  // OnDisable for everything running below and including this object, then OnDestroy.
  void TeardownSubtree();
  void DisableSubtree();
  void DestroySubtree();

  std::string m_name;
  bool m_activeSelf = true;
  bool m_inScene = false;
  SceneObject* m_parent = nullptr;
  std::unique_ptr<Transform> m_transform;
  std::vector<std::unique_ptr<SceneObject>> m_children;
  std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
T* Component::GetComponent() const {
  return m_owner ? m_owner->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::AddComponent() const {
  return m_owner ? m_owner->AddComponent<T>() : nullptr;
}

}  // namespace engine
