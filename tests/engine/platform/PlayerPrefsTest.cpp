/*
 * Checks how preferences last across runs of the game by setting keys under one Runtime, letting
 * it go, and reading them back under the next. Going out of scope stands in for quitting, so the
 * inner braces matter: they make the shutdown save happen before the file is inspected or the next
 * run starts. The cases cover plain round trips, damaged or hostile files, foreign JSON values and
 * writes that fail midway. Log echo and the write fault hook are set through static calls rather
 * than on a run, so the fixture puts both back.
 */
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"
#include "tests/engine/platform/HostileFiles.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using FileUtil::testing::WriteFault;
using FileUtil::testing::WriteStage;

// Each "run" of the game is one Runtime pointed at the same data folder.
class PlayerPrefsTest : public ::testing::Test {
protected:
  PlayerPrefsTest() { Log::SetEcho(false); }
  // Clearing the hook here matters when an ASSERT leaves a test early: the injected fault would
  // otherwise carry over into the next test.
  ~PlayerPrefsTest() override {
    FileUtil::testing::SetWriteFaultHook({});
    Log::SetEcho(true);
  }
  // The data path is set once the Runtime exists and before any preference is touched, so the
  // first lookup already goes to the temporary folder.
  std::unique_ptr<Runtime> StartRun() {
    auto rt = std::make_unique<Runtime>();
    Application::SetPersistentDataPath(dir.path());
    return rt;
  }
  std::string PrefsFile() const { return dir / "prefs.json"; }

  // Belongs to the fixture while runs are locals of the test body, so the folder still exists when
  // a run saves at shutdown.
  rrtest::TempDir dir;
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestartWithoutAnExplicitSave) {
  {
    auto run = StartRun();
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::SetInt("level", 7);
    // The lowest int, written as a subtraction because 2147483648 does not fit an int literal.
    PlayerPrefs::SetInt("neg", -2147483647 - 1);
    PlayerPrefs::SetFloat("volume", 0.6f);
    PlayerPrefs::SetFloat("whole", 3.0f);
    PlayerPrefs::SetString("name", "遥控器 \"quoted\"\n");
    EXPECT_FALSE(FileUtil::FileExists(PrefsFile()));  // nothing written until Save or shutdown
  }
  ASSERT_TRUE(FileUtil::FileExists(PrefsFile()));
  auto run = StartRun();
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("neg"), -2147483647 - 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.6f);  // exactly the float that was stored
  EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 3.0f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "遥控器 \"quoted\"\n");
  // The file is plain JSON a person can read and fix.
  auto doc = nlohmann::json::parse(rrtest::ReadFile(PrefsFile()));
  // 0.6f widened to double would print as 0.6000000238418579, so this holds only if the file gets
  // the shortest text for the float.
  EXPECT_EQ(doc["volume"].dump(), "0.6");
  EXPECT_EQ(doc["level"], 7);
}

TEST_F(PlayerPrefsTest, TypesDefaultsAndDeletion) {
  {
    auto run = StartRun();
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::SetFloat("c", 2.5f);
    // A key holds one type; asking for another answers the default.
    EXPECT_EQ(PlayerPrefs::GetFloat("a", -1.f), -1.f);
    EXPECT_EQ(PlayerPrefs::GetInt("b", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("c", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 42), 42);
    // Setting a key again replaces its type along with its value, so the old int must no longer be
    // found.
    PlayerPrefs::SetString("a", "now a string");
    EXPECT_EQ(PlayerPrefs::GetInt("a", 0), 0);
    EXPECT_EQ(PlayerPrefs::GetString("a"), "now a string");
    PlayerPrefs::DeleteKey("b");
    ASSERT_TRUE(PlayerPrefs::Save());
  }
  {
    auto run = StartRun();
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_TRUE(PlayerPrefs::HasKey("c"));
    // No Save follows, so the deletion has to reach the file through the shutdown save.
    PlayerPrefs::DeleteAll();
  }
  auto run = StartRun();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, CorruptFileIsKeptAsideAndTreatedAsEmpty) {
  // In order: a cut-off object, two valid documents whose root is not an object, three NUL bytes,
  // and a good object followed by a NUL and junk. The explicit lengths (3, and 12 + 1 + 4 = 17)
  // keep the bytes from the first NUL on.
  for (const std::string& bad :
       std::vector<std::string>{"{\"level\": 3", "[1,2,3]", "\"just a string\"", std::string("\0\0\0", 3),
                                std::string("{\"level\": 3}\0junk", 17)}) {
    SCOPED_TRACE(bad);
    rrtest::TempDir d;
    rrtest::WriteFile(d / "prefs.json", bad);
    {
      Runtime rt;
      Application::SetPersistentDataPath(d.path());
      EXPECT_FALSE(PlayerPrefs::HasKey("level"));
      EXPECT_TRUE(Log::Contains("prefs.json is damaged"));
      auto names = FileUtil::List(d.path());
      // One entry means the bad file was moved rather than copied, and no new prefs.json exists
      // yet.
      ASSERT_EQ(names.size(), 1u);
      EXPECT_EQ(names[0].rfind("prefs.json.corrupt-", 0), 0u);
      EXPECT_EQ(rrtest::ReadFile(d / names[0]), bad);  // the damaged bytes are kept as they were
      PlayerPrefs::SetInt("level", 4);
    }
    Runtime rt;
    Application::SetPersistentDataPath(d.path());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
  }
}

// A link, FIFO, device or huge file named prefs.json is refused like a damaged file: not
// followed (the file it names stays as it was), not blocked on, not read without end.
class PlayerPrefsHostileTest : public PlayerPrefsTest, public ::testing::WithParamInterface<rrtest::HostileCase> {};

TEST_P(PlayerPrefsHostileTest, IsKeptAsideAndReplaced) {
  rrtest::TempDir elsewhere;
  const std::string outside = elsewhere / "passwd";
  // Valid preferences on purpose: if the link were followed, "level" would be found below.
  rrtest::WriteFile(outside, R"({"level": 9})");
  rrtest::MakeHostile(GetParam().kind, PrefsFile(), outside);
  Log::Clear();
  {
    auto run = StartRun();
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_EQ(Log::Count("prefs.json is damaged ("), 1u);
    // The refusal is the only line logged, so the lookup adds no second complaint.
    EXPECT_EQ(Log::Lines().size(), 1u);
    PlayerPrefs::SetInt("level", 2);
  }
  // A regular file here shows the save replaced the entry instead of writing through a link or
  // into a FIFO.
  EXPECT_EQ(rrtest::EntryKind(PrefsFile()), "file");
  EXPECT_EQ(rrtest::ReadFile(outside), R"({"level": 9})");
  auto names = FileUtil::List(dir.path());
  ASSERT_EQ(names.size(), 2u);
  // Index 1 relies on name order, where prefs.json sorts before the longer name it begins.
  EXPECT_EQ(names[1].rfind("prefs.json.corrupt-", 0), 0u);
  auto run = StartRun();
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
}

INSTANTIATE_TEST_SUITE_P(Entries, PlayerPrefsHostileTest, ::testing::ValuesIn(rrtest::HostileCases()),
                         rrtest::HostileName);

// Values of kinds the game never sets (a newer version's, another tool's) are not read as
// preferences but stay in the file when it is written again.
TEST_F(PlayerPrefsTest, ValuesOfOtherKindsAreKeptAsTheyWere) {
  rrtest::WriteFile(PrefsFile(),
                    R"({"ok": 5, "flag": true, "list": [1], "obj": {"a": "b"}, "nothing": null, "big": 1e40})");
  {
    auto run = StartRun();
    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("flag", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("big", 2.f), 2.f);  // beyond a float
    EXPECT_TRUE(FileUtil::FileExists(PrefsFile()));     // not treated as a corrupt file
    PlayerPrefs::SetInt("ok", 6);
    // Setting a key that holds a foreign value does overwrite it; only untouched ones are carried
    // over.
    PlayerPrefs::SetString("list", "now a string");
    ASSERT_TRUE(PlayerPrefs::Save());
  }
  const auto doc = nlohmann::json::parse(rrtest::ReadFile(PrefsFile()));
  // Comparing parsed documents leaves key order and spacing out of it.
  EXPECT_EQ(doc,
            nlohmann::json::parse(
                R"({"ok": 6, "flag": true, "list": "now a string", "obj": {"a": "b"}, "nothing": null, "big": 1e40})"));
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsOldFileAndRetries) {
  {
    auto run = StartRun();
    PlayerPrefs::SetInt("level", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("level", 2);
    FileUtil::testing::SetWriteFaultHook(
        [](WriteStage s) { return s == WriteStage::DataWritten ? WriteFault::Fail : WriteFault::None; });
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);  // still held in memory
    EXPECT_EQ(nlohmann::json::parse(rrtest::ReadFile(PrefsFile()))["level"], 1);
    FileUtil::testing::SetWriteFaultHook({});
    // Nothing was set since the failure, so the failed save must have left the change marked as
    // unsaved.
    EXPECT_TRUE(PlayerPrefs::Save());
  }
  auto run = StartRun();
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
}

TEST_F(PlayerPrefsTest, CrashDuringSaveLeavesThePreviousPrefs) {
  {
    auto run = StartRun();
    PlayerPrefs::SetString("lang", "ja");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetString("lang", "ko");
    FileUtil::testing::SetWriteFaultHook(
        [](WriteStage s) { return s == WriteStage::Synced ? WriteFault::Crash : WriteFault::None; });
    PlayerPrefs::Save();
    FileUtil::testing::SetWriteFaultHook([](WriteStage) { return WriteFault::Crash; });  // and at shutdown
  }
  // Cleared only after the run has ended; any earlier and the shutdown save would succeed and
  // store "ko".
  FileUtil::testing::SetWriteFaultHook({});
  auto run = StartRun();
  EXPECT_EQ(PlayerPrefs::GetString("lang"), "ja");
}

}  // namespace
}  // namespace engine
