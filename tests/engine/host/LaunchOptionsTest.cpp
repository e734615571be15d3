/*
 * Checks how command-line words become launch options, and what is said when they are wrong. The
 * tests hand a list of words to the parser and look at the result, which holds either filled-in
 * options or one line of error text. Games can add options of their own, and those go through the
 * same parsing, checking and help listing. Such declarations last beyond a single parse, so later
 * calls see them.
 */
#include "engine/host/LaunchOptions.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Lets a test write its arguments as plain literals. The program name is not among them: the
// parser gets only what follows it.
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
  // Tells the default size from the same size asked for, which the width and height alone cannot
  // show.
  EXPECT_FALSE(p.options.screenGiven);
  EXPECT_TRUE(p.options.game.empty());
  EXPECT_EQ(p.options.frames, 0);
  EXPECT_EQ(p.options.renderer, LaunchOptions::RendererKind::Auto);
  EXPECT_FALSE(p.options.verbose) << "traces of play stay off a player's console";
}

// Options with a value and bare switches are mixed, so a switch that swallowed the next word, or a
// value left unread, would upset a later check.
TEST(LaunchOptions, EveryOptionTakesItsValue) {
  LaunchParse p =
      Parse({"--headless", "--data-dir", "/tmp/d", "--lang", "jp", "--screen", "800x600", "--script", "s.txt",
             "--screenshot-dir", "shots", "--demo", "--renderer", "software", "--verbose", "--draw-all"});
  ASSERT_TRUE(p.ok()) << p.error;
  const LaunchOptions& o = p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.lang, "jp");
  EXPECT_EQ(o.screenWidth, 800);
  EXPECT_EQ(o.screenHeight, 600);
  EXPECT_TRUE(o.screenGiven);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.screenshotDir, "shots");
  EXPECT_TRUE(o.demo);
  EXPECT_EQ(o.renderer, LaunchOptions::RendererKind::Software);
  EXPECT_TRUE(o.verbose);
  EXPECT_TRUE(o.drawAll);
}

TEST(LaunchOptions, FramesForSmokeRuns) {
  LaunchParse p = Parse({"--headless", "--frames", "30"});
  ASSERT_TRUE(p.ok()) << p.error;
  // Without the option frames is 0, so 0 stands for no limit given; that is why an explicit
  // "--frames 0" is refused in the table of bad cases.
  EXPECT_EQ(p.options.frames, 30);
}

TEST(LaunchOptions, LaterRepetitionWins) {
  // Also covers both spellings, the value as the next word or after an equals sign, and a capital
  // X between the numbers.
  LaunchParse p = Parse({"--screen", "800x600", "--screen=1280X720"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.screenWidth, 1280);
  EXPECT_EQ(p.options.screenHeight, 720);
}

TEST(LaunchOptions, GoodLanguageCodes) {
  // Accepts short codes, hyphenated tags and the forms found in locale variables, with an encoding
  // or modifier after the region.
  for (const char* code : {"en", "ch", "jp", "ja", "zh-cn", "zh-TW", "ko", "zh_CN.UTF-8", "ja_JP@euro", "zh-Hant-HK"})
    EXPECT_TRUE(Parse({"--lang", code}).ok()) << code;
}

// The fragment is only part of the message, so the wording around it may change without breaking a
// case.
struct BadCase {
  std::vector<const char*> args;
  const char* fragment;  // expected in the one error line
};

TEST(LaunchOptions, BadCommandLinesSayWhatIsWrong) {
  // A few cases look alike but test different rules. "--script --headless" must not take the next
  // option as its value. "8x6" and "99999x600" are well formed but out of range. "--script" and
  // "--frames" are each valid alone and refused only together.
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
      {{"--frames", "0"}, "whole number of frames"},
      {{"--frames", "ten"}, "whole number of frames"},
      {{"--frames", "10.5"}, "whole number of frames"},
      {{"--lang", "klingon-language-name"}, "unknown language"},
      {{"--lang", "x"}, "unknown language"},
      {{"--lang", "zh;rm"}, "unknown language"},
      {{"--renderer", "gpu"}, "expected auto, software or accelerated"},
      {{"--headless=yes"}, "takes no value"},
      {{"--verbose=1"}, "takes no value"},
      {{"--data-dir="}, "needs a folder"},
      {{"--script", "s.txt", "--frames", "3"}, "do not go together"},
  };
  for (const BadCase& c : cases) {
    // Each case has at least one argument, which the failure message below relies on when it
    // prints args[0].
    std::vector<std::string> args(c.args.begin(), c.args.end());
    LaunchParse p = ParseLaunchOptions(args);
    EXPECT_FALSE(p.ok()) << args[0];
    EXPECT_NE(p.error.find(c.fragment), std::string::npos) << "got: " << p.error;
    // The message is meant for a console, where it has to fit on one line.
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line: " << p.error;
  }
}

TEST(LaunchOptions, HelpListsEveryOptionOnItsOwnLine) {
  // The search text starts with a line break and two spaces, so a name mentioned inside another
  // option's description does not count.
  const std::string help = LaunchOptionsHelp("remote-riddles");
  for (const char* name :
       {"--headless", "--data-dir DIR", "--lang CODE", "--screen WxH", "--script FILE", "--screenshot-dir DIR",
        "--demo", "--frames N", "--renderer", "--verbose", "--draw-all", "--help", "--version"})
    EXPECT_NE(help.find(std::string("\n  ") + name), std::string::npos) << name;
}

// An option the engine does not know is the game's to declare: parsed, checked and listed as the
// engine's own are.
TEST(LaunchOptions, TheGamesOwnOptionsAreTakenAsDeclared) {
  // The check returns an empty string to accept a value and the reason to refuse it. The second
  // field is the placeholder shown in help and in the "needs a value" message.
  DeclareGameOption({"flavour", "sweet|sour", "what the test tastes", [](const std::string& v) {
                       return v == "sweet" || v == "sour" ? std::string() : "expected sweet or sour, got '" + v + "'";
                     }});
  // The engine's own names stay the engine's.
  DeclareGameOption({"screen", "X", "taken", [](const std::string&) { return std::string("never asked"); }});

  LaunchParse p = Parse({"--flavour", "sweet", "--screen", "800x600", "--flavour=sour"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.GameValue("flavour"), "sour") << "a later repetition wins";
  // Had the game's "screen" replaced the engine's, its check would have refused the value and the
  // parse would have failed.
  EXPECT_EQ(p.options.screenWidth, 800);
  // "colour" was never declared: asking for it is no error and gives the fallback passed in.
  EXPECT_EQ(p.options.GameValue("colour", "none"), "none") << "not given: the fallback";

  // The parser puts the option's name before the reason given by the check: "salty" yields
  // "expected sweet or sour, got 'salty'", with "option '--flavour': " in front.
  for (const BadCase& c : {BadCase{{"--flavour", "salty"}, "option '--flavour': expected sweet or sour, got 'salty'"},
                           BadCase{{"--flavour"}, "'--flavour' needs a value (sweet|sour)"},
                           BadCase{{"--colour", "red"}, "unknown option '--colour'"}}) {
    LaunchParse bad = ParseLaunchOptions(std::vector<std::string>(c.args.begin(), c.args.end()));
    EXPECT_NE(bad.error.find(c.fragment), std::string::npos) << "got: " << bad.error;
  }
  EXPECT_NE(LaunchOptionsHelp("remote-riddles").find("\n  --flavour sweet|sour  "), std::string::npos);

  // Declared again, the option takes the new check.
  DeclareGameOption({"flavour", "ANY", "anything", nullptr});
  // Now declared with a null check, which accepts whatever it is given, so the "salty" refused
  // above goes through.
  EXPECT_EQ(Parse({"--flavour", "salty"}).options.GameValue("flavour"), "salty");
}

}  // namespace
}  // namespace engine
