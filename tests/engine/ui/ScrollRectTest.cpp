#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

// A vertical list: a 400 × 300 viewport over content 400 × 1000 pinned at its top edge.
class ScrollRectTest : public UiFixture {
protected:
  void SetUp() override {
    canvas = MakeCanvas();
    SceneObject* root = MakeImage(canvas, "Scroll View", {0, 0}, {400, 300})->gameObject();
    scroll = root->AddComponent<ScrollRect>();
    SceneObject* view = MakeImage(root, "Viewport", {0, 0}, {0, 0})->gameObject();
    view->rectTransform()->Stretch();
    view->AddComponent<RectMask2D>();
    content = MakeRect(view, "Content", {0, 0}, {0, 1000});
    RectTransform* crt = content->rectTransform();
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0, 1};
    scroll->content = content;
    scroll->viewport = view;
    scroll->horizontal = false;
    scroll->onValueChanged.AddListener([this](Vector2 p) { reported.push_back(p.y); });
    Frame();
    reported.clear();
  }
  float contentY() const { return content->rectTransform()->anchoredPosition.y; }
  // Drags by `dy` canvas units (positive: content moves up).
  void DragBy(float dy, int steps = 6) {
    const Vector2 from = WindowOf(scroll->gameObject());
    DragPath(from, from - Vector2{0, dy * screenH / 640.f}, steps);
  }

  SceneObject* canvas = nullptr;
  SceneObject* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<float> reported;
};

TEST_F(ScrollRectTest, NormalizedPositionMapsTheContentRange) {
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5);  // top of the list in view
  scroll->verticalNormalizedPosition(0);
  EXPECT_NEAR(contentY(), 700, 1e-3);
  scroll->verticalNormalizedPosition(0.5f);
  EXPECT_NEAR(contentY(), 350, 1e-3);
  Frame();
  ASSERT_EQ(reported.size(), 1u);  // once per frame that moved, after the move
  EXPECT_NEAR(reported[0], 0.5f, 1e-4);
  Frame();
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEnds) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  DragBy(240);
  // The way to the drag threshold (the first of six steps) is not scrolled: no jump at the start.
  EXPECT_NEAR(contentY(), 200, 0.5);
  DragBy(2000);
  EXPECT_NEAR(contentY(), 700, 1e-3);
  DragBy(-5000);
  EXPECT_NEAR(contentY(), 0, 1e-3);
  for (float p : reported) {
    EXPECT_GE(p, -1e-4);
    EXPECT_LE(p, 1 + 1e-4);
  }
}

TEST_F(ScrollRectTest, ElasticPullsPastTheEndAndSpringsBack) {
  scroll->movementType = ScrollRect::MovementType::Elastic;
  scroll->inertia = false;
  const Vector2 from = WindowOf(scroll->gameObject());
  Down(from);
  Move(from + Vector2{0, 30});
  Move(from + Vector2{0, 200});  // pull the top of the list down by 200
  EXPECT_LT(contentY(), -10);
  EXPECT_GT(contentY(), -200);  // with resistance
  Up(from + Vector2{0, 200});
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(contentY(), 0, 0.01);
}

TEST_F(ScrollRectTest, InertiaCarriesOnAndDecelerates) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  const Vector2 from = WindowOf(scroll->gameObject());
  Down(from);
  for (int i = 1; i <= 5; ++i) Move(from - Vector2{0, 12.f * i});
  Up(from - Vector2{0, 60});
  const float released = contentY();
  Frame();
  const float v1 = scroll->velocity().y;
  EXPECT_GT(v1, 0);
  EXPECT_GT(contentY(), released);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_LT(scroll->velocity().y, v1);
  scroll->StopMovement();
  const float stopped = contentY();
  Frame();
  EXPECT_EQ(contentY(), stopped);
}

TEST_F(ScrollRectTest, WheelScrollsTheListAndHitsUnderTheMaskOnly) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  const Vector2 at = WindowOf(scroll->gameObject());
  InputState::Get().Push(PointerInput{PointerInput::Type::Scroll, 0, at, {0, -3}});  // towards the user
  Frame();
  EXPECT_NEAR(contentY(), 60, 1e-3);
  // Content outside the viewport can not be hit.
  MakeImage(content, "row", {200, -410}, {400, 50});  // 200 units below the view's centre
  const Vector2 below = WindowOf(scroll->gameObject(), {0, -200});
  const auto& hits = EventSystem::Get().RaycastAll({below.x, screenH - below.y});
  EXPECT_TRUE(hits.empty());
}

}  // namespace
