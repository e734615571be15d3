/*
 * Pins down how output paths are kept inside their root and how child processes are started.
 * NormaliseRelative is checked on strings alone, while PrepareOutput needs real folders and links,
 * which each test makes in its own TempDir.
 */
#include "tools/common/SafePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/common/Process.h"

namespace fs = std::filesystem;
using rrtools::NormaliseRelative;
using rrtools::PrepareOutput;

namespace {

// Owns a fresh folder and removes it with its contents at scope end, also when a failed ASSERT
// returns early.
class TempDir {
public:
  TempDir() {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/rr-tools-test-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

// Dots matter only when they are a whole path component, so "a..b" and "c...png" stay as they are.
TEST(NormaliseRelative, TidiesHarmlessPaths) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Sprites/Main/btn.png", "Sprites/Main/btn.png"},
      {"Sprites//Main/./btn.png", "Sprites/Main/btn.png"},
      {"./a.png", "a.png"},
      {"Sprites/精灵/按钮.png", "Sprites/精灵/按钮.png"},
      {"a..b/c...png", "a..b/c...png"},
  };
  for (const auto& c : cases) {
    std::string why;
    auto got = NormaliseRelative(c.in, &why);
    ASSERT_TRUE(got) << c.in << ": " << why;
    EXPECT_EQ(*got, c.out);
  }
}

// "a/..", "." and "./" do not leave the root, but they resolve to the root itself and name no
// file; "a/b/" likewise names a folder.
TEST(NormaliseRelative, RefusesPathsThatCouldEscapeOrMisbehave) {
  const char* bad[] = {"",     "/etc/passwd", "../x.png", "a/../../b.png", "a/..",     "a\\b.png", "C:/x.png",
                       "a/b/", ".",           "./",       "a\nb.png",      "a\x7f.png"};
  for (const char* p : bad) {
    std::string why;
    EXPECT_FALSE(NormaliseRelative(p, &why)) << "accepted '" << p << "'";
    EXPECT_FALSE(why.empty()) << p;
  }
}

TEST(PrepareOutput, CreatesFoldersInsideTheRoot) {
  TempDir tmp;
  std::string why;
  auto target = PrepareOutput(tmp.path() / "out", "Sprites/A/b.png", &why);
  ASSERT_TRUE(target) << why;
  EXPECT_TRUE(fs::is_directory(tmp.path() / "out/Sprites/A"));
  EXPECT_EQ(target->filename(), "b.png");
}

// The path text is harmless here; only the disk shows that "Sprites" leads elsewhere. The link
// must be noticed before any folder is created, or "deep" would appear on the other side.
TEST(PrepareOutput, RefusesToWriteThroughALinkOutOfTheRoot) {
  TempDir tmp;
  fs::create_directories(tmp.path() / "out");
  fs::create_directories(tmp.path() / "elsewhere");
  fs::create_directory_symlink(tmp.path() / "elsewhere", tmp.path() / "out/Sprites");
  std::string why;
  EXPECT_FALSE(PrepareOutput(tmp.path() / "out", "Sprites/deep/x.png", &why));
  EXPECT_FALSE(fs::exists(tmp.path() / "elsewhere/deep")) << "made a folder outside the root";

  // A file link pointing out is refused too; writing through it would overwrite its target.
  std::ofstream(tmp.path() / "victim.png") << "keep";
  fs::create_symlink(tmp.path() / "victim.png", tmp.path() / "out/x.png");
  EXPECT_FALSE(PrepareOutput(tmp.path() / "out", "x.png", &why));
}

TEST(RunProcess, PassesArgumentsVerbatimWithoutAShell) {
  // printf repeats its format for each further argument, so three arguments give three pieces that
  // end in "|". A shell would have expanded the second one.
  auto r = rrtools::RunProcess({"printf", "%s|", "a b", "$(echo no);`x`", "'\"*"}, true);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "a b|$(echo no);`x`|'\"*|");
}

TEST(RunProcess, ReportsAMissingProgram) {
  auto r = rrtools::RunProcess({"rr-no-such-program-here"}, true);
  EXPECT_FALSE(r.started);
}

}  // namespace
