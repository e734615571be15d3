// Steady-state frame work of the animation and trigger layers: both must report 0 allocations.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/AllocCounter.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"

namespace {
using namespace engine;

class BenchReceiver : public Component {
  RR_COMPONENT(BenchReceiver)
public:
  int n = 0;
  void Tick() { ++n; }
};
// The clip's events name their function by the string "Tick", so the method has to be bound under
// that same spelling.
void BenchReceiver::Bind(ClassBinder<BenchReceiver>& b) { b.method("Tick", &BenchReceiver::Tick); }
RR_REGISTER(BenchReceiver)

class BenchTrigger : public Component, public ITriggerHandler2D {
  RR_COMPONENT(BenchTrigger)
public:
  int n = 0;
  void OnTriggerStay2D(Collider2D*) override { ++n; }
};
// Nothing is bound by name: the trigger callback is a virtual override of the handler interface.
void BenchTrigger::Bind(ClassBinder<BenchTrigger>&) {}
RR_REGISTER(BenchTrigger)

void BM_AnimatorAdvance(benchmark::State& state) {
  Runtime rt;
  auto clip = AnimationClip::FromJson(Json::parse(R"({"length": 1, "loop": true,
    "tracks": [{"property": "localPosition.x", "keys": [[0, 0], [1, 100]]},
               {"path": "c", "property": "localScale.y", "keys": [{"time": 0, "value": 1, "out": 0}, {"time": 1, "value": 2}]},
               {"path": "c", "property": "active", "keys": [[0, true], [0.5, false]]}],
    "events": [{"time": 0, "function": "Tick"}, {"time": 0.5, "function": "Tick"}, {"time": 1, "function": "Tick"}]})"),
                                      "clip", "bench", AssetDatabase::Current());
  SceneObject* o = rt.CreateRoot("a");
  // Two of the clip's tracks have the path "c", so the child must carry that name.
  o->CreateChild("c");
  o->AddComponent<BenchReceiver>();
  auto* anim = o->AddComponent<Animator>();
  anim->clips = {clip};
  anim->Play("clip");
  // 200 steps of 0.01 s play about two rounds of the one-second looping clip, so the events, the
  // active switch and the wrap have come up before counting starts.
  for (int i = 0; i < 200; ++i) anim->Advance(0.01f);
  bench::AllocWatch watch(state);
  // One iteration covers a sixtieth of the clip, so events fall in only some iterations; the
  // reported figure is an average over them.
  for (auto _ : state) anim->Advance(1.f / 60);
  watch.Report();
}
BENCHMARK(BM_AnimatorAdvance);

void BM_PhysicsStep(benchmark::State& state) {
  Runtime rt;
  SceneObject* canvas = rt.CreateRoot("Canvas");
  for (int i = 0; i < 20; ++i) {
    SceneObject* z = canvas->CreateChild("zone");
    // The zones stand in a row at x = 0, 30, … 570.
    z->rectTransform()->anchoredPosition = {static_cast<float>(i * 30), 0};
    z->AddComponent<BoxCollider2D>()->isTrigger = true;
    z->AddComponent<BenchTrigger>();
  }
  SceneObject* g = canvas->CreateChild("goods");
  // The point (25, 20) dents the edge between (50, 50) and (0, 50), which makes the outline
  // concave.
  g->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {50, 0}, {50, 50}, {25, 20}, {0, 50}};
  g->AddComponent<Rigidbody2D>();
  g->AddComponent<BenchTrigger>();
  auto& phys = Physics2D::Get();
  // Whatever the first steps allocate for new contacts stays out of the count, because the watch
  // takes its starting total only afterwards.
  for (int i = 0; i < 5; ++i) phys.Step();
  bench::AllocWatch watch(state);
  // The loop itself moves nothing between steps.
  for (auto _ : state) phys.Step();
  watch.Report();
}
BENCHMARK(BM_PhysicsStep);
}  // namespace
