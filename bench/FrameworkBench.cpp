// Framework hot paths: event firing (against a hand-written floor and Boost.Signals2 as
// yardsticks), one scheduler pass, and the cipher. Event firing and the scheduler pass must report
// 0 allocations per iteration; BM_EventFire should stay within 1.3x BM_EventFloor at every count.
#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Runtime.h"
#include "game/framework/TQEncrypt.h"
#include "game/framework/TQEventManager.h"
#include "game/framework/TQSchedule.h"

namespace {

using Tanquil::TQEventArgs;

constexpr const char* kTag = "RewardedVideoOverADS";  // longer than the small-string buffer

struct Listener {
  long hits = 0;
  void OnEvent(const std::string&, const TQEventArgs& args) {
    if (Tanquil::TQEventArgBool(args, 0)) ++hits;
  }
};

void BM_EventFire(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  Tanquil::TQEventManager bus;
  std::vector<Listener> listeners(n);
  for (auto& l : listeners) bus.AddEvent(kTag, Tanquil::TQEventHandler::From<&Listener::OnEvent>(&l), &l);
  const TQEventArgs args{true};
  std::string_view tag = kTag;
  benchmark::DoNotOptimize(tag);  // known at run time only, as for the floor
  bus.ExecuteEvent(tag, args);
  bench::AllocWatch watch(state);
  for (auto _ : state) {
    bus.ExecuteEvent(tag, args);
    benchmark::ClobberMemory();
  }
  watch.Report();
  benchmark::DoNotOptimize(listeners.front().hits);
}
BENCHMARK(BM_EventFire)->Arg(1)->Arg(4)->Arg(64);

// The floor for BM_EventFire: the cheapest sound way to do the bus's job by hand. A tag map looked
// up by string_view (transparent hash, as the bus does) to a contiguous array of
// (thunk, receiver) delegates, each called with the map's own tag and the arguments. No removal
// marks, no liveness checks, no re-entrancy care: what is left is the look-up and the calls.
struct FloorDelegate {
  void (*fn)(void*, const std::string&, const TQEventArgs&);
  void* obj;
};
template <auto M, class T>
void FloorThunk(void* obj, const std::string& tag, const TQEventArgs& args) {
  (static_cast<T*>(obj)->*M)(tag, args);
}
struct FloorHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

void BM_EventFloor(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::unordered_map<std::string, std::vector<FloorDelegate>, FloorHash, std::equal_to<>> map;
  std::vector<Listener> listeners(n);
  auto& list = map[kTag];
  for (auto& l : listeners) list.push_back({&FloorThunk<&Listener::OnEvent, Listener>, &l});
  const TQEventArgs args{true};
  // The bus sees the tag only at run time; so must the floor, or the compiler folds the key
  // comparison into constants that no caller of a real bus would get.
  std::string_view tag = kTag;
  benchmark::DoNotOptimize(tag);
  auto fire = [&] {
    auto it = map.find(tag);
    if (it == map.end()) return;
    for (const FloorDelegate& d : it->second) d.fn(d.obj, it->first, args);
  };
  fire();
  bench::AllocWatch watch(state);
  for (auto _ : state) {
    fire();
    benchmark::ClobberMemory();
  }
  watch.Report();
  benchmark::DoNotOptimize(listeners.front().hits);
}
BENCHMARK(BM_EventFloor)->Arg(1)->Arg(4)->Arg(64);

void BM_Signals2Fire(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  boost::signals2::signal<void(const std::string&, const TQEventArgs&)> signal;
  std::vector<Listener> listeners(n);
  for (auto& l : listeners) signal.connect([&l](const std::string& t, const TQEventArgs& a) { l.OnEvent(t, a); });
  const TQEventArgs args{true};
  const std::string tag = kTag;
  signal(tag, args);
  bench::AllocWatch watch(state);
  for (auto _ : state) {
    signal(tag, args);
    benchmark::ClobberMemory();
  }
  watch.Report();
  benchmark::DoNotOptimize(listeners.front().hits);
}
BENCHMARK(BM_Signals2Fire)->Arg(1)->Arg(4)->Arg(64);

struct Ticker {
  double total = 0;
  void Tick(float dlt) { total += dlt; }
};

// A frame pass over a populated scheduler with nothing added or removed: entries of a spread of
// priorities, forever timers (some firing every frame), and a few paused registrations.
void BM_SchedulePass(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  engine::Runtime rt;
  Tanquil::TQSchedule sched;
  std::vector<Ticker> owners(n);
  for (size_t i = 0; i < n; ++i) {
    auto h = Tanquil::TQLoopHandler::From<&Ticker::Tick>(&owners[i]);
    bool paused = i % 50 == 0;
    if (i % 5 == 0) sched.AddScheduleTimer(h, &owners[i], (i % 3) * 0.05f, 0.f, -1, 1000, paused);
    else sched.AddScheduleEntry(h, &owners[i], static_cast<int32_t>(i % 7) * 100, paused);
  }
  sched.RunSchedule(1.f / 60);  // the sort after the additions
  bench::AllocWatch watch(state);
  for (auto _ : state) {
    sched.RunSchedule(1.f / 60);
    benchmark::ClobberMemory();
  }
  watch.Report();
  benchmark::DoNotOptimize(owners.front().total);
}
BENCHMARK(BM_SchedulePass)->Arg(1000);

void BM_XXTEA(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> data(n);
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(i * 31 + 7);
  const std::string key = "TQConfigKey123";
  bench::AllocWatch watch(state);
  for (auto _ : state) {
    auto c = Tanquil::TQEncrypt::Encrypt(data, key);
    benchmark::DoNotOptimize(c.data());
  }
  watch.Report();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(BM_XXTEA)->Arg(1024)->Arg(65536);

}  // namespace
