#pragma once
// Counts heap allocations made through global operator new / new[] (replaced in AllocCounter.cpp),
// so benchmarks can show that a hot path does not allocate.
#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

uint64_t AllocationCount();

// Reports allocations per iteration of the measured loop as the counter "allocs_per_iter":
//   bench::AllocWatch watch(state);
//   for (auto _ : state) { ... }
//   watch.Report();
class AllocWatch {
public:
  explicit AllocWatch(benchmark::State& state) : m_state(state), m_start(AllocationCount()) {}
  void Report() {
    uint64_t n = AllocationCount() - m_start;
    double iters = m_state.iterations() > 0 ? static_cast<double>(m_state.iterations()) : 1.0;
    m_state.counters["allocs_per_iter"] = benchmark::Counter(static_cast<double>(n) / iters);
  }

private:
  benchmark::State& m_state;
  uint64_t m_start;
};

}  // namespace bench
