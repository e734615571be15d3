#include "game/anim/MyAnimEvent.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "game/base/GameController.h"
#include "tests/game/shell/GameWorld.h"

namespace {

class MyAnimEventTest : public ::testing::Test {
protected:
  void SetUp() override {
    w.Frames(2);
    still = w.canvas->CreateChild("still");
    go = w.canvas->CreateChild("sw_dsAnim");
    go->SetActive(false);
    auto* animator = go->AddComponent<engine::Animator>();
    const int sound = static_cast<int>(AudioSoundType::goods_use);
    const auto clip = nlohmann::json::parse(R"({"length": 1, "events": [
        {"time": 0, "function": "StartPlayEvent"},
        {"time": 0.2, "function": "PlayAnimSound", "int": )" +
                                            std::to_string(sound) + R"(},
        {"time": 0.5, "function": "WinEvent"},
        {"time": 0.8, "function": "StopAnimSound", "int": )" +
                                            std::to_string(sound) + R"(},
        {"time": 1, "function": "EndPlayEvent"}]})");
    animator->clips.push_back(
        engine::AnimationClip::FromJson(clip, "sw_dsAnim", "test", engine::AssetDatabase::Current()));
    ev = go->AddComponent<MyAnimEvent>();
    ev->startObject = still;
    ev->myAnimEndState = MyAnimEndState::hide;
    ev->needLoopSoundList = {AudioSoundType::goods_use};
    ev->onWinEvent = [this] { ++wins; };
    ev->onEndPlayEvent = [this] {
      ++ends;
      inputAtEnd = GameController::Instance()->isInput;
    };
  }
  bool Input() { return GameController::Instance()->isInput; }

  shelltest::World w;
  engine::SceneObject* still = nullptr;
  engine::SceneObject* go = nullptr;
  MyAnimEvent* ev = nullptr;
  int wins = 0, ends = 0;
  bool inputAtEnd = false;
};

TEST_F(MyAnimEventTest, AClipLocksInputRunsItsEventsAndEndsHidden) {
  ev->Play();
  w.Frames(2);
  EXPECT_FALSE(Input());
  EXPECT_FALSE(still->activeSelf()) << "the clip replaces the still picture";
  // These 32 frames take the clip past its win event at 0.5 s but not to its end at 1 s.
  w.Frames(30);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(w.audio->Count(engine::AudioEvent::Kind::Play, "goods_use"), 1u) << "looped on a channel of its own";
  EXPECT_EQ(ends, 0);
  w.Frames(40);
  EXPECT_GE(w.audio->Count(engine::AudioEvent::Kind::Stop), 1u);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(inputAtEnd);
  EXPECT_TRUE(Input());
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(MyAnimEventTest, PlayRestartsOnlyAfterHide) {
  ev->myAnimEndState = MyAnimEndState::show;
  ev->Play();
  w.Frames(40);
  // A restart here would pass 0.5 s again within the next 40 frames and count a second win, with
  // no end reached yet.
  ev->Play();  // already running: carries on
  w.Frames(40);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(go->activeSelf()) << "shown after its end";
  ev->Play();
  w.Frames(70);
  EXPECT_EQ(wins, 1) << "an ended clip stays ended while the object stays on";
  // Hide switches the object off, and the next Play then begins a fresh clip.
  ev->Hide();
  ev->Play();
  w.Frames(70);
  EXPECT_EQ(wins, 2);
  EXPECT_EQ(ends, 2);
}

TEST_F(MyAnimEventTest, StartPlayTakesTheInputSwitchFromItsArgument) {
  // A non-zero argument leaves input on and 0 locks it; in both cases the still picture goes.
  ev->StartPlay(1);
  EXPECT_TRUE(Input());
  EXPECT_FALSE(still->activeSelf());
  ev->StartPlay(0);
  EXPECT_FALSE(Input());
  ev->EndPlayEvent();
  EXPECT_TRUE(Input());
}

}  // namespace
