#pragma once
#include <cstdint>
#include <string>

namespace engine {

class SceneObject;
class Component;

// Base of everything that lives in the scene: scene objects and their components. Each object
// holds a slot in the current Runtime's object table; Ref<T> names that slot and the generation it
// was issued with, so a reference reads empty once the object has really gone, and never dangles.
class Object {
public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // A process-unique id; never reused, so stale references can not alias a new object.
  uint32_t GetInstanceID() const { return m_generation; }
  uint32_t slot() const { return m_slot; }

  // Marked by Destroy(); the object keeps working until the end of the frame.
  bool IsDestroyPending() const { return m_destroyPending; }

protected:
  friend class Runtime;
  bool m_destroyPending = false;

private:
  uint32_t m_slot;
  uint32_t m_generation;
};

namespace detail {
Object* ResolveSlot(uint32_t slot, uint32_t generation);
}

// Weak reference to an Object (or one of its subclasses). Empty when default-constructed or once
// the target's destruction has taken effect.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) { Set(p); }   // NOLINT: refs are made from raw pointers everywhere
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {  // NOLINT
    Set(static_cast<T*>(o.get()));
  }

  T* get() const {
    if (m_generation == 0) return nullptr;
    return static_cast<T*>(detail::ResolveSlot(m_slot, m_generation));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT
  void reset() {
    m_slot = 0;
    m_generation = 0;
  }

  // Identity of what was referenced, even after it has gone.
  uint32_t id() const { return m_generation; }
  bool operator==(const Ref& o) const { return m_generation == o.m_generation; }
  bool operator==(const T* p) const { return get() == p; }

private:
  void Set(T* p) {
    if (p) {
      m_slot = static_cast<const Object*>(p)->slot();
      m_generation = static_cast<const Object*>(p)->GetInstanceID();
    } else {
      reset();
    }
  }
  uint32_t m_slot = 0;
  uint32_t m_generation = 0;
};

}  // namespace engine
