# The per-frame paths must not touch the heap once warmed up: run their benchmarks briefly and fail
# on any non-zero allocation count. Timing is not checked here.
if(RR_BUILD_BENCH)
  add_test(NAME bench_zero_allocations
    COMMAND benchmarks
      --benchmark_filter=BM_EventFire|BM_SchedulePass|BM_WarpContentScroll|BM_AnimatorAdvance|BM_PhysicsStep
      --benchmark_min_time=0.01)
  set_tests_properties(bench_zero_allocations PROPERTIES
    FAIL_REGULAR_EXPRESSION "allocs_per_iter=[1-9]"
    PASS_REGULAR_EXPRESSION "allocs_per_iter=0"
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()
