/*
 * Exercises the file helpers on real files in a temporary folder: reading, atomic writing, moving
 * aside, creating folders and appending. The atomic write fills a temporary file beside the target
 * and renames it over the target. A hook can stop it at a chosen stage, either as a failure, which
 * cleans up, or as a crash, which leaves the temporary behind. The tests then compare the folder's
 * listing and the bytes on disk with what should have survived.
 */
#include "engine/platform/FileUtil.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using FileUtil::testing::WriteFault;
using FileUtil::testing::WriteStage;

class FileUtilTest : public ::testing::Test {
protected:
  FileUtilTest() { Log::SetEcho(false); }
  ~FileUtilTest() override {
    // The hook outlives the fixture, so a fault left in place would also break the writes of later
    // tests.
    FileUtil::testing::SetWriteFaultHook({});
    Log::SetEcho(true);
  }
  // Makes the atomic write fail or "crash" at one stage.
  static void FaultAt(WriteStage stage, WriteFault fault) {
    // The lambda copies stage and fault, because it is called after FaultAt has returned. Other
    // stages get None and run normally.
    FileUtil::testing::SetWriteFaultHook([=](WriteStage s) { return s == stage ? fault : WriteFault::None; });
  }

  Runtime rt;
  rrtest::TempDir dir;
};

TEST_F(FileUtilTest, ReadSkipsLeadingByteOrderMarkOnly) {
  const std::string bom = "\xEF\xBB\xBF";
  rrtest::WriteFile(dir / "a.json", bom + "{\"k\":\"中文\"}");
  rrtest::WriteFile(dir / "b.txt", "x" + bom + "y");
  rrtest::WriteFile(dir / "c.txt", bom);
  EXPECT_EQ(FileUtil::ReadAllText(dir / "a.json"), "{\"k\":\"中文\"}");
  EXPECT_EQ(FileUtil::ReadAllText(dir / "b.txt"), "x" + bom + "y");
  // A file with nothing but the mark reads as empty text, which is a success and differs from the
  // nullopt of a failed read.
  EXPECT_EQ(FileUtil::ReadAllText(dir / "c.txt"), "");
}

TEST_F(FileUtilTest, ReadingMissingFileIsQuietButReadingAFolderIsLogged) {
  EXPECT_FALSE(FileUtil::ReadAllText(dir / "none.json"));
  EXPECT_TRUE(Log::Lines().empty());
  EXPECT_FALSE(FileUtil::ReadAllText(dir.path()));
  EXPECT_TRUE(Log::Contains("cannot read"));
}

TEST_F(FileUtilTest, AtomicWriteReplacesContentAndLeavesOnlyTheFile) {
  const std::string path = dir / "Level.json";
  rrtest::WriteFile(path, "old");
  ASSERT_TRUE(FileUtil::WriteAllTextAtomic(path, "new text"));
  EXPECT_EQ(rrtest::ReadFile(path), "new text");
  ASSERT_TRUE(FileUtil::WriteAllTextAtomic(path, "[1]", /*withByteOrderMark=*/true));
  EXPECT_EQ(rrtest::ReadFile(path), "\xEF\xBB\xBF[1]");
  EXPECT_EQ(FileUtil::ReadAllText(path), "[1]");
  EXPECT_EQ(FileUtil::List(dir.path()), std::vector<std::string>{"Level.json"});
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // A rename carries the temporary's mode over to the real name, so a temporary left private to
  // its owner would make the saved file private too.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Every failure point of the write: the old file survives whole, the temporary file is cleaned
// up, the failure is reported and logged.
TEST_F(FileUtilTest, FailedWriteKeepsOldContentAndRemovesTemp) {
  for (WriteStage stage :
       {WriteStage::TempCreated, WriteStage::DataWritten, WriteStage::Synced, WriteStage::BeforeRename}) {
    SCOPED_TRACE(static_cast<int>(stage));
    const std::string path = dir / "Set.json";
    rrtest::WriteFile(path, "{\"old\":1}");
    Log::Clear();
    FaultAt(stage, WriteFault::Fail);
    EXPECT_FALSE(FileUtil::WriteAllTextAtomic(path, "{\"new\":2}"));
    EXPECT_EQ(rrtest::ReadFile(path), "{\"old\":1}");
    EXPECT_EQ(FileUtil::List(dir.path()), std::vector<std::string>{"Set.json"});
    EXPECT_TRUE(Log::Contains("Set.json"));
  }
}

TEST_F(FileUtilTest, WriteIntoMissingFolderOrOntoAFolderFails) {
  // The write does not create missing parents; a caller has to make the folder first.
  EXPECT_FALSE(FileUtil::WriteAllTextAtomic(dir / "no/such/dir/x.json", "x"));
  EXPECT_FALSE(FileUtil::DirectoryExists(dir / "no"));

  ASSERT_TRUE(FileUtil::CreateDirectories(dir / "sub"));
  rrtest::WriteFile(dir / "sub/keep.txt", "keep");
  EXPECT_FALSE(FileUtil::WriteAllTextAtomic(dir / "sub", "x"));  // rename onto a folder
  EXPECT_EQ(FileUtil::List(dir.path()), std::vector<std::string>{"sub"});
  EXPECT_EQ(FileUtil::List(dir / "sub"), std::vector<std::string>{"keep.txt"});
}

TEST_F(FileUtilTest, WriteIntoReadOnlyFolderFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  const std::string path = dir / "ro/Audio.json";
  ASSERT_TRUE(FileUtil::CreateDirectories(dir / "ro"));
  rrtest::WriteFile(path, "old");
  ::chmod((dir / "ro").c_str(), 0555);
  // The old file itself is writable, but a folder without write permission takes no new temporary.
  // The write must fail here and not fall back to overwriting the file in place.
  EXPECT_FALSE(FileUtil::WriteAllTextAtomic(path, "new"));
  EXPECT_EQ(rrtest::ReadFile(path), "old");
  ::chmod((dir / "ro").c_str(), 0755);  // so the folder can be cleaned up
}

// A process killed part-way leaves its temporary file behind, but the real file is never touched
// before the rename: a reader sees the old content whole, and the next write still works.
TEST_F(FileUtilTest, CrashMidWriteLeavesRealFileUntouched) {
  for (WriteStage stage : {WriteStage::DataWritten, WriteStage::Synced, WriteStage::BeforeRename}) {
    SCOPED_TRACE(static_cast<int>(stage));
    // Each stage gets its own folder, since a crash leaves a temporary behind and the listing
    // below must hold exactly two names.
    rrtest::TempDir d;
    const std::string path = d / "Level.json";
    rrtest::WriteFile(path, "[old]");
    FaultAt(stage, WriteFault::Crash);
    EXPECT_FALSE(FileUtil::WriteAllTextAtomic(path, std::string(100000, 'n')));
    // With the fault still set, the write of "[new]" below would stop as well.
    FileUtil::testing::SetWriteFaultHook({});

    auto names = FileUtil::List(d.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Level.json");
    // rfind from position 0 tests the start of the name alone. The two indexes rely on List's
    // order, with the shorter name first.
    EXPECT_EQ(names[1].rfind("Level.json.tmp-", 0), 0u) << names[1];
    EXPECT_EQ(FileUtil::ReadAllText(path), "[old]");

    ASSERT_TRUE(FileUtil::WriteAllTextAtomic(path, "[new]"));
    EXPECT_EQ(FileUtil::ReadAllText(path), "[new]");
  }
}

TEST_F(FileUtilTest, MoveAsideKeepsEveryCopy) {
  const std::string path = dir / "prefs.json";
  rrtest::WriteFile(path, "broken 1");
  auto first = FileUtil::MoveAside(path);
  // The same name breaks a second time, so the second move has to find a free name and not replace
  // the first copy.
  rrtest::WriteFile(path, "broken 2");
  auto second = FileUtil::MoveAside(path);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_FALSE(FileUtil::FileExists(path));
  EXPECT_EQ(rrtest::ReadFile(*first), "broken 1");
  EXPECT_EQ(rrtest::ReadFile(*second), "broken 2");
  EXPECT_FALSE(FileUtil::MoveAside(dir / "missing.json"));
}

TEST_F(FileUtilTest, CreateDirectoriesIsRecursiveAndRefusesAFile) {
  EXPECT_TRUE(FileUtil::CreateDirectories(dir / "a/b/c"));
  EXPECT_TRUE(FileUtil::DirectoryExists(dir / "a/b/c"));
  EXPECT_TRUE(FileUtil::CreateDirectories(dir / "a/b/c"));  // already there
  rrtest::WriteFile(dir / "f", "");
  // A plain file blocks the call both as the last part of the path and as a parent.
  EXPECT_FALSE(FileUtil::CreateDirectories(dir / "f"));
  EXPECT_FALSE(FileUtil::CreateDirectories(dir / "f/g"));
  // List gives bare names of direct entries, so "c" inside "b" does not show. A missing folder
  // gives an empty list.
  EXPECT_EQ(FileUtil::List(dir / "a"), std::vector<std::string>{"b"});
  EXPECT_TRUE(FileUtil::List(dir / "missing").empty());
}

// Appends are whole lines: a file left ending inside a line gets a line break before the data, and
// a write the disk cuts short leaves nothing of the data behind.
TEST_F(FileUtilTest, AppendsAreWholeLines) {
  struct Case {
    const char* what;
    std::string before;  // "" for no file
    bool endedMidLine;
  };
  // The last case ends with two bytes of a three-byte UTF-8 character. The line break goes after
  // them and the cut bytes stay, so the damage is confined to that one line.
  const Case cases[] = {
      {"no file yet", "", false},
      {"after a whole line", "{\"event\":\"old\"}\n", false},
      {"after a line without its break", "{\"event\":\"old\"}", true},
      {"after an event cut inside a character", "{\"time\":1,\"event\":\"\xE8\xA7", true},
  };
  const std::string line = "{\"event\":\"new\"}\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir / "log.jsonl";
    std::remove(path.c_str());
    if (!c.before.empty()) rrtest::WriteFile(path, c.before);
    // Starts as the opposite of the expected answer, so the check fails if the call leaves it
    // unset.
    bool midLine = !c.endedMidLine;
    std::string why;
    EXPECT_EQ(FileUtil::AppendToFile(path, line, &why, &midLine), FileUtil::ReadStatus::Ok) << why;
    EXPECT_EQ(midLine, c.endedMidLine);
    EXPECT_EQ(rrtest::ReadFile(path), c.before + (c.endedMidLine ? "\n" : "") + line);
  }
}

TEST_F(FileUtilTest, AnAppendCutShortByAFullDiskIsTakenBack) {
  // The file-size limit cuts a write short just as a full disk does, within this test.
  const std::string path = dir / "log.jsonl";
  rrtest::WriteFile(path, "{\"event\":\"old\"}\n");
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write fails with EFBIG and the append can handle it.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tight = saved;
  // The file already holds 16 bytes. The soft limit alone is lowered, so it can be raised again
  // without special rights.
  tight.rlim_cur = 20;  // room for four bytes of the new line
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  std::string why;
  const FileUtil::ReadStatus status = FileUtil::AppendToFile(path, "{\"event\":\"\xE6\x96\xB0\"}\n", &why);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // Limit and signal are restored before the checks, because the limit covers each file the
  // process writes, a test report included.
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(status, FileUtil::ReadStatus::Failed);
  EXPECT_EQ(rrtest::ReadFile(path), "{\"event\":\"old\"}\n") << why;
  // The file ends in a whole line again, so this append adds no line break before its data.
  EXPECT_EQ(FileUtil::AppendToFile(path, "{\"event\":\"next\"}\n"), FileUtil::ReadStatus::Ok);
  EXPECT_EQ(rrtest::ReadFile(path), "{\"event\":\"old\"}\n{\"event\":\"next\"}\n");
}

// A bare name gives "." and a file at the root gives "/", so the parent can be used as a folder as
// it stands. Joining does not double a slash that is already there.
TEST(FilePathTest, ParentAndJoin) {
  EXPECT_EQ(FileUtil::ParentOf("a/b/c.json"), "a/b");
  EXPECT_EQ(FileUtil::ParentOf("c.json"), ".");
  EXPECT_EQ(FileUtil::ParentOf("/c.json"), "/");
  EXPECT_EQ(FileUtil::JoinPath("a/", "b"), "a/b");
  EXPECT_EQ(FileUtil::JoinPath("a", "b"), "a/b");
}

}  // namespace
}  // namespace engine
