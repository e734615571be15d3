/*
 * Runs the registered frame-scene benchmarks under Google Benchmark, exiting with 1 on
 * unrecognized arguments.
 */
#include <benchmark/benchmark.h>

#include "bench/FrameScenes.h"

int main(int argc, char** argv) {
  bench::RegisterFrameScenes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
