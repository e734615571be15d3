# The plug-in thread stress test (tests/game/sdk/PluginThreadStressTest.cpp), a second time under
# ThreadSanitizer.
#
# In a build with -fsanitize=thread (the "tsan" preset) this file defines rr_tsan_stress: the stress
# test linked with just the sources it exercises, so that scripts/test.sh builds little more than
# the thread-facing code with the sanitizer. In every other build it registers the test
# "tsan.PluginThreadStress", which runs the binary of build/tsan (skipped when that has not been
# built; scripts/test.sh always builds it first).

if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=thread")
  file(GLOB _rr_tsan_engine CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/engine/core/*.cpp ${PROJECT_SOURCE_DIR}/engine/platform/*.cpp)
  set(_rr_tsan_sources
    ${CMAKE_CURRENT_SOURCE_DIR}/game/sdk/PluginThreadStressTest.cpp
    ${_rr_tsan_engine}
    ${PROJECT_SOURCE_DIR}/engine/ui/Camera.cpp
    ${PROJECT_SOURCE_DIR}/engine/ui/Canvas.cpp
    ${PROJECT_SOURCE_DIR}/game/framework/TQEventManager.cpp
    ${PROJECT_SOURCE_DIR}/game/framework/TQSchedule.cpp
    ${PROJECT_SOURCE_DIR}/game/framework/TQSingleton.cpp
    ${PROJECT_SOURCE_DIR}/game/sdk/Loom.cpp
    ${PROJECT_SOURCE_DIR}/game/sdk/TQAdsManager.cpp
    ${PROJECT_SOURCE_DIR}/game/sdk/TQAdsUnit.cpp
    ${PROJECT_SOURCE_DIR}/game/sdk/TQPluginSDK.cpp
    ${PROJECT_SOURCE_DIR}/game/sdk/TQPluginSDKAndroid.cpp
    ${PROJECT_SOURCE_DIR}/game/sdk/TQPluginSDKUtils.cpp)
  add_executable(rr_tsan_stress EXCLUDE_FROM_ALL ${_rr_tsan_sources})
  target_include_directories(rr_tsan_stress PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(rr_tsan_stress PRIVATE RR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # SDL for engine/core's background threads, which set their priority through it.
  target_link_libraries(rr_tsan_stress PRIVATE GTest::gtest GTest::gtest_main nlohmann_json::nlohmann_json
                        SDL2::SDL2 Threads::Threads)
else()
  set(_rr_tsan_binary "${PROJECT_SOURCE_DIR}/build/tsan/tests/rr_tsan_stress")
  add_test(NAME tsan.PluginThreadStress
    COMMAND sh -c "test -x \"$1\" || { echo \"not built: $1 (scripts/test.sh builds it)\"; exit 77; }; exec \"$1\""
            tsan "${_rr_tsan_binary}")
  set_tests_properties(tsan.PluginThreadStress PROPERTIES SKIP_RETURN_CODE 77
    ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1")
endif()
