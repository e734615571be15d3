#pragma once
// Callback values: a callback names an operation on a receiver (or a free operation), can be
// combined with others, and compares equal to any other callback naming the same operation on
// the same receiver. Every duplicate check and removal in the framework relies on that equality,
// so callers may build a fresh callback for each call.
//
// Storage: a callback made from a member or free function is (receiver, thunk) held inline — it
// copies and runs without touching the heap. A closure (lambda, functor) is boxed once when the
// callback is made and shared by its copies; it equals only itself and its copies. A combined
// callback holds an immutable, shared member list, so copying it does not allocate either.
//
// Receivers that are engine objects (components, scene objects) are also held by their object
// slot: once such a receiver's destruction has taken effect, calling the callback does nothing
// instead of running a method on freed memory.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace Tanquil {

template <class Sig>
class Delegate;

namespace detail {

struct DelegateBlock {
  std::atomic<int> refs{1};
  virtual ~DelegateBlock() = default;
};

// Keeps a shared block alive while it runs: the callee may drop the last callback that owns it
// (a component clearing its own end callback from inside that callback, say).
struct BlockHold {
  DelegateBlock* b;
  explicit BlockHold(DelegateBlock* p) : b(p) { b->refs.fetch_add(1, std::memory_order_relaxed); }
  ~BlockHold() {
    if (b->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete b;
  }
  BlockHold(const BlockHold&) = delete;
  BlockHold& operator=(const BlockHold&) = delete;
};

template <class M>
struct MemberFn;
#define RR_MEMBER_FN(QUAL)                \
  template <class R, class C, class... P> \
  struct MemberFn<R (C::*)(P...) QUAL> {  \
    using Class = C;                      \
    using Receiver = C;                   \
    using Sig = R(P...);                  \
  };
RR_MEMBER_FN()
RR_MEMBER_FN(noexcept)
#undef RR_MEMBER_FN
#define RR_MEMBER_FN_CONST(QUAL)               \
  template <class R, class C, class... P>      \
  struct MemberFn<R (C::*)(P...) const QUAL> { \
    using Class = C;                           \
    using Receiver = const C;                  \
    using Sig = R(P...);                       \
  };
RR_MEMBER_FN_CONST()
RR_MEMBER_FN_CONST(noexcept)
#undef RR_MEMBER_FN_CONST

template <class F>
struct FreeFn;
template <class R, class... P>
struct FreeFn<R (*)(P...)> {
  using Sig = R(P...);
};
template <class R, class... P>
struct FreeFn<R (*)(P...) noexcept> {
  using Sig = R(P...);
};

template <class T>
struct IsDelegate : std::false_type {};
template <class S>
struct IsDelegate<Delegate<S>> : std::true_type {};

}  // namespace detail

template <class R, class... A>
class Delegate<R(A...)> {
public:
  using Signature = R(A...);

  Delegate() noexcept = default;
  Delegate(std::nullptr_t) noexcept {}  // NOLINT: `cb = nullptr` clears, as in the game's code

  // From any callable: a function pointer is stored inline and equals another callback of the
  // same function; anything else is a closure, boxed once, equal only to itself and its copies.
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!detail::IsDelegate<D>::value && !std::is_same_v<D, std::nullptr_t> &&
                                     std::is_invocable_r_v<R, D&, A...>>>
  Delegate(F&& f) {  // NOLINT: lambdas convert implicitly, like the game's anonymous delegates
    if constexpr (std::is_pointer_v<D> && std::is_function_v<std::remove_pointer_t<D>>) {
      if (f == nullptr) return;
      m_obj = reinterpret_cast<void*>(f);
      m_thunk = &CallFnPtr<D>;
      m_kind = Kind::Plain;
    } else {
      m_obj = new ClosureBlock<D>(std::forward<F>(f));
      m_thunk = &CallClosure<D>;
      m_kind = Kind::Closure;
    }
  }

  // The method M on `obj` (M may be declared in a base of T). Allocation-free.
  template <auto M, class T>
  static Delegate From(T* obj) {
    using Traits = detail::MemberFn<decltype(M)>;
    using C = typename Traits::Class;
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "method is not a member of the receiver");
    static_assert(std::is_invocable_r_v<R, decltype(M), typename Traits::Receiver*, A...>,
                  "method cannot be called with the callback's parameters");
    Delegate d;
    if (!obj) return d;
    // Normalise to the declaring class so that the same method on the same object compares equal
    // however the receiver pointer was typed.
    typename Traits::Receiver* recv = obj;
    d.m_obj = const_cast<void*>(static_cast<const void*>(recv));
    d.m_thunk = &CallMember<C, M, std::is_base_of_v<engine::Object, T>>;
    d.m_kind = Kind::Plain;
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      const engine::Object* o = obj;
      d.m_slot = o->slot();
      d.m_generation = o->GetInstanceID();
    }
    return d;
  }

  // A closure that runs only while `receiver` (usually the object whose `this` it captures) is
  // alive: once the receiver's destruction has taken effect, calling it does nothing, as for a
  // member callback.
  template <class F>
  static Delegate Guarded(const engine::Object* receiver, F&& f) {
    Delegate d(std::forward<F>(f));
    if (receiver && d.m_kind == Kind::Closure) {
      d.m_slot = receiver->slot();
      d.m_generation = receiver->GetInstanceID();
    }
    return d;
  }
  // A free (or static member) function. Stored like a run-time function pointer, so it equals a
  // callback made from a pointer to the same function.
  template <auto F>
  static Delegate From() {
    static_assert(std::is_invocable_r_v<R, decltype(F), A...>,
                  "function cannot be called with the callback's parameters");
    return Delegate(F);
  }

  Delegate(const Delegate& o) noexcept { CopyFrom(o); }
  Delegate(Delegate&& o) noexcept { StealFrom(o); }
  Delegate& operator=(const Delegate& o) noexcept {
    if (this != &o) {
      Delegate tmp(o);
      Swap(tmp);
    }
    return *this;
  }
  Delegate& operator=(Delegate&& o) noexcept {
    if (this != &o) {
      Release();
      StealFrom(o);
    }
    return *this;
  }
  Delegate& operator=(std::nullptr_t) noexcept {
    Release();
    return *this;
  }
  ~Delegate() { Release(); }

  // Calls every member in the order combined; the result is the last member's. An empty callback
  // does nothing and returns a default value (its thunk says so, so a call never tests the kind).
  // A thunk reads what it needs from the callback before it runs the callee and never touches it
  // afterwards, so the callee may destroy or move the very callback being called: a component
  // clearing its own end callback, a listener list growing under the walk that is calling it.
  R operator()(A... a) const { return m_thunk(*this, std::forward<A>(a)...); }
  R Invoke(A... a) const { return (*this)(std::forward<A>(a)...); }

  explicit operator bool() const noexcept { return m_kind != Kind::Empty; }
  bool IsEmpty() const noexcept { return m_kind == Kind::Empty; }

  // Members of the invocation list: none for an empty callback, itself for a single one.
  std::span<const Delegate> Members() const noexcept {
    switch (m_kind) {
      case Kind::Empty: return {};
      case Kind::Multi: return {static_cast<const MultiBlock*>(m_obj)->members};
      default: return {this, 1};
    }
  }
  size_t MemberCount() const noexcept { return Members().size(); }

  // False once an engine-object receiver has been destroyed; true for every other non-empty callback.
  bool IsReceiverAlive() const {
    if (m_kind != Kind::Plain || m_generation == 0) return m_kind != Kind::Empty;
    return engine::detail::ResolveSlot(m_slot, m_generation) != nullptr;
  }

  friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
    if (a.m_kind != b.m_kind) return false;
    switch (a.m_kind) {
      case Kind::Empty: return true;
      case Kind::Plain: return a.m_obj == b.m_obj && a.m_thunk == b.m_thunk && a.m_generation == b.m_generation;
      case Kind::Closure: return a.m_obj == b.m_obj;
      case Kind::Multi: {
        if (a.m_obj == b.m_obj) return true;
        auto ma = a.Members(), mb = b.Members();
        if (ma.size() != mb.size()) return false;
        for (size_t i = 0; i < ma.size(); ++i)
          if (!(ma[i] == mb[i])) return false;
        return true;
      }
    }
    return false;
  }
  friend bool operator==(const Delegate& a, std::nullptr_t) noexcept { return a.m_kind == Kind::Empty; }

  // a + b: the members of a, then those of b.
  friend Delegate operator+(const Delegate& a, const Delegate& b) {
    if (!a) return b;
    if (!b) return a;
    std::vector<Delegate> all;
    auto ma = a.Members(), mb = b.Members();
    all.reserve(ma.size() + mb.size());
    all.insert(all.end(), ma.begin(), ma.end());
    all.insert(all.end(), mb.begin(), mb.end());
    return FromMembers(std::move(all));
  }
  // a - b: removes the last run of a's members equal to b's member list; a unchanged if absent.
  friend Delegate operator-(const Delegate& a, const Delegate& b) {
    if (!a || !b) return a;
    auto ma = a.Members(), mb = b.Members();
    if (mb.size() > ma.size()) return a;
    for (size_t start = ma.size() - mb.size() + 1; start-- > 0;) {
      bool match = true;
      for (size_t j = 0; j < mb.size() && match; ++j) match = ma[start + j] == mb[j];
      if (!match) continue;
      std::vector<Delegate> rest;
      rest.reserve(ma.size() - mb.size());
      rest.insert(rest.end(), ma.begin(), ma.begin() + static_cast<std::ptrdiff_t>(start));
      rest.insert(rest.end(), ma.begin() + static_cast<std::ptrdiff_t>(start + mb.size()), ma.end());
      return FromMembers(std::move(rest));
    }
    return a;
  }
  Delegate& operator+=(const Delegate& b) { return *this = *this + b; }
  Delegate& operator-=(const Delegate& b) { return *this = *this - b; }

private:
  enum class Kind : uint8_t { Empty, Plain, Closure, Multi };
  using Thunk = R (*)(const Delegate&, A...);

  template <class F>
  struct ClosureBlock final : detail::DelegateBlock {
    template <class G>
    explicit ClosureBlock(G&& g) : f(std::forward<G>(g)) {}
    mutable F f;  // closures may keep state across calls
  };
  struct MultiBlock final : detail::DelegateBlock {
    std::vector<Delegate> members;  // never empty, never nested; immutable once built
  };

  static Delegate FromMembers(std::vector<Delegate>&& members) {
    if (members.empty()) return {};
    if (members.size() == 1) return std::move(members.front());
    auto* block = new MultiBlock();
    block->members = std::move(members);
    Delegate d;
    d.m_obj = block;
    d.m_thunk = &CallMulti;
    d.m_kind = Kind::Multi;
    return d;
  }

  // The declaring class is a parameter of its own although M implies it: GCC 12 gives a template
  // whose only argument is a pointer to a member of a class in an anonymous namespace weak,
  // global linkage, so same-named helper classes of two files would share one thunk. With the
  // class as a type argument the thunk stays local to its file.
  // `Alive` is whether the receiver may be an engine object, known when the callback is made: a
  // plain receiver has no slot to check, so its thunk goes straight to the method (listener lists
  // and the event bus call these in their hot loops). Two callbacks that differ in it already
  // differ in their generation, so equality is unchanged.
  template <class C, auto M, bool Alive>
  static R CallMember(const Delegate& self, A... a) {
    using Recv = typename detail::MemberFn<decltype(M)>::Receiver;
    auto* obj = static_cast<Recv*>(self.m_obj);
    if constexpr (Alive) {
      if (self.m_generation != 0 && !engine::detail::ResolveSlot(self.m_slot, self.m_generation)) {
        if constexpr (std::is_void_v<R>) return;
        else return R{};
      }
    }
    if constexpr (std::is_void_v<R>) std::invoke(M, obj, std::forward<A>(a)...);
    else return static_cast<R>(std::invoke(M, obj, std::forward<A>(a)...));
  }
  static R CallNothing(const Delegate&, A...) {
    if constexpr (!std::is_void_v<R>) return R{};
  }
  template <class FP>
  static R CallFnPtr(const Delegate& self, A... a) {
    auto fp = reinterpret_cast<FP>(self.m_obj);
    if constexpr (std::is_void_v<R>) std::invoke(fp, std::forward<A>(a)...);
    else return static_cast<R>(std::invoke(fp, std::forward<A>(a)...));
  }
  template <class F>
  static R CallClosure(const Delegate& self, A... a) {
    if (self.m_generation != 0 && !engine::detail::ResolveSlot(self.m_slot, self.m_generation)) {
      if constexpr (std::is_void_v<R>) return;
      else return R{};
    }
    auto* block = static_cast<ClosureBlock<F>*>(self.m_obj);
    detail::BlockHold hold(block);
    if constexpr (std::is_void_v<R>) std::invoke(block->f, std::forward<A>(a)...);
    else return static_cast<R>(std::invoke(block->f, std::forward<A>(a)...));
  }
  static R CallMulti(const Delegate& self, A... a) {
    auto* block = static_cast<MultiBlock*>(self.m_obj);
    detail::BlockHold hold(block);
    const auto& ms = block->members;
    // Every member but the last gets its own copies of by-value arguments.
    for (size_t i = 0; i + 1 < ms.size(); ++i) ms[i].m_thunk(ms[i], a...);
    return ms.back().m_thunk(ms.back(), std::forward<A>(a)...);
  }

  bool Shared() const noexcept { return m_kind == Kind::Closure || m_kind == Kind::Multi; }
  void CopyFrom(const Delegate& o) noexcept {
    m_obj = o.m_obj;
    m_thunk = o.m_thunk;
    m_slot = o.m_slot;
    m_generation = o.m_generation;
    m_kind = o.m_kind;
    if (Shared()) static_cast<detail::DelegateBlock*>(m_obj)->refs.fetch_add(1, std::memory_order_relaxed);
  }
  void StealFrom(Delegate& o) noexcept {
    m_obj = o.m_obj;
    m_thunk = o.m_thunk;
    m_slot = o.m_slot;
    m_generation = o.m_generation;
    m_kind = o.m_kind;
    o.m_obj = nullptr;
    o.m_thunk = &CallNothing;
    o.m_slot = o.m_generation = 0;
    o.m_kind = Kind::Empty;
  }
  void Release() noexcept {
    if (Shared()) {
      auto* b = static_cast<detail::DelegateBlock*>(m_obj);
      if (b->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete b;
    }
    m_obj = nullptr;
    m_thunk = &CallNothing;
    m_slot = m_generation = 0;
    m_kind = Kind::Empty;
  }
  void Swap(Delegate& o) noexcept {
    std::swap(m_obj, o.m_obj);
    std::swap(m_thunk, o.m_thunk);
    std::swap(m_slot, o.m_slot);
    std::swap(m_generation, o.m_generation);
    std::swap(m_kind, o.m_kind);
  }

  void* m_obj = nullptr;  // receiver, function pointer, or shared block
  Thunk m_thunk = &CallNothing;
  uint32_t m_slot = 0;  // engine-object receivers: their slot and generation
  uint32_t m_generation = 0;
  Kind m_kind = Kind::Empty;
};

namespace detail {
template <class... A>
struct CallBackOf {
  static_assert(sizeof...(A) <= 4, "callbacks take at most four parameters");
  using type = Delegate<void(A...)>;
};
}  // namespace detail

}  // namespace Tanquil

namespace ExtraConstraints {
// Documents (and checks) that a generic parameter must be a callback type.
template <class T>
concept DelegateConstraint = Tanquil::detail::IsDelegate<std::remove_cvref_t<T>>::value;
}  // namespace ExtraConstraints

// The game's callback types. `CallBack<>` is the callback without parameters.
template <class... A>
using CallBack = typename Tanquil::detail::CallBackOf<A...>::type;
using BoolCallBack = Tanquil::Delegate<bool()>;

// MakeCallBack<&Foo::Bar>(foo): a callback of the method's own signature on `foo`.
template <auto M, class T>
auto MakeCallBack(T* obj) {
  using Sig = typename Tanquil::detail::MemberFn<decltype(M)>::Sig;
  return Tanquil::Delegate<Sig>::template From<M>(obj);
}
// MakeCallBack<&freeFunction>(): a callback of a free or static member function.
template <auto F>
auto MakeCallBack() {
  using Sig = typename Tanquil::detail::FreeFn<decltype(F)>::Sig;
  return Tanquil::Delegate<Sig>::template From<F>();
}
