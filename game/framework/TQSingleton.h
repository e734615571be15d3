#pragma once
// Base of the framework's plain process-wide services. The instance lives on the current
// engine::Runtime, so a fresh Runtime (each test) starts without it and tearing the Runtime down
// destroys it.
//
//   class ChannelManager : public Tanquil::TQSingleton<ChannelManager> { ... };
//   ChannelManager::SP().Foo();
//
// T needs a parameterless constructor reachable from TQSingleton<T> (public, or private with
// `friend class Tanquil::TQSingleton<T>;`).
#include <memory>
#include <mutex>

#include "engine/core/Runtime.h"

namespace Tanquil {

namespace detail {
// One lock for every singleton: first reads of different singletons from different threads
// would otherwise both grow the Runtime's service table at once. Recursive, because a
// constructor may read another singleton.
std::recursive_mutex& SingletonMutex();
}  // namespace detail

template <class T>
class TQSingleton {
public:
  static T& SP() {
    std::lock_guard<std::recursive_mutex> lock(detail::SingletonMutex());
    engine::Runtime& rt = engine::Runtime::Current();
    if (T* p = rt.Find<T>()) return *p;
    return rt.Put(std::unique_ptr<T>(new T()));
  }
  // The instance if it has been created in the current Runtime, else null.
  static T* Existing() {
    std::lock_guard<std::recursive_mutex> lock(detail::SingletonMutex());
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    return rt ? rt->Find<T>() : nullptr;
  }

protected:
  TQSingleton() = default;
  ~TQSingleton() = default;
  TQSingleton(const TQSingleton&) = delete;
  TQSingleton& operator=(const TQSingleton&) = delete;
};

}  // namespace Tanquil
