// Levels 26 to 30: every scene loads whole and plays each of its clips cleanly.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/anim/MyAnimEvent.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

// Walks the tree depth first, an object before its children, appending to `out` without clearing
// it. Whether an object is active is not looked at, so clips on hidden objects are collected too.
void CollectClips(engine::SceneObject* o, std::vector<MyAnimEvent*>& out) {
  if (auto* clip = o->GetComponent<MyAnimEvent>()) out.push_back(clip);
  for (size_t i = 0; i < o->childCount(); ++i) CollectClips(o->GetChild(i), out);
}

// A data folder whose game has both secret steps found and `level` open: the hidden tile opens.
shelltest::fs::path SecretsFound(int level) {
  shelltest::fs::path dir = shelltest::FreshDir("lv26-30");
  shelltest::fs::create_directories(dir / "config");
  std::ofstream(dir / "config" / "Set.json")
      << R"({"maxLevel":30,"unlockLevel":)" << level << R"(,"unlock1":true,"unlock2":true})";
  return dir;
}

class HiddenRangeScene : public ::testing::TestWithParam<int> {};

TEST_P(HiddenRangeScene, LoadsAndPlaysEveryClipWithoutProblems) {
  const shelltest::fs::path dir = SecretsFound(GetParam());
  {
    // The inner block ends the world before the folder it runs on is deleted. Passing `dir` also
    // keeps LevelWorld from writing its own Set.json, which would leave both secrets false for
    // levels 26 to 29.
    leveltest::LevelWorld lw(GetParam(), dir);
    LevelFrame* level = lw.Level<LevelFrame>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetLevel(), GetParam());
    std::vector<MyAnimEvent*> clips;
    CollectClips(level->gameObject(), clips);
    EXPECT_FALSE(clips.empty());
    for (MyAnimEvent* clip : clips) clip->Play();
    lw.Run("wait 2.5\n");

    std::string problems;
    // Leaving off the first letter matches both "Error" and "error", "Warning" and "warning"; the
    // all-capitals tag needs its own search.
    for (const std::string& line : engine::Log::Lines())
      if (line.find("[ERROR]") != std::string::npos || line.find("rror") != std::string::npos ||
          line.find("arning") != std::string::npos)
        problems += line + "\n";
    EXPECT_EQ(problems, "");
  }
  shelltest::fs::remove_all(dir);
}

// The end of Range is excluded, so this runs levels 26 to 30.
INSTANTIATE_TEST_SUITE_P(Levels, HiddenRangeScene, ::testing::Range(26, 31));

}  // namespace
