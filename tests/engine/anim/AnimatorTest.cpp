/*
 * Plays animation clips through an Animator and checks which events fire, which values the tracks
 * write and which clip files are refused. Clips are parsed from JSON, either inline or through
 * temporary asset files, and run on a scene object whose frames are stepped by hand. A probe
 * component sits at the receiving end: event calls land in its list and two animated properties
 * write to its fields, so a test compares plain recorded data. The clips have to be assigned
 * before the object is activated, because activation starts the default clip and applies its pose
 * at time 0.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PropertyBindings.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetFields.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/assets/TempAssets.h"

using namespace engine;
using rrtest::QuietLog;
using rrtest::TempAssets;

namespace {

// Records the clip events it receives, in order, with the arguments.
class AnimProbe : public Component {
  // Bind is defined outside the class below without a visible declaration here, so this macro has
  // to supply it.
  RR_COMPONENT(AnimProbe)
public:
  std::vector<std::string> calls;
  float value = 0;
  SpritePtr sprite;
  // What a handler does on top of recording (for re-entrancy cases).
  std::function<void(const std::string&)> onCall;

  // The call is recorded before the hook runs, so an event still shows up in the list when its
  // handler switches the clip or hides the object. The check matters because calling an empty
  // std::function throws.
  void Record(const std::string& what) {
    calls.push_back(what);
    if (onCall) onCall(what);
  }
  void Begin() { Record("Begin"); }
  void Middle() { Record("Middle"); }
  void Finish() { Record("Finish"); }
  void Say(const std::string& s) { Record("Say:" + s); }
  void Count(int n) { Record("Count:" + std::to_string(n)); }
  void Scale(float f) { Record("Scale:" + std::to_string(f)); }
};
void AnimProbe::Bind(ClassBinder<AnimProbe>& b) {
  // These strings are what a clip's "function" field refers to. Say, Count and Scale take a
  // string, an int and a float, which covers the three kinds of event argument.
  b.method("Begin", &AnimProbe::Begin)
      .method("Middle", &AnimProbe::Middle)
      .method("Finish", &AnimProbe::Finish)
      .method("Say", &AnimProbe::Say)
      .method("Count", &AnimProbe::Count)
      .method("Scale", &AnimProbe::Scale);
}
RR_REGISTER(AnimProbe)

// Animatable properties of the probe, standing in for the UI's colour and sprite bindings.
const bool g_probeProps = [] {
  // The initialiser of a namespace-scope constant runs before any test body, so both properties
  // are known by the time a clip naming them is parsed. A clip track with an unknown property is
  // dropped.
  AnimatedProperty v;
  v.findComponent = [](SceneObject* o) -> Component* { return o->GetComponent<AnimProbe>(); };
  // The cast relies on findComponent above: the component passed in is the one it returned, which
  // is an AnimProbe.
  v.setFloat = [](SceneObject*, Component* c, float x) { static_cast<AnimProbe*>(c)->value = x; };
  RegisterAnimatedProperty("probe.value", v);
  AnimatedProperty s;
  s.kind = AnimatedValueKind::Sprite;
  s.findComponent = v.findComponent;
  s.setSprite = [](SceneObject*, Component* c, const SpritePtr& p) { static_cast<AnimProbe*>(c)->sprite = p; };
  RegisterAnimatedProperty("probe.sprite", s);
  return true;
}();

// Shared fixture: a runtime to step frames, temporary asset files, and the object under test with
// its animator and probe. The three pointers stay null until Make or the test itself fills them.
class AnimatorTest : public ::testing::Test {
protected:
  // Declaration order counts: the runtime and the temporary files are constructed before Current()
  // is called for the reference below, and they are destroyed in reverse order.
  Runtime rt;
  TempAssets files;
  AssetDatabase& db = AssetDatabase::Current();
  SceneObject* obj = nullptr;
  Animator* anim = nullptr;
  AnimProbe* probe = nullptr;

  void SetUp() override { db.SetRoots({files.root}); }

  // The name is what Play and IsName match. "test clip" is the label that log lines about the clip
  // start with, which the bad-number tests check for.
  AnimationClipPtr Clip(const std::string& json, const std::string& name = "clip") {
    return AnimationClip::FromJson(Json::parse(json), name, "test clip", db);
  }
  // An active object with a probe and an animator playing `clips` (first one by default).
  void Make(std::vector<AnimationClipPtr> clips) {
    obj = rt.CreateRoot("Anim");
    // Kept inactive while it is assembled. Activation picks the default clip, so with the clips
    // still unset there would be nothing to start.
    obj->SetActive(false);
    probe = obj->AddComponent<AnimProbe>();
    anim = obj->AddComponent<Animator>();
    anim->clips = std::move(clips);
    obj->SetActive(true);
  }
  // Frames of 1/8 s: binary fractions, so clip times add up exactly.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.RunFrame(0.125);
  }
};

const char* kEvents = R"({"length": 1, "events": [
  {"time": 1, "function": "Finish"}, {"time": 0, "function": "Begin"}, {"time": 0.5, "function": "Middle"}]})";

TEST_F(AnimatorTest, EventsAtStartMiddleAndEndFireOnceInOrder) {
  Make({Clip(kEvents)});
  // The event at 0 fires with the first frame, not on activation.
  Frames(1);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Begin"}));
  Frames(3);  // t = 0.5 reached but not passed
  EXPECT_EQ(probe->calls.size(), 1u);
  // The fifth frame moves from 0.5 to 0.625 and so passes the event at 0.5. The end is different:
  // no later time exists in a clip that doesn't loop, so its event fires as soon as 1 is reached.
  Frames(1);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Begin", "Middle"}));
  Frames(3);  // t = 1: the end is reached, the end event fires
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Begin", "Middle", "Finish"}));
  EXPECT_FALSE(anim->isPlaying());
  Frames(10);
  EXPECT_EQ(probe->calls.size(), 3u);
  EXPECT_GE(anim->GetCurrentStateInfo().normalizedTime, 1.f);
  EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("clip"));
}

TEST_F(AnimatorTest, LoopingClipFiresEveryEventOncePerLoopEvenWithinOneLongFrame) {
  const std::string looping = R"({"length": 1, "loop": true, "events": [
    {"time": 0, "function": "Begin"}, {"time": 0.5, "function": "Middle"}, {"time": 1, "function": "Finish"}]})";
  // For 2.25 s of a 1 s loop: two full loops of three events, then the Begin of the third. Its
  // Middle, at 2.5 s in total, is not due yet.
  const std::vector<std::string> twoAndABitLoops{"Begin", "Middle", "Finish", "Begin", "Middle", "Finish", "Begin"};

  Make({Clip(looping)});
  Frames(18);  // t = 2.25
  EXPECT_EQ(probe->calls, twoAndABitLoops);
  EXPECT_TRUE(anim->isPlaying());
  // For a loop the normalized time keeps counting whole loops instead of wrapping to 0.25.
  EXPECT_FLOAT_EQ(anim->GetCurrentStateInfo().normalizedTime, 2.25f);

  // Playing the current clip again without a time carries on; with time 0 it starts over.
  anim->Play("clip");
  EXPECT_FLOAT_EQ(anim->GetCurrentStateInfo().normalizedTime, 2.25f);
  probe->calls.clear();
  anim->Play("clip", -1, 0);
  // One step across both loop ends must give the same calls as the 18 short frames did, with none
  // skipped or merged.
  anim->Advance(2.25f);
  EXPECT_EQ(probe->calls, twoAndABitLoops);
}

TEST_F(AnimatorTest, EventArgumentsReachTheMethods) {
  // All three events share the time 0.25, which is also the clip's end, and are expected in the
  // order they are listed.
  Make({Clip(R"({"length": 0.25, "events": [
    {"time": 0.25, "function": "Say", "string": "hi"}, {"time": 0.25, "function": "Count", "int": 7},
    {"time": 0.25, "function": "Scale", "floatParameter": 1.5}]})")});
  Frames(2);
  // std::to_string prints a float with six decimals, hence 1.500000.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Say:hi", "Count:7", "Scale:1.500000"}));
}

TEST_F(AnimatorTest, ActivationRestartsTheDefaultClipFromTheTemplate) {
  // The key runs from 0 to 200 over 2 s, so x shows how far the clip has got: 100 after 1 s, and 0
  // again after a restart.
  files.Write("Clips/Lv_1/idle.json", R"({"length": 2, "tracks": [
    {"property": "localPosition.x", "keys": [[0, 0], [2, 200]]}], "events": [{"time": 0, "function": "Begin"}]})");
  files.Write("Clips/Lv_1/intro.json", R"({"length": 1, "events": [{"time": 0, "function": "Middle"}]})");
  // The default clip is the second in the list, so falling back to the first would be noticed.
  // Clips are referred to by path here, but defaultClip, Play and IsName use the bare name.
  files.Write("Templates/Anim.json", R"({"name": "Anim", "components": [
    {"type": "AnimProbe"},
    {"type": "Animator", "clips": ["Lv_1/intro", "Lv_1/idle"], "defaultClip": "idle", "speed": 1}]})");
  obj = db.InstantiateTemplate("Anim");
  ASSERT_TRUE(obj);
  anim = obj->GetComponent<Animator>();
  probe = obj->GetComponent<AnimProbe>();
  ASSERT_EQ(anim->clips.size(), 2u);
  Frames(8);  // 1 s into idle
  EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("idle"));
  EXPECT_FLOAT_EQ(obj->transform()->localPosition().x, 100);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Begin"}));

  obj->SetActive(false);
  Frames(2);
  obj->SetActive(true);
  // The pose of time 0 applies at once; the event at 0 fires with the next frame.
  EXPECT_FLOAT_EQ(obj->transform()->localPosition().x, 0);
  EXPECT_FLOAT_EQ(anim->GetCurrentStateInfo().normalizedTime, 0);
  Frames(1);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Begin", "Begin"}));

  // Another clip by name; activation goes back to the default one.
  EXPECT_TRUE(anim->Play("intro"));
  Frames(1);
  EXPECT_EQ(probe->calls.back(), "Middle");
  // Intro is current when the object is hidden, so this shows that activation does not resume the
  // last clip.
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("idle"));
  QuietLog quiet;
  EXPECT_FALSE(anim->Play("missing"));
}

// One sample of a track: the JSON of its keys, the time to sample at, and the value expected
// there.
struct CurveCase {
  const char* keys;
  float t;
  float expected;
};

TEST_F(AnimatorTest, TracksInterpolateLinearStepAndCurve) {
  // Times outside the keys hold the nearest end value: -1 gives 0 and 5 gives 100. With three keys
  // the segment around the time counts: 0.75 lies halfway between 10 at 0.5 and 100 at 1, giving
  // 55. The eased case is 3t² - 2t³ at 0.25, which is 0.15625.
  const CurveCase cases[] = {
      {R"([[0, 0], [1, 100]])", 0.25f, 25},
      {R"([[0, 0], [1, 100]])", -1, 0},
      {R"([[0, 0], [1, 100]])", 5, 100},
      {R"([{"time": 0, "value": 0, "interpolation": "step"}, [1, 100]])", 0.99f, 0},
      {R"([[0, 0], [0.5, 10], [1, 100]])", 0.75f, 55},
      // Flat tangents at both ends ease in and out: a quarter in gives 15.625 %.
      {R"([{"time": 0, "value": 0, "out": 0}, {"time": 1, "value": 100, "in": 0}])", 0.25f, 15.625f},
      // Tangents equal to the straight slope give the straight line.
      {R"([{"time": 0, "value": 0, "out": 100}, {"time": 1, "value": 100, "in": 100}])", 0.25f, 25},
      // Unsorted keys are sorted.
      {R"([[1, 100], [0, 0]])", 0.5f, 50},
  };
  for (const auto& c : cases) {
    auto clip = Clip(std::string(R"({"tracks": [{"property": "localPosition.x", "keys": )") + c.keys + "}]}");
    ASSERT_EQ(clip->tracks.size(), 1u) << c.keys;
    // Samples the track directly, so no object or animator is involved.
    EXPECT_NEAR(clip->tracks[0].SampleFloat(c.t), c.expected, 1e-4) << c.keys << " at " << c.t;
  }
}

TEST_F(AnimatorTest, TracksReachChildrenByPathAndDriveActiveAndSprites) {
  files.WritePng("Sprites/Lv_2/a.png", 1, 1, 255, 0, 0);
  files.WritePng("Sprites/Lv_2/b.png", 1, 1, 0, 255, 0);
  obj = rt.CreateRoot("Anim");
  obj->SetActive(false);
  // The children exist before activation, when the pose at time 0 is first applied to them.
  SceneObject* leaf = obj->CreateChild("Body")->CreateChild("Leaf");
  SceneObject* flash = obj->CreateChild("Flash");
  auto* leafProbe = leaf->AddComponent<AnimProbe>();
  anim = obj->AddComponent<Animator>();
  anim->clips = {Clip(R"({"length": 1, "tracks": [
    {"path": "Body/Leaf", "property": "anchoredPosition.y", "keys": [[0, 10], [1, 20]]},
    {"path": "Body/Leaf", "property": "probe.value", "keys": [[0, 0], [1, 1]]},
    {"path": "Body/Leaf", "property": "probe.sprite", "keys": [[0, "Lv_2/a"], [0.5, "Lv_2/b"]]},
    {"path": "Flash", "property": "active", "keys": [[0, true], [0.5, false]]},
    {"path": "Missing/Child", "property": "localScale.x", "keys": [[0, 3]]},
    {"property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]},
    {"property": "localScale.y", "keys": [[0, 1], [1, 3]]}]})")};
  obj->SetActive(true);
  // No frame has run yet: the first sprite key is already applied by activation.
  EXPECT_EQ(leafProbe->sprite, db.LoadSprite("Lv_2/a"));
  Frames(3);  // t = 0.375
  // From 10 to 20 at 0.375 gives 10 + 3.75.
  EXPECT_FLOAT_EQ(leaf->rectTransform()->anchoredPosition.y, 13.75f);
  EXPECT_FLOAT_EQ(leafProbe->value, 0.375f);
  EXPECT_TRUE(flash->activeSelf());
  EXPECT_EQ(leafProbe->sprite, db.LoadSprite("Lv_2/a"));
  Frames(1);  // t = 0.5
  // A key takes effect on the frame that reaches its time, while an event at 0.5 would wait until
  // that time has been passed.
  EXPECT_FALSE(flash->activeSelf());
  EXPECT_EQ(leafProbe->sprite, db.LoadSprite("Lv_2/b"));
  EXPECT_FLOAT_EQ(obj->transform()->localEulerAngles().z, 45);
  EXPECT_FLOAT_EQ(obj->transform()->localScale().y, 2);
  EXPECT_FLOAT_EQ(obj->transform()->localScale().x, 1);  // the missing child's track did nothing
}

TEST_F(AnimatorTest, SpeedAndUnscaledTime) {
  Make({Clip(kEvents)});
  anim->speed = 2;
  // Three frames of 0.125 s at speed 2 advance the clip by 0.75 s, past Middle but short of
  // Finish.
  Frames(3);  // 0.75 s of clip
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Begin", "Middle"}));

  Time::setTimeScale(0);
  Frames(4);
  EXPECT_EQ(probe->calls.size(), 2u);  // game time stands still
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;
  // Switching the mode keeps the position: 0.75 plus 0.25 of unscaled time reaches the end at 1.
  Frames(1);
  EXPECT_EQ(probe->calls.back(), "Finish");
}

TEST_F(AnimatorTest, HandlerThatStartsAnotherClipOrHidesTheObjectEndsTheOldPass) {
  Make({Clip(R"({"length": 1, "events": [{"time": 0, "function": "Begin"}, {"time": 0, "function": "Middle"}]})", "a"),
        Clip(R"({"length": 1, "events": [{"time": 0, "function": "Finish"}]})", "b")});
  // Begin and Middle of clip a are both due at time 0. Once Begin has started b, Middle belongs to
  // a clip that is no longer current and must not fire; only b's Finish follows.
  probe->onCall = [&](const std::string& what) {
    if (what == "Begin") anim->Play("b");
  };
  Frames(2);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Begin", "Finish"}));

  probe->calls.clear();
  // The hook is replaced before a is played again, otherwise Begin would switch to b once more.
  // Hiding the object must stop the pass just as a clip change does.
  probe->onCall = [&](const std::string& what) {
    if (what == "Begin") obj->SetActive(false);
  };
  anim->Play("a");
  EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("a"));
  Frames(1);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Begin"}));
}

TEST_F(AnimatorTest, BoolTransitionsPlayTheirClips) {
  Make({Clip(R"({"length": 1, "loop": true})", "Idle"), Clip(R"({"length": 1, "loop": true})", "Highlight")});
  // Each entry holds a parameter name, the value it must take and the clip to play then.
  anim->transitions = {{"trigger", true, "Highlight"}, {"trigger", false, "Idle"}};
  EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("Idle"));
  // The switch is expected inside SetBool itself, as no frame runs before the checks.
  anim->SetBool("trigger", true);
  EXPECT_TRUE(anim->GetBool("trigger"));
  EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("Highlight"));
  anim->SetBool("trigger", false);
  EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimatorTest, ClipProblemsAreReportedAndTheRestLoads) {
  QuietLog quiet;
  Log::Clear();
  auto clip = Clip(R"({"length": 1, "tracks": [
    {"property": "nonsense.x", "keys": [[0, 1]]},
    {"property": "localPosition.x", "keys": [[0, "x"], [1, 5]]}],
    "events": [{"time": 3, "function": "Finish"}, {"function": "Begin"}]})");
  ASSERT_TRUE(clip);
  // The unknown property costs its whole track, a bad key only itself. The surviving track is
  // tracks[1] in the JSON and tracks[0] in the clip, and log messages use the JSON index.
  ASSERT_EQ(clip->tracks.size(), 1u);
  EXPECT_EQ(clip->tracks[0].keys.size(), 1u);
  ASSERT_EQ(clip->events.size(), 1u);
  // The event at 3 is kept but moved to the clip's end at 1; the one without a time is dropped.
  EXPECT_EQ(clip->events[0].time, 1.f);
  EXPECT_EQ(Log::Count("unknown property 'nonsense.x'"), 1u);
  EXPECT_EQ(Log::Count("tracks[1].keys[0]: expected a number"), 1u);
  EXPECT_EQ(Log::Count("past the clip's end"), 1u);
  EXPECT_EQ(Log::Count("events[1]"), 1u);
  EXPECT_EQ(Log::Lines().size(), 4u);

  // An event nobody receives is reported once, not on every loop.
  Log::Clear();
  Make({Clip(R"({"length": 0.25, "loop": true, "events": [{"time": 0, "function": "Nobody"}]})")});
  // Ten frames are 1.25 s, or five loops of 0.25 s, so the event comes up repeatedly.
  Frames(10);
  EXPECT_EQ(Log::Count("'Nobody' has no receiver"), 1u);
}

// Numbers a clip cannot be played with: each refuses the whole clip with one line naming the
// file and the field, instead of an infinite length (whose NaN sample read past the keys) or a
// loop so short that the frame never ends.
struct BadClip {
  const char* json;
  // The field name or path expected right after the label in the log line.
  const char* field;
};
// Adds a parameter to the animator fixture, so each bad clip runs as a test of its own with a
// fresh runtime.
class AnimatorBadNumberTest : public AnimatorTest, public ::testing::WithParamInterface<BadClip> {};

TEST_P(AnimatorBadNumberTest, IsRefusedWithOneLineNamingTheField) {
  QuietLog quiet;
  Log::Clear();
  EXPECT_FALSE(Clip(GetParam().json));
  // Has to be an ASSERT: the next statement reads the first log line, which must exist.
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Count(std::string("test clip: ") + GetParam().field), 1u) << Log::Lines()[0];
}

// 1e39 is beyond the largest float, about 3.4e38, and 1e20 is beyond int. Lengths are also refused
// when finite but too short (1e-12) or too long (1e7). The third clip gives no length at all, only
// an event at 1e-9, and is still refused for its length.
INSTANTIATE_TEST_SUITE_P(
    Clips, AnimatorBadNumberTest,
    ::testing::Values(
        BadClip{R"({"length": 1e39, "tracks": [{"property": "localPosition.x", "keys": [[0, 0], [1, 5]]}]})", "length"},
        BadClip{R"({"length": 1e-12, "loop": true})", "length"},
        BadClip{R"({"loop": true, "events": [{"time": 1e-9, "function": "Begin"}]})", "length"},
        BadClip{R"({"length": 1e7})", "length"},
        BadClip{R"({"length": 1, "tracks": [{"property": "localPosition.x", "keys": [[1e39, 0]]}]})",
                "tracks[0].keys[0].time"},
        BadClip{R"({"length": 1, "tracks": [{"property": "localPosition.x", "keys": [[0, -1e300]]}]})",
                "tracks[0].keys[0].value"},
        BadClip{
            R"({"length": 1, "tracks": [{"property": "localPosition.x", "keys": [{"t": 0, "v": 1, "out": 1e40}]}]})",
            "tracks[0].keys[0].out"},
        BadClip{R"({"length": 1, "events": [{"time": 1e39, "function": "Begin"}]})", "events[0].time"},
        BadClip{R"({"length": 1, "events": [{"time": 0, "function": "Count", "int": 1e20}]})", "events[0].int"},
        BadClip{R"({"length": 1, "events": [{"time": 0, "function": "Scale", "float": 1e39}]})", "events[0].float"}));

TEST_F(AnimatorTest, HugeStepsOnALoopEndTheFrameAndLandInsideTheClip) {
  // Subtracting the length until the time fits never ends once the time dwarfs the length.
  Make({Clip(R"({"length": 1, "loop": true, "tracks": [{"property": "probe.value", "keys": [[0, 0], [1, 1]]}],
                 "events": [{"time": 0.5, "function": "Middle"}]})")});
  // One frame of 0.125 s becomes 1.25e29 s of clip time. Neighbouring floats of that size are
  // roughly 1e22 apart, so taking off a length of 1 changes nothing.
  anim->speed = 1e30f;
  Frames(1);
  const float t = anim->GetCurrentStateInfo().normalizedTime;
  EXPECT_TRUE(std::isfinite(t));
  EXPECT_GE(probe->value, 0.f);
  EXPECT_LE(probe->value, 1.f);
  // One pass per whole loop, up to the bound that keeps the frame short.
  EXPECT_LE(probe->calls.size(), 66u);
  EXPECT_GE(probe->calls.size(), 1u);
}

// Every ordered comparison with NaN is false, so a key search that relies on them can run off the
// end. The first key is the defined answer for NaN, while positive infinity counts as past the
// last key.
TEST(AnimationTrackTest, ANaNTimeSamplesTheFirstKey) {
  AnimationTrack track;
  track.keys.resize(2);
  track.keys[0].time = 0;
  track.keys[0].value = 3;
  track.keys[1].time = 1;
  track.keys[1].value = 7;
  EXPECT_EQ(track.SampleFloat(std::nanf("")), 3.f);
  EXPECT_EQ(track.SampleFloat(std::numeric_limits<float>::infinity()), 7.f);
}

}  // namespace
