#include "game/ui/SlideOrientationUnits.h"

#include <gtest/gtest.h>

#include "tests/game/ui/GameUiFixture.h"

namespace {

TEST(SlideOrientationUnitsClassify, UsesTheTurnedAxesWithUnevenBands) {
  struct Case {
    float x, y;
    SliderVector expected;
  };
  const Case cases[] = {
      {100, 10, SliderVector::right},  // a horizontal swipe with a little upward drift
      {100, 100, SliderVector::none},  // perfectly diagonal
      {-100, -10, SliderVector::left},  {-10, 100, SliderVector::up},
      {10, -100, SliderVector::down},   {50, -50, SliderVector::right},  // b = 0: right needs only b > -D
      {-50, 50.5f, SliderVector::none},                                  // up needs b > D, not just b > -D
      {0.4f, 0, SliderVector::none},                                     // shorter than SlidingDistance
  };
  for (const Case& c : cases)
    EXPECT_EQ(SlideOrientationUnits::Classify({c.x, c.y}, 1.f), c.expected) << c.x << ", " << c.y;
}

class SlideOrientationUnitsTest : public rrtest::GameUiFixture {};

TEST_F(SlideOrientationUnitsTest, ASwipeOverTheObjectIsReportedUntilClosed) {
  engine::SceneObject* go = MakeImage(canvas, "pad", {0, 0}, {600, 400})->gameObject();
  auto* slide = go->AddComponent<SlideOrientationUnits>();
  std::vector<SliderVector> seen;
  slide->Init([&](SliderVector v) { seen.push_back(v); });
  const engine::Vector2 c = WindowOf(go);
  DragPath(c, c + engine::Vector2{150, -12});  // window y grows downwards: 12 px up
  DragPath(c, c + engine::Vector2{0, 150});
  EXPECT_EQ(seen, (std::vector<SliderVector>{SliderVector::right, SliderVector::down}));
  slide->Close();
  DragPath(c, c + engine::Vector2{150, 0});
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
