/*
 * Drives the event type and the button, toggle and slider through simulated taps, presses and
 * moves, and checks both the state they end in and what they report. The control tests share a
 * canvas that SetUp makes; the toggle and slider fixtures add a builder or a ready control whose
 * listener appends changes to a vector. Comparing that vector checks the order and number of
 * notifications as well as their content. Frame() is run where a control picks up a directly
 * written field, or a group settles, during the update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvent.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

struct Counter {
  int n = 0;
  void Hit() { ++n; }
};

TEST(UIEventTest, ListenersRunInOrderAndMayRemoveThemselvesWhileFiring) {
  Runtime rt;
  UIEvent<int> ev;
  std::vector<std::string> calls;
  // Declared before its listener because the lambda captures it by reference and reads it on
  // firing, after AddListener has filled it in.
  UIEvent<int>::Handle second = 0;
  ev.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
  second = ev.AddListener([&](int v) {
    calls.push_back("b" + std::to_string(v));
    ev.RemoveListener(second);
    ev.AddListener([&](int w) { calls.push_back("late" + std::to_string(w)); });  // waits for the next Invoke
  });
  ev.AddListener([&](int v) { calls.push_back("c" + std::to_string(v)); });
  ev.Invoke(1);
  // b removed itself in the first round, so it is missing here, and the listener it added has its
  // first turn, after c.
  ev.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2", "late2"}));

  // A listener added as (object, method) is removed by naming the same pair.
  UIEvent<> click;
  Counter x, y;
  click.AddListener(&x, &Counter::Hit);
  click.AddListener(&y, &Counter::Hit);
  // Both pairs name the same method; the object tells them apart, so y still counts its hit.
  click.RemoveListener(&x, &Counter::Hit);
  click.Invoke();
  EXPECT_EQ(x.n, 0);
  EXPECT_EQ(y.n, 1);
  // Runs after y's listener, so y reaches 2 before the list is emptied in the middle of the
  // Invoke.
  click.AddListener([&] { click.RemoveAllListeners(); });
  click.Invoke();
  EXPECT_EQ(click.GetListenerCount(), 0);
  EXPECT_EQ(y.n, 2);
}

class ControlsTest : public UiFixture {
protected:
  void SetUp() override { canvas = MakeCanvas(); }
  SceneObject* canvas = nullptr;
};

TEST_F(ControlsTest, ButtonClicksOnlyWhileInteractable) {
  Image* img = MakeImage(canvas, "btn", {0, 0}, {200, 80});
  auto* button = img->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Tap(button->gameObject());
  EXPECT_EQ(clicks, 1);

  button->interactable = false;
  Tap(button->gameObject());
  EXPECT_EQ(clicks, 1);

  button->interactable = true;
  // The group sits on the canvas, above the button: its flag stops clicks even though the button's
  // own flag is on.
  auto* group = canvas->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap(button->gameObject());
  EXPECT_EQ(clicks, 1);
  group->interactable = true;
  Tap(button->gameObject());
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, ColourTintFollowsThePointerWithoutTouchingTheAuthoredColour) {
  Image* img = MakeImage(canvas, "btn", {0, 0}, {200, 80}, Color{0.5f, 1, 1, 1});
  auto* button = img->gameObject()->AddComponent<Button>();
  // Without a fade the tint arrives at once, so exact colours can be compared right after each
  // event.
  button->fadeDuration = 0;
  Frame();
  EXPECT_EQ(img->crossFadeColor, button->normalColor);
  Down(WindowOf(img->gameObject()));
  EXPECT_EQ(img->crossFadeColor, button->pressedColor);
  // The mouse is still over the button after the release, so the tint goes to highlighted, not
  // back to normal.
  Up(WindowOf(img->gameObject()));
  EXPECT_EQ(img->crossFadeColor, button->highlightedColor);
  button->interactable = false;
  Frame();
  EXPECT_EQ(img->crossFadeColor, button->disabledColor);
  EXPECT_EQ(img->color, (Color{0.5f, 1, 1, 1}));
  // The tint multiplies the authored colour only in the result: red is 0.5 times the disabled red.
  EXPECT_NEAR(img->VertexColor().r, 0.5f * button->disabledColor.r, 1e-6);
}

class ToggleTest : public ControlsTest {
protected:
  // Builds a toggle on an 80-unit background with a check mark as its graphic. The state is set
  // and the group joined before the listener is added, so a new toggle's own setup is not logged;
  // toggles already listening can still report.
  Toggle* MakeToggle(const std::string& name, float x, ToggleGroup* group, bool on, SceneObject* parent = nullptr) {
    Image* bg = MakeImage(parent ? parent : canvas, name, {x, 0}, {80, 80});
    Image* check = MakeImage(bg->gameObject(), name + "_check", {0, 0}, {40, 40});
    check->raycastTarget = false;
    auto* t = bg->gameObject()->AddComponent<Toggle>();
    t->graphic = check;
    t->SetIsOnWithoutNotify(on);
    t->group(group);
    t->onValueChanged.AddListener([this, name](bool v) { changes.push_back(name + (v ? "+" : "-")); });
    return t;
  }
  // Changes in order of arrival, such as "a+" for a going on and "a-" for a going off.
  std::vector<std::string> changes;
};

TEST_F(ToggleTest, GroupKeepsExactlyOneOnUnlessSwitchingOffIsAllowed) {
  auto* group = canvas->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("a", -200, group, true);
  Toggle* b = MakeToggle("b", 0, group, false);
  Toggle* c = MakeToggle("c", 200, group, false);
  Frame();
  EXPECT_TRUE(a->isOn());
  EXPECT_EQ(b->graphic->crossFadeAlpha, 0);

  Tap(b->gameObject());
  // The toggle that loses its place reports before the one that takes it.
  EXPECT_EQ(changes, (std::vector<std::string>{"a-", "b+"}));
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  EXPECT_EQ(b->graphic->crossFadeAlpha, 1);
  EXPECT_EQ(a->graphic->crossFadeAlpha, 0);

  // The one that is on stays on, and nothing is reported.
  changes.clear();
  Tap(b->gameObject());
  EXPECT_TRUE(b->isOn());
  EXPECT_TRUE(changes.empty());

  group->allowSwitchOff = true;
  Tap(b->gameObject());
  EXPECT_EQ(changes, (std::vector<std::string>{"b-"}));
  EXPECT_FALSE(group->AnyTogglesOn());

  changes.clear();
  // Setting from code obeys the group too: c goes on alone, then a turns c off before going on
  // itself. Allowing none on does not allow two.
  c->isOn(true);
  a->isOn(true);
  EXPECT_EQ(changes, (std::vector<std::string>{"c+", "c-", "a+"}));
  EXPECT_EQ(group->GetFirstActiveToggle(), a);
}

TEST_F(ToggleTest, GroupSettlesAuthoredStateOnStart) {
  auto* group = canvas->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("a", -200, group, false);
  Toggle* b = MakeToggle("b", 0, group, false);
  Frame();
  EXPECT_TRUE(a->isOn());  // none was on: the first is turned on
  EXPECT_FALSE(b->isOn());

  // As a template brings them: the group and its toggles come up together, two of them on.
  SceneObject* g2 = MakeRect(canvas, "g2", {0, 200}, {400, 100});
  // Kept inactive while it is put together, so that c and d can both join switched on. In an
  // active group, d's joining would turn c off at once.
  g2->SetActive(false);
  auto* group2 = g2->AddComponent<ToggleGroup>();
  Toggle* c = MakeToggle("c", -100, group2, true, g2);
  Toggle* d = MakeToggle("d", 100, group2, true, g2);
  g2->SetActive(true);
  Frame();
  EXPECT_TRUE(c->isOn());  // the first keeps it
  EXPECT_FALSE(d->isOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"a+", "d-"}));
}

TEST_F(ToggleTest, GivingAnOnToggleAGroupTurnsTheOthersOff) {
  auto* group = canvas->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("a", -200, group, true);
  Toggle* b = MakeToggle("b", 0, nullptr, true);
  // The newcomer wins here, without a frame being run, whereas at start the first toggle that is
  // on keeps its place. Only a changes, so only a reports.
  b->group(group);
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"a-"}));
}

class SliderTest : public ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    SceneObject* root = MakeImage(canvas, "slider", {0, 0}, {400, 40})->gameObject();
    slider = root->AddComponent<Slider>();
    SceneObject* fillArea = MakeRect(root, "Fill Area", {0, 0}, {0, 0});
    fillArea->rectTransform()->Stretch();
    fill = MakeImage(fillArea, "Fill", {0, 0}, {0, 0})->gameObject();
    // With no size of its own, the fill covers just the span between its anchors, which the slider
    // moves.
    fill->rectTransform()->sizeDelta = {0, 0};
    SceneObject* handleArea = MakeRect(root, "Handle Slide Area", {0, 0}, {0, 0});
    handleArea->rectTransform()->Stretch();
    handle = MakeImage(handleArea, "Handle", {0, 0}, {20, 40})->gameObject();
    handle->rectTransform()->sizeDelta = {20, 0};
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    // The rects were assigned as plain fields, so the fill and handle are placed explicitly for
    // the starting value.
    slider->UpdateVisuals();
  }
  // Window point at a fraction of the 400-unit track, whose local x runs from -200 to 200: 0.75
  // gives 100, and 1.5 gives 400, past the end.
  Vector2 At(float fraction) const { return WindowOf(slider->gameObject(), {-200 + 400 * fraction, 0}); }
  Slider* slider = nullptr;
  SceneObject* fill = nullptr;
  SceneObject* handle = nullptr;
  std::vector<float> values;
};

TEST_F(SliderTest, PressSetsTheValueAndDragFollowsAtOnce) {
  Down(At(0.75f));
  EXPECT_NEAR(slider->value(), 0.75f, 1e-3);
  EXPECT_NEAR(fill->rectTransform()->anchorMax.x, 0.75f, 1e-3);
  EXPECT_NEAR(handle->rectTransform()->anchorMin.x, 0.75f, 1e-3);
  // Four of 400 units is 0.01, hence 0.76.
  Move(At(0.75f) + Vector2{4, 0});  // no drag threshold for sliders
  EXPECT_NEAR(slider->value(), 0.76f, 1e-3);
  Move(At(1.5f));  // past the end
  Up(At(1.5f));
  EXPECT_EQ(slider->value(), 1);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values.back(), 1);
}

TEST_F(SliderTest, GrabbingTheHandleDoesNotJump) {
  slider->SetValueWithoutNotify(0.5f);
  Down(At(0.5f) + Vector2{6, 0});  // on the handle, right of its centre
  EXPECT_EQ(slider->value(), 0.5f);
  EXPECT_TRUE(values.empty());
  // The grab offset is kept: the pointer is at 246 of 400, or 0.615, yet the value is 0.6.
  Move(At(0.6f) + Vector2{6, 0});
  EXPECT_NEAR(slider->value(), 0.6f, 1e-3);
}

TEST_F(SliderTest, WholeNumbersRangeAndDirection) {
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // 7.4 rounds to 7.
  Tap(At(0.74f));
  EXPECT_EQ(slider->value(), 7);
  slider->direction = Slider::Direction::RightToLeft;
  // Measured from the right, 0.26 of 10 is 2.6, which rounds to 3; the fill then starts at 1 - 0.3
  // = 0.7.
  Tap(At(0.74f));
  EXPECT_EQ(slider->value(), 3);
  EXPECT_NEAR(fill->rectTransform()->anchorMin.x, 0.7f, 1e-5);
  // The setter clamps to maxValue.
  slider->value(42);
  EXPECT_EQ(slider->value(), 10);
  slider->interactable = false;
  Tap(At(0.1f));
  EXPECT_EQ(slider->value(), 10);
}

}  // namespace
