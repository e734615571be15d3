// A hint tap while the level takes no input (an opening clip, a clip the level plays) is never
// lost in silence: the player is told, and the hint comes once the level is ready — unless the
// clip ended the level, when the result comes and no video plays over it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "game/play/LTLocalization.h"
#include "game/shell/NodeManager.h"
#include "tests/game/shell/GameWorld.h"

namespace {

using shelltest::World;

struct Case {
  const char* name;
  int level;
  std::string busy;  // the steps after the level opens that leave the tap inside a clip
  bool hintComes;
};

class HintWhileBusy : public ::testing::TestWithParam<Case> {};

TEST_P(HintWhileBusy, IsToldAndTakenOnceTheLevelIsReady) {
  const Case& c = GetParam();
  World::Options o;
  o.boot = false;
  World w(o);
  w.WriteSave("Set.json", R"({"maxLevel":30,"unlockLevel":30,"unlock1":true,"unlock2":true})");
  w.Boot();
  const std::string n = std::to_string(c.level);
  ASSERT_EQ(
      w.Run("frames 2\ntap startBtn\nframes 1\ntap " + n + "\nframes 1\ntap " + n + "\nframes 2\nexpect frame Lv_" + n +
            "\n" + c.busy + "expect input off\ntap tiShiBtn\nframes 1\ntap tiShiBtn\nframes 1"),
      "");
  ASSERT_EQ(w.Run("expect active Canvas/TipManager/SimpleTip\nexpect text Canvas/TipManager/SimpleTip/Describe \"" +
                  LTLocalization::GetText("ui_hint_soon") + "\""),
            "")
      << "the tap is answered at once";
  ASSERT_NE(LTLocalization::GetText("ui_hint_soon"), "ui_hint_soon");

  engine::SceneObject* video = w.runtime.FindRoot("TQPluginEmulator")->Find("RewardedVideo");
  ASSERT_NE(video, nullptr);
  EXPECT_FALSE(video->activeInHierarchy()) << "nothing plays over the clip";
  if (c.hintComes) {
    ASSERT_EQ(w.Run("await input on 5\nframes 2"), "");
    EXPECT_TRUE(video->activeInHierarchy()) << "the hint video starts once the level is ready";
    ASSERT_EQ(w.Run("await node GetHintNode 8\nframes 2"), "");
    ASSERT_EQ(w.Run("tap Canvas/Lv_" + n + "/GetHintNode/window/btnClose\nframes 2\nwait 8"), "");
    EXPECT_FALSE(video->activeInHierarchy()) << "two taps, one video";
    EXPECT_EQ(NodeManager::GetNode("GetHintNode")->gameObject()->activeSelf(), false);
  } else {
    ASSERT_EQ(w.Run("await node OverNode 5\nwait 6"), "");
    EXPECT_FALSE(video->activeInHierarchy()) << "no video over the result";
    EXPECT_EQ(NodeManager::GetNode("GetHintNode"), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, HintWhileBusy,
                         ::testing::Values(Case{"opening_clip_29", 29, "frames 3\n", true},
                                           // The headset clip that frees father takes the level's input for a while.
                                           Case{"clip_in_play_29", 29, "wait 1.8\ntap sw_vrAnim\nframes 2\n", true},
                                           // The robot's alarm ends the level: its result, not a video, follows.
                                           Case{"clip_that_fails_3", 3, "tap sw_jqr\nframes 2\n", false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
