#include "game/framework/SetTimeout.h"

#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"

RR_REGISTER(SetTimeout)

void SetTimeout::Bind(engine::ClassBinder<SetTimeout>&) {}

namespace {
struct SetTimeoutState {
  std::vector<SetTimeout::CallbackInfo> list;
  engine::Ref<SetTimeout> inst;
};
SetTimeoutState& State() { return engine::Runtime::Current().Get<SetTimeoutState>(); }

engine::Routine CallLater(float delay, CallBack<> handler) {
  co_await engine::WaitForSeconds(delay);
  handler();
}
}  // namespace

SetTimeout* SetTimeout::inst() { return State().inst.get(); }

std::vector<SetTimeout::CallbackInfo>& SetTimeout::mCallbackList() { return State().list; }

double SetTimeout::Now() { return engine::Runtime::Current().clock().realtimeSinceStartup; }

void SetTimeout::add(float delay, const CallBack<>& handler, bool once) {
  if (contains(handler)) return;
  State().list.push_back({handler, delay, Now() + delay, once});
}

bool SetTimeout::remove(const CallBack<>& handler) {
  auto& list = State().list;
  for (size_t i = list.size(); i-- > 0;)
    if (list[i].call == handler) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  return false;
}

void SetTimeout::RemoveAll() { State().list.clear(); }

bool SetTimeout::contains(const CallBack<>& handler) {
  for (const auto& e : State().list)
    if (e.call == handler) return true;
  return false;
}

void SetTimeout::resetTime(const CallBack<>& handler) {
  double now = Now();
  for (auto& e : State().list)
    if (e.call == handler) e.endTime = now + e.dely;
}

void SetTimeout::add2(float delay, const CallBack<>& handler) { StartCoroutine(CallLater(delay, handler)); }

void SetTimeout::Start() {
  auto& s = State();
  if (!s.inst) s.inst = this;
}

void SetTimeout::Update() {
  auto& list = State().list;
  const double now = Now();
  // Index walk re-reading the count: callbacks may add, remove or clear entries.
  size_t i = 0;
  while (i < list.size()) {
    CallbackInfo& e = list[i];
    if (!e.call) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (now < e.endTime) {
      ++i;
      continue;
    }
    CallBack<> call = e.call;  // the entry may be gone (or moved) once the callback has run
    if (e.once) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      // The next due time counts from the previous one, so an entry that fell behind catches up
      // one firing per missed period. Without a positive period that would never end: such an
      // entry is pushed just past now and fires once per frame instead.
      e.endTime += e.dely;
      if (!(e.dely > 0)) e.endTime = std::nextafter(now, std::numeric_limits<double>::infinity());
    }
    call();
  }
}
