/*
 * Runs a tween one frame at a time through a real Runtime and checks the time factor, the shaped
 * values and the events it produces. The fixture adds a probe subclass that stores each value
 * passed to OnStep, and hooks three counters to the complete, loop and stop events. A test sets
 * its options, calls Play or SampleAt, advances time with Frame, then compares the raw factor with
 * the recorded steps. The later tests call the static Ease function directly or sample with
 * curves, so they need no frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/anim/UITweener.h"

using namespace engine;

namespace {

// Records every shaped value handed to OnStep.
class StepProbe : public UITweener {
public:
  // Holds values after easing and curves, while tweenFactor() is the plain time factor. The two
  // agree only when the shaping leaves the factor unchanged.
  std::vector<float> steps;
  int onStopHooks = 0;

protected:
  void OnStep(float f) override { steps.push_back(f); }
  void OnStop() override {
    // Counts first, then hands on to the base so that its own stop handling still runs.
    ++onStopHooks;
    UITweener::OnStop();
  }
};

struct Counter {
  int hits = 0;
  void Hit() { ++hits; }
  // The callback holds this counter's address, so a Counter must stay where it is while it is
  // subscribed. The fixture keeps its counters as members for that reason.
  CallBack<> cb() { return CallBack<>::From<&Counter::Hit>(this); }
};

class UITweenerTest : public ::testing::Test {
protected:
  // No duration is set here, so tests that set none rely on the default of one second: a frame of
  // 0.25 moves the factor by 0.25.
  void SetUp() override {
    go = rt.CreateRoot("go");
    tw = go->AddComponent<StepProbe>();
    tw->onComplete.Add(completes.cb());
    tw->onLoopComplete.Add(loops.cb());
    tw->onStop.Add(stops.cb());
  }
  void Frame(double dt) { rt.RunFrame(dt); }
  Runtime rt;
  SceneObject* go = nullptr;
  StepProbe* tw = nullptr;
  Counter completes, loops, stops;
};

TEST_F(UITweenerTest, OnceWithDelayWaitsThenReachesExactlyOneAndCompletesOnce) {
  tw->duration(2);
  tw->delay = 0.5f;
  tw->Play(true);
  Frame(0.25);
  Frame(0.25);  // t = 0.5: still inside the delay
  EXPECT_TRUE(tw->steps.empty());
  EXPECT_EQ(tw->tweenFactor(), 0);
  // The delay is taken off before the division by the duration: (2.25 - 0.5) / 2 = 0.875.
  for (int i = 0; i < 7; ++i) Frame(0.25);  // t = 2.25
  EXPECT_FLOAT_EQ(tw->tweenFactor(), 0.875f);
  EXPECT_EQ(completes.hits, 0);
  Frame(0.25);  // t = 2.5: at the end, but the end is only passed on the next step
  EXPECT_EQ(tw->tweenFactor(), 1.f);
  ASSERT_FALSE(tw->steps.empty());
  EXPECT_EQ(tw->steps.back(), 1.f);
  EXPECT_EQ(completes.hits, 0);
  EXPECT_TRUE(tw->playing());
  Frame(0.25);
  EXPECT_EQ(tw->tweenFactor(), 1.f);
  EXPECT_EQ(tw->steps.back(), 1.f);
  EXPECT_EQ(completes.hits, 1);
  EXPECT_FALSE(tw->enabled());
  EXPECT_FALSE(tw->playing());
  // A finished tween must not step again, so the count is taken now and compared after two more
  // frames.
  const size_t n = tw->steps.size();
  Frame(0.25);
  Frame(0.25);
  EXPECT_EQ(tw->steps.size(), n);
  EXPECT_EQ(completes.hits, 1);
}

TEST_F(UITweenerTest, OvershootingTheEndClampsTheLastStepToOne) {
  tw->Play(true);
  Frame(0.7);
  // 0.7 + 0.7 = 1.4 is past the end, so this one frame both applies the clamped step and
  // completes.
  Frame(0.7);
  EXPECT_EQ(tw->steps.back(), 1.f);
  EXPECT_EQ(completes.hits, 1);
}

TEST_F(UITweenerTest, BackwardPlayStartsAtOneAndEndsAtZero) {
  tw->Play(false);
  // Play itself puts the factor at the starting end, before any frame has run.
  EXPECT_EQ(tw->tweenFactor(), 1.f);
  Frame(0.25);
  EXPECT_FLOAT_EQ(tw->steps.back(), 0.75f);
  Frame(0.5);
  // 1 - 0.25 - 0.5 - 0.5 = -0.25, which is clamped to 0 and counts as passing the end.
  Frame(0.5);
  EXPECT_EQ(tw->steps.back(), 0.f);
  EXPECT_EQ(completes.hits, 1);
  EXPECT_FALSE(tw->playing());
}

TEST_F(UITweenerTest, PingPongFoldsBackAtEachEndAndReportsEveryPass) {
  tw->style = UITweener::Style::PingPong;
  tw->Play(true);
  Frame(0.55);
  Frame(0.55);  // 1.1 folds to 0.9, now running down
  EXPECT_NEAR(tw->tweenFactor(), 0.9f, 1e-5);
  EXPECT_EQ(loops.hits, 1);
  Frame(0.5);
  EXPECT_NEAR(tw->tweenFactor(), 0.4f, 1e-5);
  Frame(0.5);  // -0.1 folds to 0.1, running up again
  EXPECT_NEAR(tw->tweenFactor(), 0.1f, 1e-5);
  EXPECT_EQ(loops.hits, 2);
  Frame(0.5);
  EXPECT_NEAR(tw->tweenFactor(), 0.6f, 1e-5);
  // Passes are reported through onLoopComplete alone; a ping-pong tween goes on playing and does
  // not complete.
  EXPECT_EQ(completes.hits, 0);
  EXPECT_TRUE(tw->playing());
}

TEST_F(UITweenerTest, PingPongStepPastBothEndsKeepsItsDirection) {
  tw->style = UITweener::Style::PingPong;
  tw->Play(true);
  Frame(0.25);
  Frame(2.0);  // 2.25: up to 1, down to 0, up again to 0.25
  EXPECT_NEAR(tw->tweenFactor(), 0.25f, 1e-5);
  // Two folds cancel out, so the factor must rise to 0.5. A single reversal of direction would
  // bring it down to 0 instead.
  Frame(0.25);
  EXPECT_NEAR(tw->tweenFactor(), 0.5f, 1e-5);
}

TEST_F(UITweenerTest, LoopWrapsAtEitherEnd) {
  tw->style = UITweener::Style::Loop;
  tw->Play(true);
  Frame(0.75);
  // 0.75 + 0.5 = 1.25 wraps to 0.25.
  Frame(0.5);
  EXPECT_NEAR(tw->tweenFactor(), 0.25f, 1e-5);
  EXPECT_EQ(loops.hits, 1);
  // Played backwards it wraps past 0 instead of running below it for ever.
  tw->Play(false);
  // Play(false) starts again from 1 and does not go on from 0.25, so this frame ends at 0.75. The
  // next one reaches -0.25 and wraps to 0.75, which is the second loop.
  Frame(0.25);
  EXPECT_NEAR(tw->tweenFactor(), 0.75f, 1e-5);
  Frame(1.0);
  EXPECT_NEAR(tw->tweenFactor(), 0.75f, 1e-5);
  EXPECT_EQ(loops.hits, 2);
  EXPECT_TRUE(tw->playing());
}

TEST_F(UITweenerTest, NonPositiveDurationIsOneSecond) {
  for (float d : {0.f, -1.f, -0.001f}) {
    SCOPED_TRACE(d);
    // Starting from 2 shows that a bad value really sets one second; a setter that merely ignored
    // it would leave 2.
    tw->duration(2);
    tw->duration(d);
    EXPECT_EQ(tw->duration(), 1.f);
    tw->Play(true);
    Frame(0.5);
    EXPECT_FLOAT_EQ(tw->tweenFactor(), 0.5f);
    tw->Stop();
  }
}

TEST_F(UITweenerTest, ChangingTheDurationKeepsTheDirection) {
  tw->Play(false);
  Frame(0.5);
  tw->duration(2);
  // Half a second of a two-second tween is 0.25, taken from 0.5 while still running down. Had the
  // direction been lost, the factor would be 0.75.
  Frame(0.5);
  EXPECT_FLOAT_EQ(tw->tweenFactor(), 0.25f);
}

TEST_F(UITweenerTest, SampleAtAppliesTheEasedValueAndStops) {
  tw->method = UITweener::Method::EaseOut;
  tw->Play(true);
  // Sampling steps at once, without a frame. The value is eased, sin(0.5 * pi / 2), about 0.707,
  // and the stop it asks for raises onStop but not onComplete.
  tw->SampleAt(0.5f, true);
  ASSERT_EQ(tw->steps.size(), 1u);
  EXPECT_FLOAT_EQ(tw->steps[0], std::sin(0.25f * 3.14159265f));
  EXPECT_FALSE(tw->playing());
  EXPECT_FALSE(tw->enabled());
  EXPECT_EQ(stops.hits, 1);
  EXPECT_EQ(completes.hits, 0);
  tw->SampleAt(7.f, false);  // clamped; no stop
  EXPECT_EQ(tw->steps.back(), 1.f);
  EXPECT_EQ(tw->tweenFactor(), 1.f);
  EXPECT_EQ(stops.hits, 1);
}

TEST_F(UITweenerTest, RealOrScaledClock) {
  struct Case {
    bool ignoreTimeScale;
    float expected;
  };
  // Two frames of 0.25 give 0.5 on the real clock and 0.25 on the clock scaled by half.
  for (Case c : {Case{true, 0.5f}, Case{false, 0.25f}}) {
    SCOPED_TRACE(c.ignoreTimeScale);
    rt.clock().timeScale = 0.5f;
    tw->ignoreTimeScale = c.ignoreTimeScale;
    tw->Play(true);
    Frame(0.25);
    Frame(0.25);
    EXPECT_FLOAT_EQ(tw->tweenFactor(), c.expected);
    tw->Stop();
  }
}

TEST_F(UITweenerTest, PlayingPropertyStartsAndStops) {
  tw->playing(true);
  EXPECT_TRUE(tw->enabled());
  Frame(0.25);
  EXPECT_FLOAT_EQ(tw->tweenFactor(), 0.25f);
  tw->playing(false);
  EXPECT_FALSE(tw->enabled());
  EXPECT_EQ(stops.hits, 1);
  tw->playing(false);  // no change, no second stop
  EXPECT_EQ(stops.hits, 1);
  EXPECT_EQ(tw->onStopHooks, 1);
}

TEST_F(UITweenerTest, MessageFilterSkipsStepsButTimeRunsOn) {
  // Returning true swallows the step. The frames give 0.25, 0.5, 0.75, 1 and a clamped 1, and only
  // 0.5 lies inside the filter's range.
  tw->messageProcessed = [](float v) { return v > 0.3f && v < 0.7f; };
  tw->Play(true);
  for (int i = 0; i < 5; ++i) Frame(0.25);
  EXPECT_EQ(tw->steps, (std::vector<float>{0.25f, 0.75f, 1.f, 1.f}));
  EXPECT_EQ(completes.hits, 1);
}

TEST_F(UITweenerTest, CompletionHandlerMayPlayTheTweenBack) {
  // The end step runs before the handler, so the handler's restart is not overwritten.
  tw->onComplete.Add([this] { tw->Play(false); });
  tw->Play(true);
  Frame(0.5);
  Frame(0.75);
  EXPECT_EQ(tw->steps.back(), 1.f);
  // The stop belongs to the first run. The handler restarts the tween after it, so the tween is
  // playing again although onStop has fired.
  EXPECT_EQ(stops.hits, 1);
  EXPECT_TRUE(tw->playing());
  EXPECT_TRUE(tw->enabled());
  Frame(0.5);
  EXPECT_FLOAT_EQ(tw->steps.back(), 0.5f);
}

TEST_F(UITweenerTest, AStillTweenDoesNothing) {
  for (int i = 0; i < 3; ++i) Frame(0.5);
  EXPECT_TRUE(tw->steps.empty());
  EXPECT_FALSE(tw->playing());
}

// --- shaping ------------------------------------------------------------------------------------

TEST(UITweenerEase, EveryMethodRunsFromZeroToOne) {
  using M = UITweener::Method;
  struct Case {
    M method;
    float mid;  // value at 0.25
  };
  const float pi = 3.14159265f;
  // 0.25 lies on the first bounce arc, giving about 0.473. BounceOut mirrors BounceIn, so its
  // expected value is one minus the arc at 0.75, about 0.027.
  const Case cases[] = {
      {M::Linear, 0.25f},
      {M::EaseIn, 1 - std::sin(0.75f * pi / 2)},
      {M::EaseOut, std::sin(0.25f * pi / 2)},
      {M::EaseInOut, 0.25f - 1 / (2 * pi)},
      {M::BounceIn, 7.5685f * 0.0625f},
      {M::BounceOut, 1 - (7.5625f * (0.75f - 0.818181f) * (0.75f - 0.818181f) + 0.9375f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method));
    EXPECT_NEAR(UITweener::Ease(c.method, 0), 0, 1e-3);
    EXPECT_NEAR(UITweener::Ease(c.method, 1), 1, 1e-3);
    EXPECT_NEAR(UITweener::Ease(c.method, 0.25f), c.mid, 1e-5);
  }
}

TEST(UITweenerEase, BounceKeepsItsFirstArcConstant) {
  // 7.5685 on the first arc, 7.5625 on the others: the first arc ends a little above the second's
  // start.
  EXPECT_FLOAT_EQ(UITweener::Ease(UITweener::Method::BounceIn, 0.3636f), 7.5685f * 0.3636f * 0.3636f);
  // The first arc ends at 7.5685 * 0.3636 * 0.3636, about 1.0006, so a bounce can pass slightly
  // above 1 before it drops to the second arc.
  EXPECT_GT(UITweener::Ease(UITweener::Method::BounceIn, 0.3636f),
            UITweener::Ease(UITweener::Method::BounceIn, 0.3637f));
}

TEST_F(UITweenerTest, CurvesShapeTheEasedValue) {
  // The default curve is the identity on 0..1.
  tw->useCurve = true;
  tw->SampleAt(0.3f, false);
  EXPECT_NEAR(tw->steps.back(), 0.3f, 1e-6);
  // An authored curve, then a replacement that wins over it.
  tw->animationCurve = AnimationCurve{{0, 0, 0, 0}, {1, 1, 0, 0}};  // smooth step
  // The smooth step is 3t^2 - 2t^3, so 0.25 gives 0.1875 - 0.03125 = 0.15625.
  tw->SampleAt(0.25f, false);
  EXPECT_NEAR(tw->steps.back(), 0.15625f, 1e-6);
  // A straight line falling from 1 to 0, so 0.25 becomes 0.75. animationCurve stays set and is
  // passed over.
  tw->replaceCurve = AnimationCurve{{0, 1, -1, -1}, {1, 0, -1, -1}};
  tw->SampleAt(0.25f, false);
  EXPECT_NEAR(tw->steps.back(), 0.75f, 1e-6);
  // Curves apply after the easing method, and only with useCurve.
  tw->method = UITweener::Method::EaseOut;
  // Easing turns 0.5 into about 0.707 and the falling line then turns that into about 0.293.
  tw->SampleAt(0.5f, false);
  EXPECT_NEAR(tw->steps.back(), 1 - std::sin(0.25f * 3.14159265f), 1e-5);
  tw->useCurve = false;
  tw->SampleAt(0.5f, false);
  EXPECT_NEAR(tw->steps.back(), std::sin(0.25f * 3.14159265f), 1e-6);
  // The shaped value does not feed back into the time factor.
  EXPECT_EQ(tw->tweenFactor(), 0.5f);
}

}  // namespace
