#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Every line is kept for the tests that read the log back; only the echo to stderr depends on
// the level and on --verbose.
TEST(Log, VerboseLinesAreKeptAlwaysAndEchoedOnlyWhenAsked) {
  struct Case {
    void (*write)(std::string_view);
    bool verbose;
    const char* echoed;  // what reaches stderr; "" for nothing
  };
  const Case cases[] = {
      {&Log::Verbose, false, ""},
      {&Log::Verbose, true, "当前次数：3\n"},
      {&Log::Info, false, "当前次数：3\n"},
      {&Log::Warning, false, "warning: 当前次数：3\n"},
      {&Log::Error, false, "error: 当前次数：3\n"},
  };
  Log::SetEcho(true);  // a game world of an earlier test may have muted it
  for (const Case& c : cases) {
    Runtime rt;
    Log::SetVerbose(c.verbose);
    ::testing::internal::CaptureStderr();
    c.write("当前次数：3");
    const std::string err = ::testing::internal::GetCapturedStderr();
    Log::SetVerbose(false);
    EXPECT_EQ(err, c.echoed) << "verbose " << c.verbose;
    EXPECT_EQ(Log::Count("当前次数：3"), 1u);
  }
}

}  // namespace
}  // namespace engine
