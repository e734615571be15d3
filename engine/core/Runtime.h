#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {

class SceneObject;
class Component;
class RoutineScheduler;
struct RoutineRecord;

// A system that takes part in the frame at a fixed step (input, physics, rendering).
class FrameSystem {
public:
  virtual ~FrameSystem() = default;
  virtual void OnInput() {}
  virtual void OnPhysics() {}
  virtual void OnRender() {}
};

// Owns one world: the scene (its root objects), the clock, the object table, the log buffer and
// every process-wide service of the game. Creating a Runtime makes it current; destroying it tears
// the world down and clears every singleton, so each test starts from nothing.
class Runtime {
public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* CurrentOrNull();

  // --- singletons -------------------------------------------------------------------------------
  // Process-wide services hang off the runtime. When the runtime goes, the scene is torn down
  // first (its OnDisable/OnDestroy may still use services), then the services in reverse order
  // of creation.
  template <class T>
  T* Find() {
    for (auto& s : m_services)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.ptr.get());
    return nullptr;
  }
  template <class T>
  T& Get() {
    if (T* p = Find<T>()) return *p;
    return Put(std::make_unique<T>());
  }
  template <class T>
  T& Put(std::unique_ptr<T> p) {
    Drop<T>();
    T* raw = p.get();
    m_services.push_back(
        {std::type_index(typeid(T)), ErasedPtr(p.release(), [](void* q) { delete static_cast<T*>(q); })});
    return *raw;
  }
  template <class T>
  void Drop() {
    for (auto it = m_services.begin(); it != m_services.end(); ++it)
      if (it->type == std::type_index(typeid(T))) {
        auto victim = std::move(it->ptr);
        m_services.erase(it);
        return;  // victim destroyed here, after the table is consistent again
      }
  }

  // --- scene ------------------------------------------------------------------------------------
  // Root objects of the scene, in drawing order. Objects created with `new SceneObject` live
  // outside the scene (dormant: no lifecycle) until attached.
  SceneObject* CreateRoot(const std::string& name);
  SceneObject* AdoptRoot(std::unique_ptr<SceneObject> obj);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return m_roots; }
  SceneObject* FindRoot(const std::string& name) const;
  // Finds an object by path from a root ("Canvas/Lv_3/Back"), or by bare name anywhere (first
  // active match in hierarchy order, then inactive).
  SceneObject* Find(const std::string& pathOrName) const;

  // --- frame ------------------------------------------------------------------------------------
  // Runs one frame after `realDelta` seconds of wall-clock time. The order is fixed here:
  //  1. clock advance;  1b. a new screen size, if one was published since the last frame
  //  (ScreenChanged): Component::OnScreenChanged once, parents before children, so that whatever
  //  laid itself out for the old size does it again before any tap is routed against it and
  //  before any update reads it;  2. input and pointer events (FrameSystem::OnInput) so this
  //  frame's updates see this frame's taps;  3. Start of components that have not started, then
  //  Update;
  //  4. routines waiting on time or for the next frame (after Update, so a routine sees the
  //  state its component's Update left);  5. LateUpdate, by execution order (the game
  //  controller's after-frame work runs last);  6. physics triggers (positions are final for the
  //  frame);  7. render;  8. routines waiting for the end of the frame (they see what was drawn);
  //  9. deferred destruction, last, so every reference stays valid for the whole frame.
  void RunFrame(double realDelta);
  // A system runs its steps after those added before it; `first` puts it ahead of all of them
  // instead (between frames only: a pass in progress walks the list by index).
  void AddSystem(FrameSystem* s, bool first = false);
  void RemoveSystem(FrameSystem* s);

  // The screen (window drawable) has a new size: announced at the next frame's step 1b, once
  // however many sizes arrive before it (a window dragged by its corner sends dozens).
  void ScreenChanged() { m_screenChanged = true; }

  Clock& clock() { return m_clock; }
  RoutineScheduler& routines() { return *m_routines; }

  // --- destruction ------------------------------------------------------------------------------
  void QueueDestroy(Object* o);
  // Destroys everything queued so far (the end-of-frame step; tests may call it directly).
  void FlushDestroyed();
  void DestroyNow(Object* o);

  // --- object table (used by Object and Ref) -----------------------------------------------------
  void RegisterObject(Object* o, uint32_t& slot, uint32_t& generation);
  void UnregisterObject(uint32_t slot);
  Object* Resolve(uint32_t slot, uint32_t generation) const {
    return slot < m_slots.size() && m_slots[slot].generation == generation ? m_slots[slot].ptr : nullptr;
  }

  // --- component lists (used by Component) --------------------------------------------------------
  void OnComponentEnabled(Component* c);
  void OnComponentDisabled(Component* c);
  void QueueStart(Component* c);

  std::vector<std::string>& logLines() { return m_log; }
  bool quitRequested = false;

private:
  friend class SceneObject;  // reorders and detaches roots
  using ErasedPtr = std::unique_ptr<void, void (*)(void*)>;
  struct Service {
    std::type_index type;
    ErasedPtr ptr;
  };
  struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 0;
  };

  void RunUpdates(bool late);
  void AnnounceScreenChange();
  void CompactUpdateList();

  std::vector<Slot> m_slots;
  std::vector<uint32_t> m_freeSlots;
  std::vector<Service> m_services;
  std::vector<std::unique_ptr<SceneObject>> m_roots;
  std::vector<Component*> m_updateList;  // enabled components active in the hierarchy
  bool m_updateListSorted = true;
  bool m_updateListHoles = false;
  bool m_screenChanged = false;
  std::vector<Ref<Component>> m_startQueue, m_startBatch;
  std::vector<Ref<Object>> m_destroyQueue, m_destroyBatch;
  std::vector<FrameSystem*> m_systems;
  Clock m_clock;
  std::unique_ptr<RoutineScheduler> m_routines;
  std::vector<std::string> m_log;
  Runtime* m_previous = nullptr;
};

// Destruction as free functions on any object: deferred (Destroy) or at once (DestroyImmediate, for
// tools and tests).
void Destroy(Object* o);
void DestroyImmediate(Object* o);

}  // namespace engine
