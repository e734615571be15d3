#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;
class RectTransform;
class Routine;

// Base of every component. Lifecycle, in order: Awake (when created on an object active in the
// hierarchy, else at its first activation), OnEnable, Start (once, before the first Update), then
// Update and LateUpdate every frame; OnDisable when it or its object stops being active;
// OnDestroy when destroyed. Deactivation stops the component's routines.
class Component : public Object {
public:
  Component() = default;
  ~Component() override;

  SceneObject* gameObject() const { return m_owner; }
  Transform* transform() const;
  RectTransform* rectTransform() const;
  const std::string& name() const;

  // Registered type name (the reflection name); "Component" for unregistered types.
  virtual const char* TypeName() const { return "Component"; }
  // Lower values run earlier in Update and LateUpdate; components with equal values keep the
  // order in which they were enabled.
  virtual int ExecutionOrder() const { return 0; }

  bool enabled() const { return m_enabled; }
  void setEnabled(bool e);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* AddComponent() const;

  // Starts a routine owned by this component; it ends silently when the component is destroyed or
  // deactivated. Returns a handle id usable with StopCoroutine.
  uint64_t StartCoroutine(Routine routine);
  void StopCoroutine(uint64_t id);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The screen has a new size (a window resize, a phone turned, full screen switched): lay out
  // again whatever was laid out for the old one. Called once per change, at the start of the
  // next frame, on running components, parents before children.
  virtual void OnScreenChanged() {}

  // Reflection hook: true when this component's class (or a base) declares the method name.
  bool awoken() const { return m_awoken; }
  bool started() const { return m_started; }

private:
  friend class SceneObject;
  friend class Runtime;
  void Attach(SceneObject* owner) { m_owner = owner; }
  // Brings the component's lifecycle in line with whether it should now be running.
  void SyncActive(bool activeInHierarchy);
  void RunStart();
  // OnDisable if running, OnDestroy if awoken; routines stop.
  void Teardown();
  bool m_destroyed = false;

  SceneObject* m_owner = nullptr;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_running = false;  // OnEnable delivered and not yet OnDisable
  bool m_startQueued = false;
  int m_updateIndex = -1;  // position in the runtime's update list
};

}  // namespace engine

// The template members need SceneObject, which is defined once Component is complete.
#include "engine/core/SceneObject.h"
