/*
 * Checks how FindAssetRoots picks the asset folders: from the RR_ASSET_DIR value, an installed
 * share folder next to the executable's folder, or the asset-roots.txt of a build tree. Each of
 * these cases lays out folders in a temporary directory and passes the variable's value and the
 * executable folder as arguments, so the process environment is not changed. The result carries
 * the roots, a word for their source and a problem text, which are checked together because roots
 * can come back along with a problem.
 */
#include "engine/assets/AssetRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/platform/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A folder tree for one case: an installed prefix, a build tree with its root list, a loose
// executable folder, and folders that RR_ASSET_DIR may name.
class AssetRootsTest : public ::testing::Test {
protected:
  rrtest::TempDir tmp;
  // Only joins the path and creates nothing, so it can also name folders that must be missing,
  // such as "nowhere".
  fs::path at(const std::string& rel) const { return fs::path(tmp.path()) / rel; }
  fs::path Mkdir(const std::string& rel) const {
    fs::create_directories(at(rel));
    return at(rel);
  }
  void Write(const std::string& rel, const std::string& text) const {
    // An ofstream does not create folders, so they come first. The temporary stream closes at the
    // end of its statement, which puts the text on disk before a search reads it.
    fs::create_directories(at(rel).parent_path());
    std::ofstream(at(rel)) << text;
  }
};

TEST_F(AssetRootsTest, EnvironmentListWinsAndIsTakenAsGiven) {
  Mkdir("prefix/share/remote-riddles/Templates");
  Mkdir("a");
  Mkdir("b");
  const fs::path exe = Mkdir("prefix/bin");

  // The value reads "<a>::<b>:". The doubled and the trailing colon make empty entries, which are
  // dropped, leaving two roots in the order given.
  AssetRootSearch both = FindAssetRoots((at("a").string() + "::" + at("b").string() + ":").c_str(), exe);
  EXPECT_EQ(both.from, "RR_ASSET_DIR");
  EXPECT_EQ(both.roots, (std::vector<fs::path>{at("a"), at("b")}));
  EXPECT_EQ(both.problem, "");

  // A typo is reported, not replaced by the installed copy behind the user's back.
  AssetRootSearch typo = FindAssetRoots(at("nowhere").string().c_str(), exe);
  EXPECT_EQ(typo.roots, std::vector<fs::path>{at("nowhere")});
  EXPECT_NE(typo.problem.find("RR_ASSET_DIR names '" + at("nowhere").string() + "', which is not a folder"),
            std::string::npos)
      << typo.problem;

  // Set but empty counts as unset.
  for (const char* empty : {"", ":"}) {
    AssetRootSearch unset = FindAssetRoots(empty, exe);
    EXPECT_EQ(unset.from, "installed") << "'" << empty << "'";
  }
}

TEST_F(AssetRootsTest, InstalledLayoutBesideTheExecutable) {
  Mkdir("prefix/share/remote-riddles/Templates");
  AssetRootSearch found = FindAssetRoots(nullptr, Mkdir("prefix/bin"));
  EXPECT_EQ(found.from, "installed");
  EXPECT_EQ(found.roots, std::vector<fs::path>{at("prefix/share/remote-riddles")});
  EXPECT_EQ(found.problem, "");

  // A share folder of the same name without templates is someone else's.
  Mkdir("other/share/remote-riddles/Sprites");
  EXPECT_EQ(FindAssetRoots(nullptr, Mkdir("other/bin")).from, "");
}

TEST_F(AssetRootsTest, BuildTreeListFoundFromTheExecutableOrTwoFoldersUp) {
  Mkdir("src/assets");
  Mkdir("build/assets");
  // The comment and the blank line are skipped. The relative "assets" loses its carriage return
  // and is resolved against the folder of the list, giving build/assets for every executable
  // folder tried below.
  Write("build/asset-roots.txt", at("src/assets").string() + "\n# comment\n\nassets\r\n");
  const std::vector<fs::path> expected{at("src/assets"), at("build/assets")};
  for (const char* exe : {"build", "build/tests", "build/tests/deeper"}) {
    AssetRootSearch found = FindAssetRoots(nullptr, Mkdir(exe));
    EXPECT_EQ(found.from, "build tree") << exe;
    EXPECT_EQ(found.roots, expected) << exe;
    EXPECT_EQ(found.problem, "") << exe;
  }
  EXPECT_EQ(FindAssetRoots(nullptr, Mkdir("build/a/b/c")).from, "") << "three folders up is too far";

  fs::remove_all(at("build/assets"));
  // The list itself is still found; the entry whose folder is gone shows up in the problem text.
  EXPECT_NE(FindAssetRoots(nullptr, at("build")).problem.find("which is not a folder"), std::string::npos);
}

TEST_F(AssetRootsTest, NothingFoundSaysWhereItLookedAndWhatToSet) {
  AssetRootSearch found = FindAssetRoots(nullptr, Mkdir("loose"));
  EXPECT_TRUE(found.roots.empty());
  EXPECT_EQ(found.from, "");
  EXPECT_NE(found.problem.find("no asset folder found"), std::string::npos) << found.problem;
  // The executable sits in "loose", so the installed place it tried is share/remote-riddles one
  // level up.
  EXPECT_NE(found.problem.find(at("share/remote-riddles").string()), std::string::npos) << found.problem;
  EXPECT_NE(found.problem.find("set RR_ASSET_DIR"), std::string::npos) << found.problem;

  // With no executable folder to search from, the advice must still be given.
  EXPECT_NE(FindAssetRoots(nullptr, fs::path()).problem.find("set RR_ASSET_DIR"), std::string::npos);
}

TEST(ExecutableDir, IsTheFolderOfTheRunningTestProgram) {
  const fs::path dir = ExecutableDir();
  ASSERT_FALSE(dir.empty());
  // Relies on the test program being called unit_tests; renaming that target means changing this
  // line too.
  EXPECT_TRUE(fs::is_regular_file(dir / "unit_tests")) << dir;
}

}  // namespace
