#include "game/anim/CommonAnimation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using engine::Vector3;

// The runtime owns the object and the component; the pointers merely refer to them. GoogleTest
// builds a new fixture for each test, so options set in one test do not reach the next, while
// cases looped inside one test share a component and have to reset it.
class CommonAnimationTest : public ::testing::Test {
protected:
  CommonAnimationTest() {
    root = rt.CreateRoot("root");
    go = root->CreateChild("animated");
    anim = go->AddComponent<CommonAnimation>();
  }
  void Frame() { rt.RunFrame(1.0 / 60); }
  // Frames run until `done` holds (at most `limit`); the number of frames, or -1.
  template <class F>
  int FramesUntil(F done, int limit = 400) {
    // Counting from 1 makes the result the number of frames run. The default limit of 400 is about
    // 6.7 s, so a run that does not end gives -1 and a failed comparison instead of a hang.
    for (int n = 1; n <= limit; ++n) {
      Frame();
      if (done()) return n;
    }
    return -1;
  }
  float X() const { return go->transform()->localPosition().x; }

  engine::Runtime rt;
  engine::SceneObject* root = nullptr;
  engine::SceneObject* go = nullptr;
  CommonAnimation* anim = nullptr;
};

// The assets are timed against these counts: progress grows by 0.02 × (n − 1) / time per step in
// single precision, so fifty steps of 0.02f stay short of 1.
TEST_F(CommonAnimationTest, StepsToTheLastKeyFollowTheSinglePrecisionRule) {
  // Two keys at time 1 move 0.02 a step: fifty fall just short and the 51st arrives. Five keys
  // move 0.08 a step, so each of the four segments takes 13 steps (12 × 0.08 = 0.96) and the whole
  // run 52. Two keys at time 0.1 move 0.2 a step and arrive with the sixth.
  struct Case {
    int keys;
    float time;
    int steps;
  };
  for (const Case& c : {Case{2, 1.f, 51}, Case{5, 1.f, 52}, Case{2, 0.1f, 6}}) {
    SCOPED_TRACE(testing::Message() << c.keys << " keys, time " << c.time);
    anim->Clear();
    anim->time = c.time;
    for (int k = 0; k < c.keys; ++k) anim->pointList.push_back({100.f * static_cast<float>(k), 0, 0});
    const float last = 100.f * static_cast<float>(c.keys - 1);
    int called = 0;
    // No key lies at -1, so a callback that did not run cannot pass for one at the first key.
    float xWhenCalled = -1;
    anim->pointEndAction = [&] {
      ++called;
      xWhenCalled = X();
    };
    anim->Play();
    EXPECT_EQ(X(), 0.f) << "Play shows the first key at once";
    int frames = FramesUntil([&] { return called > 0; });
    EXPECT_EQ(frames, c.steps);
    EXPECT_EQ(xWhenCalled, last) << "the callback comes in the step that applies the last key";
    // The extra frames would show a callback that repeats after the end.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(called, 1);
  }
}

TEST_F(CommonAnimationTest, ListsWithoutMotionStartNothing) {
  struct Case {
    const char* what;
    std::vector<Vector3> keys;
    bool plays;
  };
  // Equal keys prevent a run in the two-key cases; three equal keys still go through their steps
  // and call back, although nothing moves.
  const Case cases[] = {
      {"no key", {}, false},
      {"one key", {{5, 5, 0}}, false},
      {"two equal keys", {{5, 5, 0}, {5, 5, 0}}, false},
      {"two keys equal within the engine's tolerance", {{5, 5, 0}, {5.000001f, 5, 0}}, false},
      {"three equal keys", {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    anim->Clear();
    anim->pointList = c.keys;
    bool called = false;
    anim->pointEndAction = [&] { called = true; };
    anim->Play();
    // Clear has put time back to 1, so the three-key case moves 0.04 a step and needs about 50
    // frames; 80 leave it room to end.
    for (int i = 0; i < 80; ++i) Frame();
    EXPECT_EQ(called, c.plays);
  }
}

TEST_F(CommonAnimationTest, LoopsPingPongOrRestartAndNeverCallBack) {
  // Keys A = 0, B = 10, C = 20 at time 0.1: speed 0.4, three steps per segment.
  struct Case {
    bool pingPong;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {true, {0, 4, 8, 10, 14, 18, 20, 16, 12, 10, 6, 2, 0, 4, 8, 10}},  // A B C B A B
      {false, {0, 4, 8, 10, 14, 18, 20, 4, 8, 10, 14, 18, 20, 4}},       // A B C, then back to A
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pingPong ? "ping-pong" : "plain loop");
    anim->Clear();
    anim->isPingPong = c.pingPong;
    anim->isLoop = true;
    anim->time = 0.1f;
    anim->pointList = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    bool called = false;
    anim->pointEndAction = [&] { called = true; };
    anim->Play();
    std::vector<float> seen{X()};
    for (size_t i = 1; i < c.expected.size(); ++i) {
      Frame();
      seen.push_back(X());
    }
    ASSERT_EQ(seen.size(), c.expected.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.expected[i], 1e-3) << "step " << i;
    EXPECT_FALSE(called);
    anim->OverAnim();
  }
}

TEST_F(CommonAnimationTest, DisappearingWithDisableHidesAfterTheCallbackAndPlayShowsAgain) {
  anim->time = 0.1f;
  anim->isDisappear = true;
  anim->disType = DisappearType::Disable;
  anim->scaleList = {{1, 1, 1}, {2, 2, 1}};
  bool activeInCallback = false;
  anim->scaleEndAction = [&] { activeInCallback = go->activeSelf(); };
  anim->Play();
  // Time 0.1 with two keys takes the same six steps as in the step table, and the object is hidden
  // in the step that ends the run.
  ASSERT_EQ(FramesUntil([&] { return !go->activeSelf(); }), 6);
  EXPECT_TRUE(activeInCallback);
  anim->Play();
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(go->transform()->localScale().x, 1.f);
}

TEST_F(CommonAnimationTest, DisappearingWithDestroyRemovesTheObject) {
  anim->time = 0.1f;
  anim->isDisappear = true;
  anim->sizeList = {{0, 0}, {50, 50}};
  // disType is left at its default here, which destroys. The Ref turns false once the object is
  // gone; the raw pointers go and anim must not be used after that.
  engine::Ref<engine::SceneObject> ref(go);
  anim->Play();
  EXPECT_GT(FramesUntil([&] { return !ref; }), 0);
}

TEST_F(CommonAnimationTest, AnAlphaRunAddsACanvasGroupThatTakesNoPointer) {
  anim->time = 0.1f;
  anim->alphaList = {0.f, 1.f};
  anim->Play();
  // The group is already there before a frame has run, because Play applies the first alpha key at
  // once.
  auto* group = go->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(group->alpha, 0.f);
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(group->alpha, 1.f);
  EXPECT_EQ(anim->cg.get(), group);
}

TEST_F(CommonAnimationTest, PauseHoldsAndContinueResumesWithinATenthOfASecond) {
  anim->time = 1.f;
  anim->pointList = {{0, 0, 0}, {100, 0, 0}};
  bool called = false;
  anim->pointEndAction = [&] { called = true; };
  anim->Play();
  // Ten steps of 0.02 over a distance of 100 bring x to about 20.
  for (int i = 0; i < 10; ++i) Frame();
  const float held = X();
  EXPECT_GT(held, 0.f);
  anim->Pause();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(X(), held);
  anim->Continue();
  // At 1/60 s a frame, 0.1 s is six frames; the seventh allows for rounding. The step that ends
  // the wait adds 0.02 × 100 = 2.
  EXPECT_LE(FramesUntil([&] { return X() != held; }), 7) << "a paused run looks again every 0.1 s of real time";
  EXPECT_NEAR(X(), held + 2.f, 1e-3) << "it resumes from the same progress";
  EXPECT_GT(FramesUntil([&] { return called; }), 0);
}

TEST_F(CommonAnimationTest, StopResetsTheFirstRunToStepAndLetsTheOthersFinish) {
  anim->time = 1.f;
  anim->pointList = {{0, 0, 0}, {100, 0, 0}};
  anim->alphaList = {0.f, 1.f};
  int pointEnds = 0, alphaEnds = 0;
  anim->pointEndAction = [&] { ++pointEnds; };
  anim->alphaEndAction = [&] { ++alphaEnds; };
  anim->Play();
  for (int i = 0; i < 10; ++i) Frame();
  // Both runs share the isStop flag. The run that steps first uses it up, so the alpha run finds
  // it cleared and carries on to its end.
  anim->Stop();
  Frame();
  EXPECT_EQ(X(), 0.f) << "the point run started first, steps first and goes back to its first key";
  EXPECT_FALSE(anim->isStop);
  // With the 11 frames before, this makes 71, more than the 51 a full run needs.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(X(), 0.f);
  EXPECT_EQ(pointEnds, 0);
  EXPECT_EQ(alphaEnds, 1);
  EXPECT_EQ(go->GetComponent<engine::CanvasGroup>()->alpha, 1.f);
}

TEST_F(CommonAnimationTest, DisablingKillsRunsWhereTheyStandAndAutoPlayRestartsOnEnable) {
  anim->time = 1.f;
  anim->pointList = {{0, 0, 0}, {100, 0, 0}};
  int ends = 0;
  anim->pointEndAction = [&] { ++ends; };
  anim->Play();
  for (int i = 0; i < 20; ++i) Frame();
  const float mid = X();
  go->SetActive(false);
  // About 31 steps were left, so 60 frames would have finished a run that had survived the
  // disabling.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(X(), mid);
  EXPECT_EQ(ends, 0);

  anim->isAutoPlay = true;
  go->SetActive(true);
  EXPECT_EQ(X(), 0.f) << "enabling restarts from the first key";
  EXPECT_EQ(FramesUntil([&] { return ends > 0; }), 51);
}

TEST_F(CommonAnimationTest, PlayOnAnInactiveAutoPlayObjectStartsOneSetOfRuns) {
  go->SetActive(false);
  anim->isAutoPlay = true;
  anim->time = 0.1f;
  anim->pointList = {{0, 0, 0}, {100, 0, 0}};
  int ends = 0;
  anim->pointEndAction = [&] { ++ends; };
  // Play switches the object on, which also sets off the auto play. Two sets of runs would both
  // end within the 20 frames and count two ends.
  anim->Play();
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(ends, 1);
}

TEST_F(CommonAnimationTest, DelaysAreRealTimeWhateverTheGameSpeed) {
  // At a quarter of the speed, half a second of game time would take 120 frames, far beyond the 32
  // allowed below. The scale is global, so the test sets it back at its end; the checks in between
  // are EXPECTs, which do not leave the test early.
  engine::Time::setTimeScale(0.25f);
  anim->time = 0.1f;
  anim->pointDelayTime = 0.5f;
  anim->pointList = {{0, 0, 0}, {100, 0, 0}};
  anim->Play();
  const double start = engine::Time::realtimeSinceStartup();
  const int frames = FramesUntil([&] { return X() > 0.f; });
  EXPECT_GE(engine::Time::realtimeSinceStartup() - start, 0.5 - 1e-6);
  EXPECT_LE(frames, 32) << "half a second of real time, not of game time";
  engine::Time::setTimeScale(1.f);
}

TEST_F(CommonAnimationTest, ClearKeepsPingPongSpaceFlagsAndGroup) {
  // The values differ from what Clear would restore, so an option that Clear resets can be told
  // from one that it keeps.
  anim->isPingPong = true;
  anim->space = Space::World;
  anim->point = true;
  anim->isLoop = true;
  anim->time = 3;
  anim->isDisappear = true;
  anim->disType = DisappearType::Disable;
  anim->pointList = {{1, 1, 1}};
  anim->pointEndAction = [] {};
  anim->Clear();
  EXPECT_TRUE(anim->isPingPong);
  EXPECT_EQ(anim->space, Space::World);
  EXPECT_TRUE(anim->point);
  EXPECT_FALSE(anim->isLoop);
  EXPECT_EQ(anim->time, 1.f);
  EXPECT_FALSE(anim->isDisappear);
  EXPECT_EQ(anim->disType, DisappearType::Destroy);
  EXPECT_TRUE(anim->pointList.empty());
  EXPECT_FALSE(anim->pointEndAction);
}

}  // namespace
