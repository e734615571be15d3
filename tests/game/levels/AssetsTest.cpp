// The scenes of all thirty levels load whole, and every clip in them plays cleanly: each object,
// field, sprite and clip the scene names exists, each track finds its object and property, each
// event finds its method.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "game/anim/MyAnimEvent.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

void CollectClips(engine::SceneObject* o, std::vector<MyAnimEvent*>& out) {
  if (auto* clip = o->GetComponent<MyAnimEvent>()) out.push_back(clip);
  for (size_t i = 0; i < o->childCount(); ++i) CollectClips(o->GetChild(i), out);
}

// A data folder whose game has `level` open and both secret steps found, so that the hidden
// level opens too.
shelltest::fs::path OpenUpTo(int level) {
  shelltest::fs::path dir = shelltest::FreshDir("level-scene");
  shelltest::fs::create_directories(dir / "config");
  std::ofstream(dir / "config" / "Set.json")
      << R"({"maxLevel":30,"unlockLevel":)" << level << R"(,"unlock1":true,"unlock2":true})";
  return dir;
}

class LevelScene : public ::testing::TestWithParam<int> {};

TEST_P(LevelScene, LoadsAndPlaysEveryClipWithoutProblems) {
  const shelltest::fs::path dir = OpenUpTo(GetParam());
  {
    leveltest::LevelWorld lw(GetParam(), dir);
    LevelFrame* level = lw.Level<LevelFrame>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetLevel(), GetParam());
    std::vector<MyAnimEvent*> clips;
    CollectClips(level->gameObject(), clips);
    EXPECT_FALSE(clips.empty());
    // Played to the end of the longest clip that ends (looping ones have shown their events by then).
    float longest = 0;
    for (MyAnimEvent* clip : clips) {
      if (engine::Animator* a = clip->MyAnim())
        for (const auto& c : a->clips)
          if (c && !c->loop) longest = std::max(longest, c->length);
      clip->Play();
    }
    lw.Run("wait " + std::to_string(longest + 0.5f) + "\n");

    std::string problems;
    for (const std::string& line : engine::Log::Lines()) problems += line + "\n";
    EXPECT_EQ(problems, "");
  }
  shelltest::fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScene, ::testing::Range(1, 31));

}  // namespace
