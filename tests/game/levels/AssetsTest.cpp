// The scenes of levels 1 to 5 load whole, and every clip in them plays cleanly: each object,
// field, sprite and clip the scene names exists, each track finds its object and property, each
// event finds its method.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/anim/MyAnimEvent.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

void CollectClips(engine::SceneObject* o, std::vector<MyAnimEvent*>& out) {
  if (auto* clip = o->GetComponent<MyAnimEvent>()) out.push_back(clip);
  for (size_t i = 0; i < o->childCount(); ++i) CollectClips(o->GetChild(i), out);
}

class LevelScene : public ::testing::TestWithParam<int> {};

TEST_P(LevelScene, LoadsAndPlaysEveryClipWithoutProblems) {
  leveltest::LevelWorld lw(GetParam());
  LevelFrame* level = lw.Level<LevelFrame>();
  ASSERT_NE(level, nullptr);
  std::vector<MyAnimEvent*> clips;
  CollectClips(level->gameObject(), clips);
  EXPECT_FALSE(clips.empty());
  for (MyAnimEvent* clip : clips) clip->Play();
  lw.Run("wait 2.5\n");

  std::string problems;
  for (const std::string& line : engine::Log::Lines()) problems += line + "\n";
  EXPECT_EQ(problems, "");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScene, ::testing::Range(1, 6));

}  // namespace
