/*
 * Checks the parser that turns command-line arguments into launch options or one line of error
 * text. Most tests pass a short argument list through a helper, then look at ok() first and at
 * single options after it. Wrong command lines sit in a table that pairs each with a piece of the
 * message it must produce. A last test checks the layout of the help text.
 */
#include "engine/automation/LaunchOptions.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

LaunchParse Parse(std::initializer_list<const char*> args) {
  std::vector<std::string> v(args.begin(), args.end());
  return ParseLaunchOptions(v);
}

TEST(LaunchOptions, DefaultsWithoutArguments) {
  LaunchParse p = Parse({});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_FALSE(p.options.headless);
  EXPECT_EQ(p.options.screenWidth, 1136);
  EXPECT_EQ(p.options.screenHeight, 640);
  // Tells a default size from one the user asked for, which the width and height alone can't show.
  EXPECT_FALSE(p.options.screenGiven);
  EXPECT_EQ(p.options.ads, LaunchOptions::Ads::Fill);
  EXPECT_EQ(p.options.frames, 0);
  EXPECT_EQ(p.options.renderer, LaunchOptions::RendererKind::Auto);
  EXPECT_FALSE(p.options.verbose) << "traces of play stay off a player's console";
}

// Mixes both ways of giving a value, "--lang jp" and "--ads=fail", and puts switches without a
// value in between, so a switch that swallowed its neighbour would be noticed.
TEST(LaunchOptions, EveryOptionTakesItsValue) {
  LaunchParse p = Parse({"--headless", "--data-dir", "/tmp/d", "--lang", "jp", "--screen", "800x600", "--channel",
                         "huawei", "--ads=fail", "--script", "s.txt", "--screenshot-dir", "shots", "--demo",
                         "--renderer", "software", "--verbose", "--draw-all"});
  ASSERT_TRUE(p.ok()) << p.error;
  const LaunchOptions& o = p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.lang, "jp");
  EXPECT_EQ(o.screenWidth, 800);
  EXPECT_EQ(o.screenHeight, 600);
  EXPECT_TRUE(o.screenGiven);
  EXPECT_EQ(o.channel, "huawei");
  EXPECT_EQ(o.ads, LaunchOptions::Ads::Fail);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.screenshotDir, "shots");
  EXPECT_TRUE(o.demo);
  EXPECT_EQ(o.renderer, LaunchOptions::RendererKind::Software);
  EXPECT_TRUE(o.verbose);
  // Comes from the last argument, so it also shows that parsing went through to the end.
  EXPECT_TRUE(o.drawAll);
}

TEST(LaunchOptions, FramesForSmokeRuns) {
  LaunchParse p = Parse({"--headless", "--frames", "30"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.frames, 30);
}

TEST(LaunchOptions, LaterRepetitionWins) {
  // The second size also uses a capital X and the "=" form; both numbers have to come from it,
  // with nothing left of 800x600.
  LaunchParse p = Parse({"--screen", "800x600", "--screen=1280X720"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.screenWidth, 1280);
  EXPECT_EQ(p.options.screenHeight, 720);
}

TEST(LaunchOptions, GoodLanguageCodes) {
  // Besides plain codes, the list has forms found in locale settings, with a region, an encoding
  // such as ".UTF-8" or a modifier such as "@euro".
  for (const char* code : {"en", "ch", "jp", "ja", "zh-cn", "zh-TW", "ko", "zh_CN.UTF-8", "ja_JP@euro", "zh-Hant-HK"})
    EXPECT_TRUE(Parse({"--lang", code}).ok()) << code;
}

// One wrong command line. args must not be empty, since the loop prints its first entry when a
// check fails.
struct BadCase {
  std::vector<const char*> args;
  const char* fragment;  // expected in the one error line
};

TEST(LaunchOptions, BadCommandLinesSayWhatIsWrong) {
  // Some rows look almost right. "--script --headless" shows that an option is not taken as a
  // value, "8x6" and "99999x600" have the right form but an unacceptable size, and the last row
  // joins two options that are valid apart but not together.
  const BadCase cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-h"}, "unexpected argument '-h'"},
      {{"extra"}, "unexpected argument 'extra'"},
      {{"--"}, "unexpected argument '--'"},
      {{"--screen"}, "needs a value"},
      {{"--script", "--headless"}, "'--script' needs a value"},
      {{"--screen", "800"}, "WIDTHxHEIGHT"},
      {{"--screen", "800x"}, "WIDTHxHEIGHT"},
      {{"--screen", "x600"}, "WIDTHxHEIGHT"},
      {{"--screen", "8x6"}, "WIDTHxHEIGHT"},
      {{"--screen", "800x600x2"}, "WIDTHxHEIGHT"},
      {{"--screen", "-800x600"}, "WIDTHxHEIGHT"},
      {{"--screen", "99999x600"}, "WIDTHxHEIGHT"},
      {{"--ads", "maybe"}, "expected fill or fail"},
      {{"--frames", "0"}, "whole number of frames"},
      {{"--frames", "ten"}, "whole number of frames"},
      {{"--frames", "10.5"}, "whole number of frames"},
      {{"--lang", "klingon-language-name"}, "unknown language"},
      {{"--lang", "x"}, "unknown language"},
      {{"--lang", "zh;rm"}, "unknown language"},
      {{"--channel", "a b"}, "bad channel name"},
      {{"--channel", "../x"}, "bad channel name"},
      {{"--renderer", "gpu"}, "expected auto, software or accelerated"},
      {{"--headless=yes"}, "takes no value"},
      {{"--verbose=1"}, "takes no value"},
      {{"--data-dir="}, "needs a folder"},
      {{"--script", "s.txt", "--frames", "3"}, "do not go together"},
  };
  for (const BadCase& c : cases) {
    std::vector<std::string> args(c.args.begin(), c.args.end());
    // Calls the parser directly, because the helper takes only an initializer list and the table
    // holds vectors.
    LaunchParse p = ParseLaunchOptions(args);
    EXPECT_FALSE(p.ok()) << args[0];
    // Looks for a fragment instead of the full text, so the wording around it may change without
    // breaking the table.
    EXPECT_NE(p.error.find(c.fragment), std::string::npos) << "got: " << p.error;
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line: " << p.error;
  }
}

TEST(LaunchOptions, HelpListsEveryOptionOnItsOwnLine) {
  const std::string help = LaunchOptionsHelp("remote-riddles");
  // The search puts a line break and two spaces before each name, so a mention in the middle of
  // another option's description doesn't count. A new option has to be added to this list by hand.
  for (const char* name : {"--headless", "--data-dir DIR", "--lang CODE", "--screen WxH", "--channel NAME",
                           "--ads fill|fail", "--script FILE", "--screenshot-dir DIR", "--demo", "--frames N",
                           "--renderer", "--verbose", "--draw-all", "--help", "--version"})
    EXPECT_NE(help.find(std::string("\n  ") + name), std::string::npos) << name;
}

}  // namespace
}  // namespace engine
