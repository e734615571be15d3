/*
 * Checks how the language is chosen, how the data folder is found and prepared, which URLs reach
 * the opener, and that settings belong to one Runtime. The functions that read the environment
 * take it as an argument, so tables of cases run without changing the process's own variables. The
 * other tests go through Application's static calls, which name no runtime, so they create a
 * Runtime first. Tests that silence the log echo switch it back on at the end for those that
 * follow.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileUtil.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using Env = std::map<std::string, std::string>;

auto Getenv(const Env& env) {
  return [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
}

// Two kinds of miss are told apart. "xx_YY" names a language that is not recognised and gives
// Unknown; "C", "POSIX" and empty text name no language and give nullopt. Letter case, an encoding
// after the dot and a modifier after "@" do not change the answer.
TEST(LanguageTest, LocaleNames) {
  const struct {
    const char* locale;
    std::optional<SystemLanguage> want;
  } cases[] = {
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
      {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh-Hant-CN", SystemLanguage::ChineseTraditional},  // a script subtag comes before the region
      {"zh", SystemLanguage::Chinese},
      {"ja_JP.UTF-8", SystemLanguage::Japanese},
      {"ja", SystemLanguage::Japanese},
      {"ko_KR.EUC-KR", SystemLanguage::Korean},
      {"en_US.UTF-8", SystemLanguage::English},
      {"EN_gb", SystemLanguage::English},
      {"de_DE@euro", SystemLanguage::German},
      {"fr", SystemLanguage::French},
      {"xx_YY", SystemLanguage::Unknown},
      {"C", std::nullopt},
      {"C.UTF-8", std::nullopt},
      {"POSIX", std::nullopt},
      {"", std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.want) << c.locale;
}

// LANGUAGE comes first, then LC_ALL, LC_MESSAGES and LANG. An empty LANGUAGE is passed over, so
// LANG's "ko" gives Korean. LC_ALL set to "C" ends the search instead: LANG's Japanese is not
// consulted and the answer is the default, English. Inside LANGUAGE's list ":C:ja", the empty
// entry and "C" are skipped.
TEST(LanguageTest, EnvironmentPrecedence) {
  const struct {
    Env env;
    SystemLanguage want;
  } cases[] = {
      {{}, SystemLanguage::English},
      {{{"LANG", "ja_JP.UTF-8"}}, SystemLanguage::Japanese},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "ko_KR.UTF-8"}}, SystemLanguage::Korean},
      {{{"LC_MESSAGES", "ko_KR.UTF-8"}, {"LC_ALL", "zh_TW.UTF-8"}}, SystemLanguage::ChineseTraditional},
      {{{"LC_ALL", "en_US.UTF-8"}, {"LANGUAGE", "zh_CN:en"}}, SystemLanguage::ChineseSimplified},
      {{{"LANGUAGE", ":C:ja"}, {"LANG", "en_US"}}, SystemLanguage::Japanese},  // first usable entry
      {{{"LANGUAGE", ""}, {"LANG", "ko"}}, SystemLanguage::Korean},
      {{{"LC_ALL", "C"}, {"LANG", "ja_JP"}}, SystemLanguage::English},  // the set one decides
      {{{"LANG", "tlh"}}, SystemLanguage::Unknown},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.env));
    EXPECT_EQ(LanguageFromEnvironment(Getenv(c.env)), c.want);
  }
}

// An unrecognised option gives nullopt and not Unknown as a locale would, so a caller can refuse
// it. The list is also wider in one place: "jp" is accepted beside "ja".
TEST(LanguageTest, CommandLineValues) {
  EXPECT_EQ(LanguageFromOption("zh-cn"), SystemLanguage::ChineseSimplified);
  EXPECT_EQ(LanguageFromOption("zh-TW"), SystemLanguage::ChineseTraditional);
  EXPECT_EQ(LanguageFromOption("ja"), SystemLanguage::Japanese);
  EXPECT_EQ(LanguageFromOption("jp"), SystemLanguage::Japanese);
  EXPECT_EQ(LanguageFromOption("ko"), SystemLanguage::Korean);
  EXPECT_EQ(LanguageFromOption("en"), SystemLanguage::English);
  EXPECT_EQ(LanguageFromOption("klingon"), std::nullopt);
  EXPECT_EQ(LanguageFromOption(""), std::nullopt);
  EXPECT_EQ(LanguageFromOption("C"), std::nullopt);
}

TEST(LanguageTest, OverrideWinsAndBadValueChangesNothing) {
  Runtime rt;
  Log::SetEcho(false);
  ASSERT_TRUE(Application::SetLanguageOverride("ko"));
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Korean);
  // A refused value leaves "ko" in force instead of falling back to the system's language.
  EXPECT_FALSE(Application::SetLanguageOverride("xx"));
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Korean);
  EXPECT_TRUE(Log::Contains("unknown language"));
  Log::SetEcho(true);
}

// An override is used as given, less its trailing slash, with no game folder added. Otherwise
// XDG_DATA_HOME counts if it is an absolute path; a relative or empty one is passed over for
// .local/share under HOME. With neither, the result is relative and so depends on the working
// directory.
TEST(PersistentDataPathTest, Resolution) {
  const struct {
    std::string overrideDir;
    Env env;
    std::string want;
  } cases[] = {
      {"", {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/u"}}, "/x/data/remote-riddles"},
      {"", {{"XDG_DATA_HOME", "/x/data/"}}, "/x/data/remote-riddles"},
      {"", {{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/u"}}, "/home/u/.local/share/remote-riddles"},
      {"", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/remote-riddles"},
      {"/tmp/dd/", {{"XDG_DATA_HOME", "/x/data"}}, "/tmp/dd"},
      {"", {}, "remote-riddles-data"},
  };
  for (auto& c : cases) EXPECT_EQ(ResolvePersistentDataPath(c.overrideDir, Getenv(c.env)), c.want);
}

TEST(PersistentDataPathTest, OverrideIsCreatedOnFirstUse) {
  Runtime rt;
  rrtest::TempDir dir;
  Application::SetPersistentDataPath(dir / "deep/data");
  // Setting the path leaves the disk alone; asking for it creates the folder and its parents.
  EXPECT_FALSE(FileUtil::DirectoryExists(dir / "deep"));
  EXPECT_EQ(Application::persistentDataPath(), dir / "deep/data");
  EXPECT_TRUE(FileUtil::DirectoryExists(dir / "deep/data"));
}

// A data folder the game cannot save in is a start-up error, not a log line and a game that plays
// on saving nothing.
TEST(PersistentDataPathTest, AnUnusableFolderIsRefusedAtStartUp) {
  rrtest::TempDir dir;
  rrtest::WriteFile(dir / "file", "x");
  struct Case {
    std::string path;
    const char* why;
  };
  // Each path fails at a different step: a plain file where the folder should be, a plain file in
  // place of a parent, and an existing folder that takes no new files, which /proc refuses even to
  // root.
  const Case cases[] = {
      {dir / "file", "it is not a folder"},
      {dir / "file/data", "it cannot be created"},
      {"/proc", "cannot write in it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Runtime rt;
    Application::SetPersistentDataPath(c.path);
    // The result is the reason in words; empty text means that the folder is ready.
    const std::string why = Application::PrepareDataFolder();
    EXPECT_NE(why.find("the data folder " + c.path + " cannot be used: " + c.why), std::string::npos) << why;
  }
  Runtime rt;
  Application::SetPersistentDataPath(dir / "new/data");
  EXPECT_EQ(Application::PrepareDataFolder(), "");
  EXPECT_TRUE(FileUtil::DirectoryExists(dir / "new/data"));
  EXPECT_EQ(FileUtil::List(dir / "new/data"), std::vector<std::string>{}) << "the write test leaves nothing";
}

// A process killed between writing a save's temporary file and renaming it leaves the temporary
// behind; start-up clears them (they piled up before), and nothing else.
TEST(PersistentDataPathTest, StartUpRemovesTemporariesLeftByAnInterruptedSave) {
  Log::SetEcho(false);
  Runtime rt;
  rrtest::TempDir dir;
  std::filesystem::create_directories(dir / "config/deeper");
  // A leftover is a file name followed by ".tmp-" and six characters, in the data folder or in a
  // folder directly below it.
  const std::vector<std::string> stale{"prefs.json.tmp-Ab12Cd", "config/Level.json.tmp-x9Y8z7",
                                       "config/Set.json.tmp-000000"};
  // Each of these misses in one way: no suffix, one or eight characters in place of six, a folder
  // too deep, or no file name before the suffix.
  const std::vector<std::string> kept{"prefs.json",
                                      "config/Level.json",
                                      "notes.tmp-1",
                                      "config/Set.json.tmp-toolong1",
                                      "config/deeper/Audio.json.tmp-abcdef",
                                      ".tmp-abcdef"};
  for (const auto& n : stale) rrtest::WriteFile(dir / n, "partial");
  for (const auto& n : kept) rrtest::WriteFile(dir / n, "kept");
  std::filesystem::create_directory(dir / "config/Folder.tmp-abcdef");
  rrtest::TempDir elsewhere;
  rrtest::WriteFile(elsewhere / "target", "outside");
  // The link's name fits the pattern, but it is not a regular file. Its target lies outside the
  // data folder, so the clean-up must judge the link itself and not what it points to.
  std::filesystem::create_symlink(elsewhere / "target", dir / "link.json.tmp-qwerty");

  Application::SetPersistentDataPath(dir.path());
  EXPECT_EQ(Application::PrepareDataFolder(), "");
  for (const auto& n : stale) EXPECT_FALSE(std::filesystem::exists(dir / n)) << n;
  for (const auto& n : kept) EXPECT_TRUE(std::filesystem::exists(dir / n)) << n;
  EXPECT_TRUE(FileUtil::DirectoryExists(dir / "config/Folder.tmp-abcdef"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.json.tmp-qwerty"));
  EXPECT_EQ(rrtest::ReadFile(elsewhere / "target"), "outside");
  EXPECT_EQ(Log::Count("removed 3 temporary files"), 1u);
  Log::SetEcho(true);
}

// Two copies on one data folder: the later one, having loaded the saves, would write its stale
// progress back over the earlier one's. The second is refused while the first lives, without
// touching the first one's save in flight, and the folder is free again once the first is gone.
TEST(PersistentDataPathTest, OnlyOneRuntimeAtATimeUsesADataFolder) {
  Log::SetEcho(false);
  rrtest::TempDir dir;
  // Held by pointer so that the test can end this runtime midway, which is what frees the folder.
  auto first = std::make_unique<Runtime>();
  Application::SetPersistentDataPath(dir.path());
  ASSERT_EQ(Application::PrepareDataFolder(), "");
  const std::string inFlight = "prefs.json.tmp-Ab12Cd";  // the first copy's save, not yet renamed
  // This name fits the pattern of a leftover, so a clean-up that ran before the check for another
  // copy would delete it.
  rrtest::WriteFile(dir / inFlight, "{}");
  {
    // The static calls below have to act on this newer runtime while the first still holds the
    // folder.
    Runtime second;
    Application::SetPersistentDataPath(dir.path());
    const std::string why = Application::PrepareDataFolder();
    EXPECT_EQ(why, "the data folder " + dir.path() +
                       " is in use by another copy of the game; only one may run on it at a time");
    EXPECT_TRUE(std::filesystem::exists(dir / inFlight)) << "the refused copy removed the other's temporary";
  }
  {
    Runtime elsewhere;  // another folder is not held
    rrtest::TempDir other;
    Application::SetPersistentDataPath(other.path());
    EXPECT_EQ(Application::PrepareDataFolder(), "");
  }
  first.reset();
  Runtime later;
  Application::SetPersistentDataPath(dir.path());
  EXPECT_EQ(Application::PrepareDataFolder(), "");
  Log::SetEcho(true);
}

class OpenUrlTest : public ::testing::Test {
protected:
  // rt and calls are built before this body runs, so a runtime exists when the opener is set. The
  // opener records its arguments and reports success, and no browser starts.
  OpenUrlTest() {
    Log::SetEcho(false);
    Application::SetUrlOpener([this](const std::vector<std::string>& argv) {
      calls.push_back(argv);
      return true;
    });
  }
  ~OpenUrlTest() override { Log::SetEcho(true); }
  Runtime rt;
  std::vector<std::vector<std::string>> calls;
};

TEST_F(OpenUrlTest, OnlyWebAndStoreSchemesReachTheOpener) {
  const struct {
    std::string url;
    bool opens;
  } cases[] = {
      {"https://example.org/game?id=1&x=2", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"market://details?id=com.example.game", true},
      {"https://x.y/a;rm -rf", true},
      {"https://x.y/$(reboot)`id`", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {"https://", false},
      {"httpss://x", false},
      {"https://x.y/\nsecond line", false},
      {"", false},
  };
  for (auto& c : cases) {
    calls.clear();
    Log::Clear();
    EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
    if (c.opens) {
      // Exactly the opener and the URL, untouched, as one argument: nothing is split or quoted
      // because nothing is handed to a shell.
      ASSERT_EQ(calls.size(), 1u) << c.url;
      EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", c.url}));
    } else {
      EXPECT_TRUE(calls.empty()) << c.url;
      EXPECT_TRUE(Log::Contains("OpenURL refused")) << c.url;
    }
  }
}

TEST_F(OpenUrlTest, RefusalLogStaysOneLine) {
  // Logged as it stands, the part after the line break would look like a separate entry.
  Application::OpenURL("x\nFAKE LOG LINE");
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].find('\n'), std::string::npos);
}

// The first runtime moves settings away from their defaults and the second must show the defaults
// again, which a value kept in a plain static would fail.
TEST(ApplicationTest, StateIsPerRuntime) {
  {
    Runtime rt;
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_FALSE(Application::runInBackground());
    EXPECT_TRUE(Application::multiTouchEnabled());
    EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
    Application::setTargetFrameRate(60);
    Application::setRunInBackground(true);
    Application::setMultiTouchEnabled(false);
    Application::SetScreenSize(1136, 640);
    EXPECT_EQ(Screen::width(), 1136);
    EXPECT_EQ(Screen::height(), 640);
    // Quit raises a flag on the runtime and returns; the process goes on.
    Application::Quit();
    EXPECT_TRUE(rt.quitRequested);
  }
  Runtime fresh;
  EXPECT_EQ(Application::targetFrameRate(), -1);
  EXPECT_FALSE(Application::runInBackground());
  EXPECT_TRUE(Application::multiTouchEnabled());
  EXPECT_EQ(Application::screenWidth(), 0);
  EXPECT_FALSE(fresh.quitRequested);
}

}  // namespace
}  // namespace engine
