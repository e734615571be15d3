/*
 * Checks that the game's own launch options, channel and ads, pass through the engine's parser
 * into GameValue and appear in its help, and that a bad value gives a one-line error. Each test
 * goes through Parse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/LaunchOptions.h"
#include "game/Boot.h"

namespace {

using engine::LaunchParse;

LaunchParse Parse(std::initializer_list<const char*> args) {
  // The declarations live beside the boot; naming it keeps them in the program.
  [[maybe_unused]] auto* boot = &game::Boot;
  std::vector<std::string> v(args.begin(), args.end());
  return engine::ParseLaunchOptions(v);
}

TEST(BootOptions, TheStoreChannelAndTheAdsReachTheGame) {
  LaunchParse p = Parse({"--channel", "huawei", "--ads=fail", "--headless"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.GameValue("channel"), "huawei");
  EXPECT_EQ(p.options.GameValue("ads"), "fail");
  EXPECT_TRUE(p.options.headless);

  LaunchParse none = Parse({});
  // With no argument given, GameValue returns the caller's fallback.
  EXPECT_EQ(none.options.GameValue("ads", "fill"), "fill") << "ads fill when nothing is said";

  const std::string help = engine::LaunchOptionsHelp("remote-riddles");
  // The newline and two spaces make sure the option starts its own help line and is not just
  // mentioned in another.
  for (const char* name : {"--channel NAME", "--ads fill|fail"})
    EXPECT_NE(help.find(std::string("\n  ") + name), std::string::npos) << name;
}

TEST(BootOptions, BadValuesAreOneLineEach) {
  struct BadCase {
    std::initializer_list<const char*> args;
    const char* fragment;
  };
  // The last case gives a good channel first, so the empty one after it must still be refused.
  const BadCase cases[] = {
      {{"--ads", "maybe"}, "expected fill or fail"},
      {{"--channel", "a b"}, "bad channel name"},
      {{"--channel", "../x"}, "bad channel name"},
      {{"--channel", "ok", "--channel="}, "bad channel name"},
  };
  for (const BadCase& c : cases) {
    LaunchParse p = Parse(c.args);
    EXPECT_FALSE(p.ok()) << *c.args.begin();
    EXPECT_NE(p.error.find(c.fragment), std::string::npos) << "got: " << p.error;
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line: " << p.error;
  }
}

}  // namespace
