/*
 * Plays a list of sprites through SequenceAnimation and records which frames come up, in what
 * order and when. Each of the four sprites has an action that appends its index to a shared list,
 * and the end call counts finished runs. Tests run until enough entries are in the list, so they
 * check the order without depending on the exact pace; one test measures the pace by itself.
 */
#include "game/anim/SequenceAnimation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace {

class SequenceAnimationTest : public ::testing::Test {
protected:
  SequenceAnimationTest() {
    go = rt.CreateRoot("seq");
    image = go->AddComponent<engine::Image>();
    seq = go->AddComponent<SequenceAnimation>();
    for (int i = 0; i < 4; ++i) {
      auto s = std::make_shared<engine::Sprite>();
      s->name = "f" + std::to_string(i);
      // Widths run from 10 to 13, so the size of the object tells which sprite set it.
      s->rect = {0, 0, 10.f + static_cast<float>(i), 10};
      seq->SpriteFrames.push_back(s);
    }
    // The index is captured by value, as the actions run long after the loop has ended.
    for (int i = 0; i < 4; ++i) seq->AddActionAtFrame(i, [this, i] { shown.push_back(i); });
    seq->onPlayEndCall = [this] { ++ends; };
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.RunFrame(1.0 / 60);
  }
  // Runs until `count` frames were shown (or a generous limit).
  void UntilShown(size_t count) {
    // The limit of 2000 frames, about 33 s, ends the wait if the animation stalls; the caller's
    // comparison then reports the short list.
    for (int i = 0; i < 2000 && shown.size() < count; ++i) Frames(1);
  }

  engine::Runtime rt;
  engine::SceneObject* go = nullptr;
  engine::Image* image = nullptr;
  SequenceAnimation* seq = nullptr;
  std::vector<int> shown;
  int ends = 0;
};

TEST_F(SequenceAnimationTest, FrameOrders) {
  struct Case {
    const char* what;
    bool loop, pingPong;
    std::vector<int> expected;
  };
  // The frame on show at the start is not reported, so the lists begin with 1. Ping-pong reports
  // both of its end frames twice (3, 3 and 0, 0), while the plain loop goes from 3 straight to 0.
  const Case cases[] = {
      {"once", false, false, {1, 2, 3}},
      {"ping-pong loop", true, true, {1, 2, 3, 3, 2, 1, 0, 0, 1}},
      {"plain loop", true, false, {1, 2, 3, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    ends = 0;
    seq->Loop = c.loop;
    seq->PingPong = c.pingPong;
    seq->Play();
    UntilShown(c.expected.size());
    Frames(60);  // the once case must end rather than show more
    if (!c.loop) {
      EXPECT_EQ(shown, c.expected);
      EXPECT_EQ(ends, 1);
      EXPECT_FALSE(seq->IsPlaying);
      EXPECT_EQ(image->sprite, seq->SpriteFrames[3]) << "the last frame stays on show";
    } else {
      ASSERT_GE(shown.size(), c.expected.size());
      // The loops went on during the 60 extra frames, so the surplus is cut off before comparing.
      shown.resize(c.expected.size());
      EXPECT_EQ(shown, c.expected);
      EXPECT_EQ(ends, 0);
    }
    seq->Stop();
  }
}

TEST_F(SequenceAnimationTest, AFrameChangesOnceMoreThanOneOverFpsHasPassed) {
  seq->Play();
  int frames = 0;
  while (shown.empty() && frames < 100) {
    Frames(1);
    ++frames;
  }
  // One frame for the start wait, then twelve steps of 1/60 s reach 0.2 s: the change needs more.
  EXPECT_GE(frames, 13);
  EXPECT_LE(frames, 15);
  EXPECT_EQ(image->sprite, seq->SpriteFrames[1]);
  EXPECT_EQ(go->rectTransform()->sizeDelta.x, 11.f) << "native size after each change";
}

TEST_F(SequenceAnimationTest, RewindShowsFrameZeroAtOnceAndStartsOver) {
  seq->Loop = true;
  seq->Play();
  UntilShown(2);
  // No frame runs between Rewind and the check, so the sprite must change inside the call.
  seq->Rewind();
  EXPECT_EQ(image->sprite, seq->SpriteFrames[0]);
  shown.clear();
  UntilShown(2);
  EXPECT_EQ(shown, (std::vector<int>{1, 2})) << "on from frame 0 again";
}

TEST_F(SequenceAnimationTest, PauseThenContinueAFrameLaterDoesNotResume) {
  seq->Loop = true;
  seq->Play();
  UntilShown(1);
  seq->Pause();
  // This one frame is enough for the paused run to end. Continue then sets IsPlaying but starts no
  // new run.
  Frames(1);
  seq->Continue();
  EXPECT_TRUE(seq->IsPlaying);
  const size_t before = shown.size();
  // At 0.2 s a frame, 2 s would bring several changes if the run had resumed.
  Frames(120);
  EXPECT_EQ(shown.size(), before);
}

TEST_F(SequenceAnimationTest, WithoutFramesItEndsWithoutTheEndCall) {
  seq->SpriteFrames.clear();
  seq->Play();
  // The frame actions are still registered, so the empty list below shows that none of them was
  // called.
  Frames(60);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(shown.empty());
}

TEST_F(SequenceAnimationTest, AutoPlayStartsOnEnable) {
  seq->AutoPlay = true;
  // Setting AutoPlay on an object that is already on starts nothing by itself; switching it off
  // and on brings the enabling that does.
  go->SetActive(false);
  go->SetActive(true);
  UntilShown(1);
  EXPECT_EQ(shown, (std::vector<int>{1}));
}

}  // namespace
