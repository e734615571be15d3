/*
 * Pins down when component callbacks run, when destroyed objects vanish and when routines resume.
 * Components append a line to a vector as they are called, and the tests compare the whole
 * sequence after stepping a Runtime frame by frame. The recording vectors are reached through
 * file-level pointers, because the engine creates the components and the tests cannot pass
 * anything in. A pointer must therefore be set before components start recording and cleared once
 * they are done.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

// Null outside a LifecycleTest, in which case Note drops the event.
std::vector<std::string>* g_events = nullptr;

class Probe : public Component {
  RR_COMPONENT(Probe)
public:
  std::string label = "p";
  int updates = 0;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // Only the first update is noted, which keeps the expected lists short; updates counts them all.
  void Update() override {
    ++updates;
    if (updates == 1) Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* what) {
    if (g_events) g_events->push_back(label + "." + what);
  }
};
void Probe::Bind(ClassBinder<Probe>& b) { b.field("label", &Probe::label); }
RR_REGISTER(Probe)

class LifecycleTest : public ::testing::Test {
protected:
  void SetUp() override { g_events = &events; }
  // Runs before the members are destroyed, so callbacks fired while rt shuts down are not
  // recorded.
  void TearDown() override { g_events = nullptr; }
  // Sixty frames make one second of real time, which the routine tests count on.
  void Frame() { rt.RunFrame(1.0 / 60); }
  std::vector<std::string> events;
  Runtime rt;
};

TEST_F(LifecycleTest, AwakeEnableOnAddThenStartOnceBeforeFirstUpdate) {
  SceneObject* o = rt.CreateRoot("o");
  auto* p = o->AddComponent<Probe>();
  EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  // Two frames, so that a second Start would show up in the list.
  Frame();
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
  EXPECT_EQ(p->updates, 2);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
  SceneObject* parent = rt.CreateRoot("parent");
  parent->SetActive(false);
  SceneObject* child = parent->CreateChild("child");
  // Added under an inactive parent, the component gets no callback at all, not even Awake, until
  // the parent is activated.
  child->AddComponent<Probe>();
  Frame();
  EXPECT_TRUE(events.empty());
  parent->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  // Switched off and on before any frame has run: OnDisable and OnEnable repeat, Awake does not,
  // and Start still waits for the frame.
  parent->SetActive(false);
  parent->SetActive(true);
  Frame();
  EXPECT_EQ(events,
            (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeitherEnablesNorUpdates) {
  SceneObject* o = rt.CreateRoot("o");
  o->SetActive(false);
  auto* p = o->AddComponent<Probe>();
  // Disabled while the object is still inactive, so the activation below finds it already off.
  // Awake follows the object's state, OnEnable and Start the component's own.
  p->setEnabled(false);
  o->SetActive(true);
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"p.Awake"}));
  EXPECT_EQ(p->updates, 0);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndRefsEmptyOnlyThen) {
  SceneObject* o = rt.CreateRoot("o");
  auto* p = o->AddComponent<Probe>();
  Ref<SceneObject> ro(o);
  Ref<Probe> rp(p);
  Frame();
  // Only marks the object. The last event is still Update, since OnDisable and OnDestroy wait for
  // the flush.
  Destroy(o);
  EXPECT_TRUE(ro);  // still there, still working, for the rest of the frame
  EXPECT_EQ(rp.get(), p);
  EXPECT_EQ(events.back(), "p.Update");
  // Does the end-of-frame removal without running a frame, so no further Update gets between the
  // checks.
  rt.FlushDestroyed();
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_EQ(rt.FindRoot("o"), nullptr);
  EXPECT_EQ((std::vector<std::string>(events.end() - 2, events.end())),
            (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
}

// Destroy called during a frame's Update: the object gets its whole frame, then goes.
class SelfDestroyer : public Component {
  RR_COMPONENT(SelfDestroyer)
public:
  Ref<SceneObject> seenInLateUpdate;
  void Update() override { Destroy(gameObject()); }
  void LateUpdate() override { seenInLateUpdate = gameObject(); }
};
void SelfDestroyer::Bind(ClassBinder<SelfDestroyer>&) {}
RR_REGISTER(SelfDestroyer)

TEST_F(LifecycleTest, DestroyedDuringUpdateStaysUntilFrameEnds) {
  SceneObject* o = rt.CreateRoot("o");
  auto* s = o->AddComponent<SelfDestroyer>();
  Ref<SceneObject> ref(o);
  Frame();  // Start, Update (destroys), LateUpdate still runs, then freed
  EXPECT_FALSE(ref);
  (void)s;
}

TEST_F(LifecycleTest, StaleReferenceNeverAliasesANewObjectInTheSameSlot) {
  SceneObject* a = rt.CreateRoot("a");
  Ref<SceneObject> ra(a);
  // Frees the object on the spot, with no flush needed, so its slot is open when b is created.
  DestroyImmediate(a);
  SceneObject* b = rt.CreateRoot("b");  // likely reuses a's slot
  // Must be empty even if b took over the slot; comparing the slot alone would make ra point at b.
  EXPECT_FALSE(ra);
  EXPECT_TRUE(Ref<SceneObject>(b));
}

TEST_F(LifecycleTest, ReferencesFromAnEarlierRuntimeReadEmpty) {
  Ref<SceneObject> old;
  {
    // Ends with this block while old lives on, so the reference must notice that its Runtime is
    // gone without reading freed memory.
    Runtime inner;
    old = inner.CreateRoot("x");
    EXPECT_TRUE(old);
  }
  EXPECT_FALSE(old);
}

// --- routines ----------------------------------------------------------------------------------

class Runner : public Component {
  RR_COMPONENT(Runner)
public:
  std::vector<std::string> log;
  // Takes each kind of wait in turn. The frame count in the log shows on which frame a wait ended,
  // not just that it did.
  Routine Timed() {
    log.push_back("begin");
    co_await WaitForSeconds(0.5f);
    log.push_back("after 0.5 game s @" + std::to_string(Time::frameCount()));
    co_await NextFrame();
    log.push_back("next frame @" + std::to_string(Time::frameCount()));
    co_await WaitForSecondsRealtime(1.f);
    log.push_back("after 1 real s");
  }
  Routine Child() {
    co_await NextFrame();
    log.push_back("child done");
  }
  // Awaiting another routine suspends this one until that one has finished, so "child done" has to
  // come first.
  Routine Parent() {
    co_await Child();
    log.push_back("parent resumed");
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame();
    log.push_back("end of frame @" + std::to_string(Time::frameCount()));
  }
  Routine Forever() {
    for (;;) {
      co_await NextFrame();
      log.push_back("tick");
    }
  }
};
void Runner::Bind(ClassBinder<Runner>&) {}
RR_REGISTER(Runner)

TEST_F(LifecycleTest, RoutineWaitsOnScaledTimeThenNextFrameThenRealTime) {
  auto* r = rt.CreateRoot("r")->AddComponent<Runner>();
  // At half speed a frame of 1/60 s advances game time by 1/120 s, so 0.5 s of game time takes 60
  // frames.
  Time::setTimeScale(0.5f);
  r->StartCoroutine(r->Timed());
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));  // runs at once up to its first wait
  for (int i = 0; i < 59; ++i) Frame();                    // 59 frames of 1/120 s game time
  EXPECT_EQ(r->log.size(), 1u);
  Frame();  // frame 60: 0.5 s of game time reached
  ASSERT_EQ(r->log.size(), 2u);
  EXPECT_EQ(r->log[1], "after 0.5 game s @60");
  Frame();
  EXPECT_EQ(r->log[2], "next frame @61");
  // The real-time wait ignores the time scale: 1 s is 60 frames of 1/60 s, where scaled time would
  // need 120. After 59 nothing may have been logged.
  for (int i = 0; i < 59; ++i) Frame();
  EXPECT_EQ(r->log.size(), 3u);
  Frame();
  EXPECT_EQ(r->log.back(), "after 1 real s");
}

TEST_F(LifecycleTest, AwaitingARoutineWaitsForItToFinish) {
  auto* r = rt.CreateRoot("r")->AddComponent<Runner>();
  r->StartCoroutine(r->Parent());
  Frame();
  Frame();
  EXPECT_EQ(r->log, (std::vector<std::string>{"child done", "parent resumed"}));
}

TEST_F(LifecycleTest, EndOfFrameResumesInTheSameFrame) {
  auto* r = rt.CreateRoot("r")->AddComponent<Runner>();
  // Makes the next frame number 2. The routine starts between frames, so "@2" shows that it
  // resumed at the end of the very next one.
  Frame();
  r->StartCoroutine(r->EndOfFrame());
  Frame();
  EXPECT_EQ(r->log, (std::vector<std::string>{"end of frame @2"}));
}

TEST_F(LifecycleTest, DeactivationAndDestructionStopRoutines) {
  SceneObject* o = rt.CreateRoot("r");
  auto* r = o->AddComponent<Runner>();
  r->StartCoroutine(r->Forever());
  Frame();
  EXPECT_EQ(r->log.size(), 1u);
  o->SetActive(false);
  // Reactivating does not bring the routine back: deactivation ended it, and did not merely pause
  // it.
  o->SetActive(true);
  Frame();
  EXPECT_EQ(r->log.size(), 1u);
  EXPECT_EQ(rt.routines().count(), 0u);
  r->StartCoroutine(r->Forever());
  Destroy(o);
  // From here on r is gone with its object, so only the count of routines is checked, not the log.
  Frame();
  EXPECT_EQ(rt.routines().count(), 0u);
}

TEST_F(LifecycleTest, StartingARoutineOnAnInactiveObjectIsRefused) {
  SceneObject* o = rt.CreateRoot("r");
  auto* r = o->AddComponent<Runner>();
  o->SetActive(false);
  // Zero is the handle for a routine that was not started.
  EXPECT_EQ(r->StartCoroutine(r->Forever()), 0u);
  EXPECT_EQ(rt.routines().count(), 0u);
}

// --- frame order ---------------------------------------------------------------------------------

std::vector<std::string>* g_order = nullptr;

class Early : public Component {
  RR_COMPONENT(Early)
public:
  void Update() override { g_order->push_back("early.Update"); }
  void LateUpdate() override { g_order->push_back("early.LateUpdate"); }
};
void Early::Bind(ClassBinder<Early>&) {}
RR_REGISTER(Early)

class Last : public Component {
  RR_COMPONENT(Last)
public:
  // Higher runs later. Early keeps the inherited order, so it comes first although it is created
  // second.
  int ExecutionOrder() const override { return 1000; }
  void Update() override { g_order->push_back("last.Update"); }
  void LateUpdate() override { g_order->push_back("last.LateUpdate"); }
  // Marks two points of one frame: after the updates, and after rendering.
  Routine R() {
    co_await NextFrame();
    g_order->push_back("routine");
    co_await WaitForEndOfFrame();
    g_order->push_back("endOfFrame");
  }
};
void Last::Bind(ClassBinder<Last>&) {}
RR_REGISTER(Last)

struct RecordingSystem : FrameSystem {
  // The systems' hooks write to the same list as the components, which shows where input, physics
  // and rendering fall between the component callbacks.
  void OnInput() override { g_order->push_back("input"); }
  void OnPhysics() override { g_order->push_back("physics"); }
  void OnRender() override { g_order->push_back("render"); }
};

TEST(FrameOrder, FollowsTheFixedSequence) {
  std::vector<std::string> order;
  // The components and the system write through this pointer without a check, so it stays set
  // until the inner block has destroyed the Runtime.
  g_order = &order;
  {
    Runtime rt;
    RecordingSystem sys;
    rt.AddSystem(&sys);
    auto* last = rt.CreateRoot("a")->AddComponent<Last>();  // enabled first, still runs last
    rt.CreateRoot("b")->AddComponent<Early>();
    // A warm-up frame, its events thrown away, so that the recorded frame holds nothing particular
    // to a first one.
    rt.RunFrame(0.016);
    order.clear();
    // Runs up to NextFrame and records nothing yet, so both of its marks fall in the frame that
    // follows.
    last->StartCoroutine(last->R());
    rt.RunFrame(0.016);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "early.Update", "last.Update", "routine", "early.LateUpdate",
                                               "last.LateUpdate", "physics", "render", "endOfFrame"}));
    // sys is declared after rt and so is destroyed first; it has to be taken out while it still
    // exists.
    rt.RemoveSystem(&sys);
  }
  g_order = nullptr;
}

}  // namespace
