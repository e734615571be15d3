#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Listener list of a UI control (a button's onClick, a slider's onValueChanged). Listeners run
// in the order they were added. A listener may add or remove listeners (itself included) while
// the list fires: removals take effect at once (a removed listener is not called later in the
// same pass), additions wait for the next Invoke, so one Invoke never runs an unbounded chain.
//
// Removal needs an identity, which std::function lacks: AddListener returns a handle, and a
// listener added as (object, member function) can also be removed by naming the same pair, the
// way the game removes its delegates.
template <class... Args>
class UIEvent {
public:
  using Fn = std::function<void(Args...)>;
  using Handle = uint64_t;

  Handle AddListener(Fn fn) { return Add(std::move(fn), {}); }

  // An engine object as receiver is checked on every call: a listener whose receiver has been
  // destroyed (a popup closed while its button's list fires) does nothing.
  template <class T>
  Handle AddListener(T* obj, void (T::*method)(Args...)) {
    if constexpr (std::is_base_of_v<Object, T>) {
      const uint32_t slot = obj ? obj->slot() : 0, generation = obj ? obj->GetInstanceID() : 0;
      return Add(
          [obj, method, slot, generation](Args... a) {
            if (detail::ResolveSlot(slot, generation)) (obj->*method)(std::forward<Args>(a)...);
          },
          KeyOf(obj, method));
    } else {
      return Add([obj, method](Args... a) { (obj->*method)(std::forward<Args>(a)...); }, KeyOf(obj, method));
    }
  }

  void RemoveListener(Handle h) {
    for (auto& e : m_entries)
      if (e.handle == h) Kill(e);
    Compact();
  }

  template <class T>
  void RemoveListener(T* obj, void (T::*method)(Args...)) {
    const Key k = KeyOf(obj, method);
    for (auto& e : m_entries)
      if (e.handle && e.key.valid && e.key == k) Kill(e);
    Compact();
  }

  void RemoveAllListeners() {
    for (auto& e : m_entries) Kill(e);
    Compact();
  }

  int GetListenerCount() const {
    int n = 0;
    for (auto& e : m_entries) n += e.handle != 0;
    return n;
  }

  void Invoke(Args... args) {
    ++m_firing;
    const size_t n = m_entries.size();  // listeners added while firing wait for the next Invoke
    for (size_t i = 0; i < n && i < m_entries.size(); ++i) {
      if (!m_entries[i].handle) continue;
      // Hold a reference: the listener may remove itself (or clear the list), and the function
      // being run must outlive its own call. Shared ownership keeps this allocation-free.
      std::shared_ptr<Fn> fn = m_entries[i].fn;
      (*fn)(args...);
    }
    --m_firing;
    Compact();
  }

private:
  struct Key {
    bool valid = false;
    const void* obj = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    bool operator==(const Key& o) const { return valid == o.valid && obj == o.obj && method == o.method; }
  };
  struct Entry {
    Handle handle = 0;  // 0: removed, waiting to be compacted
    Key key;
    std::shared_ptr<Fn> fn;
  };

  template <class T, class M>
  static Key KeyOf(T* obj, M method) {
    static_assert(sizeof(M) <= 2 * sizeof(void*));
    Key k;
    k.valid = true;
    k.obj = obj;
    std::memcpy(k.method.data(), &method, sizeof(M));
    return k;
  }

  Handle Add(Fn fn, Key key) {
    m_entries.push_back({++m_nextHandle, key, std::make_shared<Fn>(std::move(fn))});
    return m_nextHandle;
  }
  static void Kill(Entry& e) { e.handle = 0; }
  void Compact() {
    if (m_firing) return;
    std::erase_if(m_entries, [](const Entry& e) { return e.handle == 0; });
  }

  std::vector<Entry> m_entries;
  Handle m_nextHandle = 0;
  int m_firing = 0;
};

}  // namespace engine
