/*
 * Keeps the process-wide Java bridge behind a mutex and unpacks boxed results, giving a fallback
 * when the held type does not match.
 */
#include "engine/platform/JavaBridge.h"

#include <mutex>
#include <utility>

namespace engine {

namespace {
std::mutex g_bridgeMutex;
std::shared_ptr<JavaBridge> g_bridge;
}  // namespace

JavaBridge* JavaBridge::Current() {
  std::lock_guard<std::mutex> lock(g_bridgeMutex);
  // The lock covers only this read and the raw pointer holds no ownership, so no Install may run
  // while a caller still uses it.
  return g_bridge.get();
}

void JavaBridge::Install(std::shared_ptr<JavaBridge> bridge) {
  std::shared_ptr<JavaBridge> old;
  {
    std::lock_guard<std::mutex> lock(g_bridgeMutex);
    old = std::exchange(g_bridge, std::move(bridge));
  }
  // The old bridge goes outside the lock: its destructor may release Java references.
}

std::string JavaString(const JavaValue& v, const std::string& fallback) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return fallback;
}

bool JavaBool(const JavaValue& v, bool fallback) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  return fallback;
}

int32_t JavaInt(const JavaValue& v, int32_t fallback) {
  if (auto* i = std::get_if<int32_t>(&v)) return *i;
  // A Java long is cut to its low 32 bits: 4294967301 becomes 5.
  if (auto* l = std::get_if<int64_t>(&v)) return static_cast<int32_t>(*l);
  return fallback;
}

JavaObjectRef JavaObjectOf(const JavaValue& v) {
  if (auto* o = std::get_if<JavaObjectRef>(&v)) return *o;
  return nullptr;
}

}  // namespace engine
