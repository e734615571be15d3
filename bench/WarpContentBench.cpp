// Scrolling the recycling list: 1,000 entries, 600 frames from the top to the bottom and back per
// iteration. Once the window's items exist, scrolling only moves and refills them, so the frame
// loop must report 0 allocations per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/menu/UIWarpContent.h"

namespace {

using namespace engine;

constexpr int kEntries = 1000;
constexpr int kFrames = 600;

struct Filler {
  std::vector<int> shownAt;  // data index → times filled
  long fills = 0;
  void Fill(SceneObject* item, int index) {
    ++fills;
    ++shownAt[static_cast<size_t>(index)];
    if (auto* img = item->GetComponent<Image>()) img->color = Color{(index % 7) / 7.f, (index % 11) / 11.f, 0.5f, 1};
  }
};

void BM_WarpContentScroll(benchmark::State& state) {
  Runtime rt;
  SceneObject* canvas = rt.CreateRoot("Canvas");
  canvas->rectTransform()->sizeDelta = {1136, 640};
  SceneObject* view = canvas->CreateChild("Scroll");
  view->rectTransform()->sizeDelta = {600, 600};
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->inertia = false;
  SceneObject* content = view->CreateChild("Content");
  auto* c = content->rectTransform();
  c->anchorMin = {0, 1};
  c->anchorMax = {1, 1};
  c->pivot = {0, 1};
  c->sizeDelta = {0, 0};
  scroll->content = content;

  auto tpl = std::make_unique<SceneObject>("item");
  tpl->rectTransform()->sizeDelta = {180, 180};
  tpl->AddComponent<Image>();

  Filler filler;
  filler.shownAt.assign(kEntries, 0);
  auto* list = view->AddComponent<UIWarpContent>();
  list->scrollRect = scroll;
  list->content = content;
  list->itemTemplate = tpl.get();
  list->arrangement = UIWarpContent::Arrangement::Vertical;
  list->maxPerLine = 3;
  list->viewCount = 5;
  list->onInitializeItem = CallBack<SceneObject*, int>::From<&Filler::Fill>(&filler);
  list->Init(kEntries);

  auto sweep = [&] {
    for (int f = 0; f < kFrames; ++f) {
      // Down over the first half, back up over the second.
      const float t = static_cast<float>(f) / (kFrames / 2);
      scroll->verticalNormalizedPosition(t <= 1 ? 1 - t : t - 1);
      rt.RunFrame(1.0 / 60);
    }
  };
  sweep();  // every item of the window exists from here on

  bench::AllocWatch watch(state);
  for (auto _ : state) {
    sweep();
    benchmark::ClobberMemory();
  }
  watch.Report();
  state.counters["frame_time"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["fills_per_frame"] =
      benchmark::Counter(static_cast<double>(filler.fills) / (static_cast<double>(state.iterations() + 1) * kFrames));
  state.counters["items"] = static_cast<double>(content->childCount());
}
BENCHMARK(BM_WarpContentScroll)->Unit(benchmark::kMillisecond);

}  // namespace
