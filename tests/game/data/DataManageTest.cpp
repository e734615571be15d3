/*
 * Drives the store of level and unlock records through its singleton and checks three traces of
 * each step: the values in memory, the bytes in the save folder and the lines in the log. The
 * usual path is to put bytes in an asset or a save, load, change a record, hand it back to be
 * written, then read the file. Level records load on Init, while the unlock record loads on the
 * first GetBarrierData. The singleton and the log outlive a single step, so tests call Restart to
 * begin a new run and clear the log just before the load they measure. Many cases also look for
 * damaged saves kept under a ".corrupt-" name and for the asset's copy in their place.
 */
#include "game/data/DataManage.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/FileUtil.h"
#include "game/data/RecordJson.h"
#include "game/data/UtilPath.h"
#include "tests/engine/platform/HostileFiles.h"
#include "tests/game/data/GameEnv.h"

namespace {

using engine::Log;

// Table assets as an author would leave them: indented, CRLF line ends, a trailing newline —
// so a copy that is not byte for byte shows.
const std::string kLevelAsset =
    "[\r\n"
    "  {\"id\": 1, \"hint\": false, \"answer\": false, \"isPass\": false},\r\n"
    "  {\"id\": 2, \"hint\": false, \"answer\": false, \"isPass\": false},\r\n"
    "  {\"id\": 3, \"hint\": false, \"answer\": false, \"isPass\": false}\r\n"
    "]\r\n";
// Parsed, this gives BarrierData{29, 1, false, false}, the value the tests below expect whenever
// the unlock record comes from the asset.
const std::string kBarrierAsset =
    "{\r\n  \"maxLevel\": 29,\r\n  \"unlockLevel\": 1,\r\n  \"unlock1\": false,\r\n  \"unlock2\": false\r\n}\r\n";
const std::string kBom = "\xEF\xBB\xBF";

class DataManageTest : public ::testing::Test {
protected:
  // The tables have to be in place before a test first loads the store. `env` is already built
  // here, since members are constructed before the constructor's body runs, so each test starts
  // with all four assets and can then remove or overwrite the ones it needs.
  DataManageTest() {
    env.assets.Write("Config/Level.json", kLevelAsset);
    env.assets.Write("Config/Barrier.json", kBarrierAsset);
    env.assets.Write("Config/Tip.json", R"([{"Id":1,"Level":1,"TipImg":"lv1_1","UnLock":false}])");
    env.assets.Write("Config/Goods.json", R"([{"Num":1,"IconID":"d_ykq","UseTarget":["sw_ds"],"IsUse":true}])");
  }
  static DataManage& Data() { return DataManage::Instance(); }
  // Must match the rows of kLevelAsset: the same three ids with each flag at its default. Adding a
  // row to the asset means adding it here too.
  static std::vector<LevelData> FreshLevels() { return {{.id = 1}, {.id = 2}, {.id = 3}}; }
  // Files next to the saves whose names start with `prefix`.
  std::vector<std::string> Aside(const std::string& prefix) const {
    std::vector<std::string> out;
    // rfind with start 0 can match only at the beginning, so this is a prefix test: for
    // "Level.json", the save itself is left out and only names beginning "Level.json.corrupt-"
    // count.
    for (const auto& n : env.SaveFolder())
      if (n.rfind(prefix + ".corrupt-", 0) == 0) out.push_back(n);
    return out;
  }

  rrtest::GameEnv env;
};

TEST_F(DataManageTest, FirstStartCopiesTheAssetsByteForByte) {
  EXPECT_FALSE(env.HasSave("Level.json"));
  Data().Init();
  EXPECT_EQ(env.ReadSave("Level.json"), kLevelAsset);
  EXPECT_EQ(Data().levelList, FreshLevels());
  // Has to come before GetBarrierData below, because that call is what creates the file.
  EXPECT_FALSE(env.HasSave("Set.json")) << "the unlock record is written when first needed";

  const BarrierData& b = Data().GetBarrierData();
  EXPECT_EQ(env.ReadSave("Set.json"), kBarrierAsset);
  EXPECT_EQ(b, (BarrierData{29, 1, false, false}));
  EXPECT_EQ(Data().hintList.size(), 1u);
  ASSERT_EQ(Data().goodsList.size(), 1u);
  EXPECT_EQ(Data().goodsList[0].UseTarget, std::vector<std::string>{"sw_ds"});
}

TEST_F(DataManageTest, LaterVersionsAreCompactAndEachChangeWritesOnlyItsFile) {
  Data().Init();
  BarrierData& b = Data().GetBarrierData();
  // Still the asset's indented bytes with CRLF. The store's own writes are compact, so even a
  // rewrite of unchanged level values would make the comparison after SetBarrierData fail.
  const std::string levelsBefore = env.ReadSave("Level.json");

  b.maxLevel = 29;
  b.UpUnlockLevel(5);
  Data().SetBarrierData(b);
  EXPECT_EQ(env.ReadSave("Set.json"), R"({"maxLevel":29,"unlockLevel":5,"unlock1":false,"unlock2":false})");
  EXPECT_EQ(env.ReadSave("Level.json"), levelsBefore);

  const std::string setBefore = env.ReadSave("Set.json");
  LevelData* l2 = Data().FindLevel(2);
  ASSERT_NE(l2, nullptr);
  l2->hint = true;
  // Handing over one record rewrites the whole list: rows 1 and 3 appear in the file with their
  // old values beside the changed row 2.
  Data().SetLevelData(*l2);
  EXPECT_EQ(env.ReadSave("Level.json"), R"([{"id":1,"hint":false,"answer":false,"isPass":false},)"
                                        R"({"id":2,"hint":true,"answer":false,"isPass":false},)"
                                        R"({"id":3,"hint":false,"answer":false,"isPass":false}])");
  EXPECT_EQ(env.ReadSave("Set.json"), setBefore);
}

TEST_F(DataManageTest, ProgressSurvivesARestart) {
  Data().Init();
  BarrierData& b = Data().GetBarrierData();
  b.UpUnlockLevel(3);
  b.unlock1 = true;
  Data().SetBarrierData(b);
  // Level 1 is changed in memory only and never handed over itself. It still has to be there after
  // the restart, because saving level 2 writes out the full list, earlier changes included.
  Data().FindLevel(1)->isPass = true;
  Data().FindLevel(2)->answer = true;
  Data().SetLevelData(*Data().FindLevel(2));
  // Copies, not references: the restart and second load refill the store, so the expected values
  // must be held outside it.
  const auto levels = Data().levelList;
  const BarrierData barrier = b;

  env.Restart();
  Data().Init();
  EXPECT_EQ(Data().levelList, levels);
  EXPECT_EQ(Data().GetBarrierData(), barrier);
}

TEST_F(DataManageTest, UnlockRecordIsReadOncePerRunAndThenKept) {
  BarrierData& first = Data().GetBarrierData();
  first.unlockLevel = 4;  // changed in memory, not written
  // The file now disagrees with memory in every field. Getting 4 back rather than 9 shows that the
  // second call did not read the file again.
  env.WriteSave("Set.json", R"({"maxLevel":30,"unlockLevel":9,"unlock1":true,"unlock2":true})");
  BarrierData& again = Data().GetBarrierData();
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(again.unlockLevel, 4);

  // The record passed in is written; the kept one stays what it was.
  BarrierData other{30, 12, false, false};
  Data().SetBarrierData(other);
  EXPECT_EQ(env.ReadSave("Set.json"), RecordJson::Write(other));
  EXPECT_EQ(Data().GetBarrierData().unlockLevel, 4);
}

// Starts at 7 and tries a lower value, the same value and the next one up. Only 8 moves the
// record, so replaying an old level cannot lock later ones.
TEST_F(DataManageTest, UnlockLevelNeverGoesDown) {
  BarrierData b{29, 7, false, false};
  b.UpUnlockLevel(4);
  EXPECT_EQ(b.unlockLevel, 7);
  b.UpUnlockLevel(7);
  EXPECT_EQ(b.unlockLevel, 7);
  b.UpUnlockLevel(8);
  EXPECT_EQ(b.unlockLevel, 8);
}

TEST_F(DataManageTest, SavesWithAByteOrderMarkAreReadAndKept) {
  env.WriteSave("Level.json", kBom + R"([{"id":1,"hint":true,"answer":false,"isPass":true}])");
  env.WriteSave("Set.json", kBom + R"({"maxLevel":30,"unlockLevel":6,"unlock1":true,"unlock2":false})");
  Data().Init();
  // The save holds one record and the asset three. One is expected, so a readable save replaces
  // the asset's rows and is not merged with them.
  EXPECT_EQ(Data().levelList, (std::vector<LevelData>{{1, true, false, true}}));
  EXPECT_EQ(Data().GetBarrierData(), (BarrierData{30, 6, true, false}));
  EXPECT_TRUE(Aside("Level.json").empty());
  EXPECT_TRUE(Aside("Set.json").empty());
  EXPECT_FALSE(Log::Contains("damaged"));

  Data().SetLevelData(Data().levelList[0]);
  EXPECT_EQ(env.ReadSave("Level.json").rfind(kBom, 0), std::string::npos) << "our own writes carry no mark";
}

// The content is a std::string so that it can carry a NUL byte; a plain C string would end there
// and lose the junk behind it.
struct DamagedSave {
  const char* what;
  std::string bytes;
};

// The cases fail at different depths: no JSON at all, the wrong outer type, list items that are
// not objects, and members of the wrong type. Text is not converted, so "true" in quotes is
// damage. The last case needs its explicit length: 10 characters of valid JSON, the NUL and 4 of
// junk make 15, and a reader that stopped at the NUL would wrongly accept it.
const DamagedSave kDamagedLevels[] = {
    {"empty file", ""},
    {"cut off mid-write", R"([{"id":1,"hint":true,"ans)"},
    {"not JSON", "\x01\x02garbage\xff"},
    {"an object, not a list", R"({"id":1})"},
    {"a list of numbers", "[1,2,3]"},
    {"a member of the wrong kind", R"([{"id":"one","hint":false}])"},
    {"a boolean as text", R"([{"id":1,"hint":"true"}])"},
    {"valid records, then a NUL byte and junk", std::string("[{\"id\":1}]\0junk", 15)},
};

TEST_F(DataManageTest, DamagedLevelSaveIsMovedAsideAndReplacedFromTheAsset) {
  for (const auto& c : kDamagedLevels) {
    SCOPED_TRACE(c.what);
    env.Restart();
    // Clears what the previous case left, above all its set-aside copy; otherwise the count of
    // exactly one below would fail from the second case on.
    std::filesystem::remove_all(env.data.path() + "/config");
    env.WriteSave("Level.json", c.bytes);
    Log::Clear();

    Data().Init();
    EXPECT_EQ(Data().levelList, FreshLevels());
    EXPECT_EQ(env.ReadSave("Level.json"), kLevelAsset);
    const auto aside = Aside("Level.json");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(env.ReadSave(aside[0]), c.bytes) << "the damaged file is kept as it was";
    EXPECT_EQ(Log::Count("Level.json"), 1u) << "one line tells what happened";

    // The game goes on: progress is written and read back as usual.
    Data().FindLevel(3)->isPass = true;
    // Proves that the replacement is a working save: the change must reach the file and come back
    // in a new run, not just sit in memory.
    Data().SetLevelData(*Data().FindLevel(3));
    env.Restart();
    Data().Init();
    EXPECT_TRUE(Data().FindLevel(3)->isPass);
  }
}

// No Init here: GetBarrierData alone has to find the damage, move the file aside and restore the
// asset. The fraction 3.5 counts as damage, whereas a whole number that is merely out of range is
// repaired in place, as a later test shows. The last case is 15 characters of JSON, a NUL and 4 of
// junk, hence the length of 20.
TEST_F(DataManageTest, DamagedUnlockSaveIsMovedAsideAndReplacedFromTheAsset) {
  const DamagedSave cases[] = {
      {"empty file", ""},
      {"cut off mid-write", R"({"maxLevel":29,"unlo)"},
      {"a list, not an object", R"([{"maxLevel":29}])"},
      {"a number as text", R"({"maxLevel":"29","unlockLevel":3})"},
      {"a fraction", R"({"maxLevel":29,"unlockLevel":3.5})"},
      {"valid, then a NUL byte and junk", std::string("{\"maxLevel\":29}\0junk", 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    env.Restart();
    std::filesystem::remove_all(env.data.path() + "/config");
    env.WriteSave("Set.json", c.bytes);
    Log::Clear();

    EXPECT_EQ(Data().GetBarrierData(), (BarrierData{29, 1, false, false}));
    EXPECT_EQ(env.ReadSave("Set.json"), kBarrierAsset);
    const auto aside = Aside("Set.json");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(env.ReadSave(aside[0]), c.bytes);
    EXPECT_EQ(Log::Count("Set.json"), 1u);
  }
}

// Links, FIFOs, devices and huge files named like a save: refused without being followed, read or
// blocked on, kept aside and replaced from the asset like any damaged save.
class DataManageHostileTest : public DataManageTest, public ::testing::WithParamInterface<rrtest::HostileCase> {};

TEST_P(DataManageHostileTest, SaveIsKeptAsideAndReplacedFromTheAsset) {
  rrtest::TempDir elsewhere;
  const std::string outside = elsewhere / "passwd";
  // A readable level save with an id the asset lacks. If a link were followed, level 7 would turn
  // up in the list instead of levels 1 to 3.
  const std::string outsideText = R"([{"id":7,"isPass":true}])";
  for (const char* save : {"Level.json", "Set.json"}) {
    SCOPED_TRACE(save);
    env.Restart();
    std::filesystem::remove_all(env.data.path() + "/config");
    // The hostile entry is made directly at the save's path, so its parent folder must exist
    // first.
    std::filesystem::create_directories(env.data.path() + "/config");
    rrtest::WriteFile(outside, outsideText);
    rrtest::MakeHostile(GetParam().kind, env.SavePath(save), outside);
    Log::Clear();

    if (std::string(save) == "Level.json") {
      Data().Init();
      EXPECT_EQ(Data().levelList, FreshLevels());
      EXPECT_EQ(env.ReadSave(save), kLevelAsset);
    } else {
      EXPECT_EQ(Data().GetBarrierData(), (BarrierData{29, 1, false, false}));
      EXPECT_EQ(env.ReadSave(save), kBarrierAsset);
    }
    // The name must now belong to a regular file. Matching bytes alone would not prove that, since
    // reading through a link can return the same content.
    EXPECT_EQ(rrtest::EntryKind(env.SavePath(save)), "file");
    EXPECT_EQ(Aside(save).size(), 1u);
    EXPECT_EQ(Log::Count(std::string(save) + " is damaged ("), 1u);
    EXPECT_EQ(rrtest::ReadFile(outside), outsideText) << "the file a link names stays as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, DataManageHostileTest, ::testing::ValuesIn(rrtest::HostileCases()),
                         rrtest::HostileName);

// The save folder itself in place of a folder: a link to a folder elsewhere (whose saves would be
// read, kept aside and rewritten there), a dangling link, a file. Kept aside like a linked save,
// never followed, and a real folder made.
TEST_F(DataManageTest, SaveFolderThatIsNotAFolderIsKeptAsideAndNeverFollowed) {
  rrtest::TempDir elsewhere;
  // Valid and unlike the asset, so following the link would show at once as unlockLevel 5 instead
  // of 1. The level text below is not JSON, so following it would lead to a file being moved aside
  // and replaced in the outside folder, which the final checks would notice.
  const std::string outsideSet = R"({"maxLevel":29,"unlockLevel":5,"unlock1":true,"unlock2":true})";
  const std::string outsideLevel = "not a save";
  const std::string config = env.data.path() + "/config";
  struct Case {
    const char* what;
    const char* kind;  // what is left aside
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a link to a folder", "link", [&] { std::filesystem::create_directory_symlink(elsewhere.path(), config); }},
      {"a dangling link", "link", [&] { std::filesystem::create_directory_symlink(elsewhere / "gone", config); }},
      {"a file", "file", [&] { rrtest::WriteFile(config, outsideSet); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env.Restart();
    // Removes the last case's folder and set-aside entry. For a symbolic link, remove_all deletes
    // the link and leaves its target alone. The "gone" folder is removed next so that the dangling
    // link really dangles.
    for (const auto& e : std::filesystem::directory_iterator(env.data.path())) std::filesystem::remove_all(e.path());
    std::filesystem::remove_all(elsewhere / "gone");
    rrtest::WriteFile(elsewhere / "Set.json", outsideSet);
    rrtest::WriteFile(elsewhere / "Level.json", outsideLevel);
    c.make();
    Log::Clear();

    Data().Init();
    BarrierData& b = Data().GetBarrierData();
    EXPECT_EQ(b, (BarrierData{29, 1, false, false})) << "the unlock record came through the link";
    EXPECT_EQ(Data().levelList, FreshLevels());
    // Both records are also changed and written, because a write could follow the link even if the
    // loads did not. The new value 2 must then be found in the real folder, while the outside
    // files keep their bytes.
    b.unlockLevel = 2;
    Data().SetBarrierData(b);
    Data().levelList[0].isPass = true;
    Data().SetLevelData(Data().levelList[0]);

    EXPECT_EQ(rrtest::EntryKind(config), "folder");
    EXPECT_NE(env.ReadSave("Set.json").find("\"unlockLevel\":2"), std::string::npos);
    std::vector<std::string> aside;
    for (const auto& e : std::filesystem::directory_iterator(env.data.path()))
      if (e.path().filename().string().rfind("config.corrupt-", 0) == 0) aside.push_back(e.path().string());
    // Two loads and two writes went through the folder, yet one entry is set aside and one line
    // logged: the first access puts it right and the later ones find a real folder.
    ASSERT_EQ(aside.size(), 1u);
    // The set-aside entry is still of its original kind, so a link was moved as a link and not
    // copied from what it names.
    EXPECT_EQ(rrtest::EntryKind(aside[0]), c.kind);
    EXPECT_EQ(Log::Count("config is damaged ("), 1u);
    EXPECT_EQ(rrtest::ReadFile(elsewhere / "Set.json"), outsideSet);
    EXPECT_EQ(rrtest::ReadFile(elsewhere / "Level.json"), outsideLevel);
    EXPECT_EQ(engine::FileUtil::List(elsewhere.path()), (std::vector<std::string>{"Level.json", "Set.json"}))
        << "nothing written or kept aside in the folder the link names";
  }
}

// Each number is limited to 1..30 by itself. In the first case maxLevel -1 becomes 1 while
// unlockLevel stays 3, although that is now above maxLevel; in the third, 1000 becomes 30 and -7
// becomes 1. The unlock flags pass through untouched.
TEST_F(DataManageTest, UnlockValuesOutsideTheLevelsAreRepairedToTheNearestSoundOne) {
  struct Case {
    const char* json;
    BarrierData expected;
  };
  const Case cases[] = {
      {R"({"maxLevel":-1,"unlockLevel":3})", {1, 3, false, false}},
      {R"({"maxLevel":29,"unlockLevel":0,"unlock1":true})", {29, 1, true, false}},
      {R"({"maxLevel":1000,"unlockLevel":-7})", {30, 1, false, false}},
      {R"({"maxLevel":0,"unlockLevel":31,"unlock2":true})", {1, 30, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    env.Restart();
    env.WriteSave("Set.json", c.json);
    Log::Clear();
    EXPECT_EQ(Data().GetBarrierData(), c.expected);
    EXPECT_EQ(Log::Count("Set.json: maxLevel"), 1u);
    // One line in total even when both numbers were repaired, as in the first line's case of 1000
    // and -7.
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(Aside("Set.json").empty()) << "a repaired record is not a damaged file";
  }
  // Sound values say nothing.
  env.Restart();
  env.WriteSave("Set.json", R"({"maxLevel":30,"unlockLevel":30})");
  Log::Clear();
  EXPECT_EQ(Data().GetBarrierData(), (BarrierData{30, 30, false, false}));
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(DataManageTest, ReadingIsLenientAboutWhatIsMissingOrUnknown) {
  // Missing members keep their defaults, unknown ones are ignored, null counts as missing and a
  // whole number written as 3.0 is a whole number.
  env.WriteSave("Level.json", R"([{"id":1,"extra":[1,2]},{"id":2.0,"hint":null,"isPass":true},{}])");
  Data().Init();
  // The empty object is not dropped: it becomes a third record holding only defaults, so the list
  // keeps the length it had in the file.
  EXPECT_EQ(Data().levelList, (std::vector<LevelData>{{.id = 1}, {.id = 2, .isPass = true}, {}}));
  EXPECT_TRUE(Aside("Level.json").empty());
}

// A save written by a newer version holds members this one does not know: they survive a load and
// a save unchanged, after the known members and in the order they were read.
TEST_F(DataManageTest, UnknownMembersSurviveALoadAndASave) {
  struct Case {
    const char* what;
    const char* file;
    std::string before;
    // Each change loads the store itself, through Init or GetBarrierData, because the loop calls
    // it straight after a restart. It must also give the same result when repeated, since it runs
    // a second time on its own output: UpUnlockLevel(3) on a record already at 3 changes nothing.
    std::function<void()> change;
    std::string after;
  };
  // In the expected text the known members come first in fixed order, then the unknown ones as
  // read: "zeta" stays ahead of "alpha", so they are not sorted. A known member given as null is
  // written with its default, but a null inside an unknown member is kept.
  const Case cases[] = {
      {"level records", "Level.json",
       R"([{"id":1,"stars":3,"hint":false,"answer":false,"isPass":false,"seen":{"at":[1,2.5]}},)"
       R"({"id":2,"note":"二","hint":null}])",
       [] {
         Data().Init();
         Data().FindLevel(1)->isPass = true;
         Data().SetLevelData(*Data().FindLevel(1));
       },
       R"([{"id":1,"hint":false,"answer":false,"isPass":true,"stars":3,"seen":{"at":[1,2.5]}},)"
       R"({"id":2,"hint":false,"answer":false,"isPass":false,"note":"二"}])"},
      {"the unlock record", "Set.json", R"({"zeta":1,"maxLevel":29,"unlockLevel":2,"alpha":[true,null]})",
       [] {
         BarrierData& b = Data().GetBarrierData();
         b.UpUnlockLevel(3);
         Data().SetBarrierData(b);
       },
       R"({"maxLevel":29,"unlockLevel":3,"unlock1":false,"unlock2":false,"zeta":1,"alpha":[true,null]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    env.WriteSave(c.file, c.before);
    env.Restart();
    Log::Clear();
    c.change();
    EXPECT_EQ(env.ReadSave(c.file), c.after);
    EXPECT_TRUE(Log::Lines().empty());
    // And again in the next run, from the file this one wrote.
    env.Restart();
    c.change();
    EXPECT_EQ(env.ReadSave(c.file), c.after);
  }
}

// Level 1 is saved normally, then saving level 2 is cut short at each of three stages of the
// write. After every one the file must equal the earlier save byte for byte, with neither half a
// list nor a missing file.
TEST_F(DataManageTest, CrashDuringASaveLeavesThePreviousSaveWhole) {
  Data().Init();
  Data().FindLevel(1)->isPass = true;
  Data().SetLevelData(*Data().FindLevel(1));
  const std::string saved = env.ReadSave("Level.json");

  using engine::FileUtil::testing::WriteFault;
  using engine::FileUtil::testing::WriteStage;
  for (WriteStage stage : {WriteStage::TempCreated, WriteStage::DataWritten, WriteStage::BeforeRename}) {
    engine::FileUtil::testing::SetWriteFaultHook(
        [stage](WriteStage s) { return s == stage ? WriteFault::Crash : WriteFault::None; });
    Data().FindLevel(2)->isPass = true;
    Data().SetLevelData(*Data().FindLevel(2));
    // The hook is global to the file code, so it is taken off at once; left in place it would also
    // cut short writes made later.
    engine::FileUtil::testing::SetWriteFaultHook(nullptr);
    EXPECT_EQ(env.ReadSave("Level.json"), saved) << static_cast<int>(stage);
  }

  // Level 2 is still marked as passed in memory, so only a fresh run shows what was really stored.
  // The absence of a set-aside file shows that the interrupted writes left nothing that reads as
  // damage.
  env.Restart();
  Data().Init();
  EXPECT_TRUE(Data().FindLevel(1)->isPass);
  EXPECT_FALSE(Data().FindLevel(2)->isPass);
  EXPECT_TRUE(Aside("Level.json").empty());
}

// The first Init fills both lists; the second finds one table gone and the other with text where a
// number belongs. Each problem is logged and the old row stays, so a failed reload does not empty
// a list already in use.
TEST_F(DataManageTest, MissingOrBrokenTablesKeepThePreviousRows) {
  Data().Init();
  ASSERT_EQ(Data().hintList.size(), 1u);
  ASSERT_EQ(Data().goodsList.size(), 1u);

  std::filesystem::remove(env.assets.root / "Config/Tip.json");
  env.assets.Write("Config/Goods.json", R"([{"Num":"many"}])");
  Log::Clear();
  Data().Init();
  EXPECT_TRUE(Log::Contains("not have tip"));
  EXPECT_TRUE(Log::Contains("\"Goods\""));
  EXPECT_EQ(Data().hintList.size(), 1u);
  EXPECT_EQ(Data().goodsList.size(), 1u);
}

TEST_F(DataManageTest, WithoutALevelTableThereAreNoLevelsAndNoSaveIsMade) {
  std::filesystem::remove(env.assets.root / "Config/Level.json");
  Data().Init();
  EXPECT_TRUE(Data().levelList.empty());
  EXPECT_FALSE(env.HasSave("Level.json"));
  EXPECT_TRUE(Log::Contains("\"Level\""));

  // A save of an earlier run still counts.
  env.WriteSave("Level.json", R"([{"id":1,"isPass":true}])");
  // A second Init in the same run reads the level save again, unlike the unlock record, which is
  // read once and kept.
  Data().Init();
  EXPECT_EQ(Data().levelList, (std::vector<LevelData>{{1, false, false, true}}));
}

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  // Takes the record by value, so it stays valid even when another listener has replaced the
  // store's list in the meantime.
  void OnLevel(LevelData d) { log->push_back(name + std::to_string(d.id)); }
  // Reloads the store from inside the notification, as the main frame's Init may.
  void Reload(LevelData d) {
    DataManage::Instance().Init();
    OnLevel(d);
  }
};

TEST_F(DataManageTest, LevelListenersRunOnceEachInTheOrderAdded) {
  Data().Init();
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"}, r{&log, "r"};
  Data().onUpdataLevel.Add(CallBack<LevelData>::From<&Listener::OnLevel>(&a));
  Data().onUpdataLevel.Add(CallBack<LevelData>::From<&Listener::Reload>(&r));
  Data().onUpdataLevel.Add(CallBack<LevelData>::From<&Listener::OnLevel>(&b));
  // The same object and method as the line above, so this second registration must not add a
  // second call. With level 2 the log reads a2, r2, b2: the order of adding, with b once, after r
  // has reloaded the store.
  Data().onUpdataLevel.Add(CallBack<LevelData>::From<&Listener::OnLevel>(&b));

  Data().SetLevelData(*Data().FindLevel(2));
  // b runs after the list it was handed was replaced, and still sees level 2.
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "r2", "b2"}));
}

TEST(UtilPathTest, SaveFilesLiveInTheConfigFolderOfTheDataFolder) {
  rrtest::GameEnv env;
  // Ends with a slash because ConfigFolderPath does too, and the file names are appended to it
  // directly.
  const std::string dir = env.data.path() + "/config/";
  EXPECT_EQ(UtilPath::ConfigFolderPath(), dir);
  EXPECT_EQ(UtilPath::levelConfigPath(), dir + "Level.json");
  EXPECT_EQ(UtilPath::setConfigPath(), dir + "Set.json");
  EXPECT_EQ(UtilPath::audioConfigPath(), dir + "Audio.json");
  EXPECT_FALSE(UtilPath::androidFavoURL.empty());
  EXPECT_TRUE(engine::Application::IsOpenableURL(UtilPath::androidMoreURL));
}

}  // namespace
