#pragma once
// Duplicate-free listener lists, fired in registration order.
//
// Re-entrancy: a listener may add or remove listeners (itself included) while its list is being
// fired. Removal during a firing only blanks the slot, so the walk never loses its place and never
// touches a freed item; blanks are squeezed out when the outermost firing ends. Items added during
// a firing are appended and reached by that same firing. Each item is copied out before it runs,
// so a closure stays alive even when it removes itself.
#include <cstddef>
#include <utility>
#include <vector>

#include "game/framework/CallBack.h"

namespace Util {

template <class... T>
class IListener {
public:
  virtual ~IListener() = default;
  virtual void Fire(T... t) = 0;
};

template <class T>
class TParamActions {
public:
  // Appends `act` unless an equal item is already registered.
  void Add(const T& act) {
    if (IndexOf(act) == npos) {
      m_delegators.push_back({act, true});
      ++m_live;
    }
  }
  // Removes the first item equal to `act`; nothing if none.
  void Rmv(const T& act) {
    size_t i = IndexOf(act);
    if (i != npos) Kill(i);
  }
  void Clear() {
    if (m_firing == 0) {
      m_delegators.clear();
      m_live = 0;
      return;
    }
    for (size_t i = 0; i < m_delegators.size(); ++i)
      if (m_delegators[i].live) Kill(i);
  }
  bool IsEmpty() const { return m_live == 0; }
  size_t Count() const { return m_live; }
  bool Contains(const T& act) const { return IndexOf(act) != npos; }

  // Calls `fa(item)` for every item, first to last, with the same re-entrancy rules as firing.
  template <class F>
  void Foreach(F&& fa) {
    Walk([&](const T& item) {
      fa(item);
      return false;
    });
  }

protected:
  // Visits live items in order; stops early when `visit` returns true. Returns whether it stopped.
  template <class V>
  bool Walk(V&& visit) {
    FiringScope scope(*this);
    for (size_t i = 0; i < m_delegators.size(); ++i) {
      if (!m_delegators[i].live) continue;
      T item = m_delegators[i].value;  // the vector may grow (and move) while the item runs
      if (visit(item)) return true;
    }
    return false;
  }

private:
  static constexpr size_t npos = static_cast<size_t>(-1);
  struct Slot {
    T value;
    bool live;
  };
  struct FiringScope {
    TParamActions& list;
    explicit FiringScope(TParamActions& l) : list(l) { ++list.m_firing; }
    ~FiringScope() {
      if (--list.m_firing == 0 && list.m_holes) list.Compact();
    }
  };

  size_t IndexOf(const T& act) const {
    for (size_t i = 0; i < m_delegators.size(); ++i)
      if (m_delegators[i].live && m_delegators[i].value == act) return i;
    return npos;
  }
  void Kill(size_t i) {
    --m_live;
    if (m_firing == 0) {
      m_delegators.erase(m_delegators.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
    m_delegators[i].live = false;
    m_delegators[i].value = T{};
    m_holes = true;
  }
  void Compact() {
    std::erase_if(m_delegators, [](const Slot& s) { return !s.live; });
    m_holes = false;
  }

  std::vector<Slot> m_delegators;  // registration order; blanks only while a firing runs
  size_t m_live = 0;
  int m_firing = 0;
  bool m_holes = false;
};

class ParamActions : public TParamActions<CallBack<>> {
public:
  void Fire() {
    Walk([](const CallBack<>& a) {
      a();
      return false;
    });
  }
};

template <class TSender>
class Param1Actions : public TParamActions<CallBack<TSender>> {
public:
  void Fire(const TSender& sender) {
    this->Walk([&](const CallBack<TSender>& a) {
      a(sender);
      return false;
    });
  }
};

template <class TSender, class TArg>
class Param2Actions : public TParamActions<CallBack<TSender, TArg>> {
public:
  void Fire(const TSender& sender, const TArg& args) {
    this->Walk([&](const CallBack<TSender, TArg>& a) {
      a(sender, args);
      return false;
    });
  }
};

// Predicates: firing stops at the first one that answers true.
template <class TSender>
class Param1Funcs : public TParamActions<Tanquil::Delegate<bool(TSender)>> {
public:
  bool Fire(const TSender& sender) {
    return this->Walk([&](const Tanquil::Delegate<bool(TSender)>& f) { return f(sender); });
  }
};

// Interface listeners are compared by identity. The list does not own them: a listener must
// remove itself before it is destroyed.
class Listeners0 : public TParamActions<IListener<>*> {
public:
  void Add(IListener<>* l) {
    if (l) TParamActions::Add(l);
  }
  void Fire() {
    Walk([](IListener<>* l) {
      l->Fire();
      return false;
    });
  }
};

template <class T>
class Listeners1 : public TParamActions<IListener<T>*> {
public:
  void Add(IListener<T>* l) {
    if (l) TParamActions<IListener<T>*>::Add(l);
  }
  void Fire(const T& t) {
    this->Walk([&](IListener<T>* l) {
      l->Fire(t);
      return false;
    });
  }
};

// A duplicate-free collection without firing; the owner walks it itself.
template <class T>
class ListenerSet {
public:
  void Add(const T& act) {
    for (const auto& x : m_delegators)
      if (x == act) return;
    m_delegators.push_back(act);
  }
  void Rmv(const T& act) {
    for (auto it = m_delegators.begin(); it != m_delegators.end(); ++it)
      if (*it == act) {
        m_delegators.erase(it);
        return;
      }
  }
  void Clear() { m_delegators.clear(); }
  bool IsEmpty() const { return m_delegators.empty(); }
  size_t Count() const { return m_delegators.size(); }
  auto begin() const { return m_delegators.begin(); }
  auto end() const { return m_delegators.end(); }

private:
  std::vector<T> m_delegators;
};

}  // namespace Util
