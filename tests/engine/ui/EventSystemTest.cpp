/*
 * Checks which objects the UI event system finds under a pointer and which handlers then receive
 * press, release, click, enter, exit and drag events, and in what order. Probe components put on
 * test images write "name.event" lines through Note into the fixture's log, which g_log points to
 * while a test runs. A test builds images on the fixture's canvas, sends input with Down, Move, Up
 * or Tap, or asks RaycastAll directly, then compares the log, a click counter or the hit list.
 * Where the whole log is compared, a missing, extra or reordered event fails the test, so tests
 * with several phases clear it in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

// Points into the running fixture between SetUp and TearDown and is null otherwise. The probes are
// created through AddComponent and have no other way to reach the fixture.
std::vector<std::string>* g_log = nullptr;

// Drops the event when no log is attached, so a probe called outside a running test writes to no
// dead vector.
void Note(const Component* c, const char* what) {
  if (g_log) g_log->push_back(c->name() + "." + what);
}

// Receives every pointer event.
class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  RR_COMPONENT(PointerProbe)
public:
  void OnPointerDown(PointerEventData&) override { Note(this, "down"); }
  void OnPointerUp(PointerEventData&) override { Note(this, "up"); }
  void OnPointerClick(PointerEventData&) override { Note(this, "click"); }
  void OnPointerEnter(PointerEventData&) override { Note(this, "enter"); }
  void OnPointerExit(PointerEventData&) override { Note(this, "exit"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Note(this, "init"); }
  void OnBeginDrag(PointerEventData&) override { Note(this, "begin"); }
  void OnDrag(PointerEventData&) override { Note(this, "drag"); }
  void OnEndDrag(PointerEventData&) override { Note(this, "end"); }
};
void PointerProbe::Bind(ClassBinder<PointerProbe>&) {}
RR_REGISTER(PointerProbe)

// Only press, release and click (no drag handler).
class ClickProbe : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
  // Without a drag handler here, a drag that begins on this object is left to an ancestor; the
  // test with a button inside a view relies on that.
  RR_COMPONENT(ClickProbe)
public:
  // Counted per probe, apart from the shared log, so a test can check one button without clearing
  // the log.
  int clicks = 0;
  bool destroyOnClick = false;
  void OnPointerDown(PointerEventData&) override { Note(this, "down"); }
  void OnPointerUp(PointerEventData&) override { Note(this, "up"); }
  void OnPointerClick(PointerEventData&) override {
    ++clicks;
    Note(this, "click");
    // Comes last, after the click has been counted and logged, because Note reads the name from
    // this component.
    if (destroyOnClick) Destroy(gameObject());
  }
};
void ClickProbe::Bind(ClassBinder<ClickProbe>&) {}
RR_REGISTER(ClickProbe)

class OnlyDown : public Component, public IPointerDownHandler {
  RR_COMPONENT(OnlyDown)
public:
  // When set, the object is destroyed from inside its own press handler, while the event system is
  // still handling that press.
  bool destroyNow = false;
  void OnPointerDown(PointerEventData&) override {
    Note(this, "down");
    if (destroyNow) DestroyImmediate(gameObject());
  }
};
void OnlyDown::Bind(ClassBinder<OnlyDown>&) {}
RR_REGISTER(OnlyDown)

class EventSystemTest : public UiFixture {
protected:
  void SetUp() override {
    g_log = &log;
    canvas = MakeCanvas();
  }
  // The log dies with the fixture, so the global pointer has to be cleared first.
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
  SceneObject* canvas = nullptr;
};

// Keeps the order of the hits, so comparing the names also checks which object lies on top.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits) out.push_back(h.gameObject->name());
  return out;
}

// The canvases made with 5 and -1 come first and last. Within the main canvas the later sibling
// "front" beats "back" and its whole subtree, and "backChild" beats its parent, which gives front,
// backChild, back.
TEST_F(EventSystemTest, RaycastListsHitsTopMostFirstAcrossSiblingsChildrenAndCanvases) {
  Image* back = MakeImage(canvas, "back", {0, 0}, {400, 400});
  MakeImage(back->gameObject(), "backChild", {0, 0}, {100, 100});
  MakeImage(canvas, "front", {0, 0}, {200, 200});
  SceneObject* overlay = MakeCanvas("Overlay", 5);
  MakeImage(overlay, "tip", {0, 0}, {50, 50});
  SceneObject* under = MakeCanvas("Under", -1);
  MakeImage(under, "floor", {0, 0}, {50, 50});

  // The middle of the screen is the same point whether y is counted from the top or the bottom, so
  // it needs no flip.
  const Vector2 centre{screenW / 2.f, screenH / 2.f};
  EXPECT_EQ(Names(EventSystem::Get().RaycastAll(centre)),
            (std::vector<std::string>{"tip", "front", "backChild", "back", "floor"}));
  // Far corner of "back": only it.
  const Vector2 corner = WindowOf(back->gameObject(), {190, 190});
  // WindowOf and RaycastAll count y from opposite edges, hence screenH - y. The point 190 from the
  // middle is inside "back", which reaches 200, but beyond "front", which reaches 100, and the
  // smaller images.
  EXPECT_EQ(Names(EventSystem::Get().RaycastAll({corner.x, screenH - corner.y})), (std::vector<std::string>{"back"}));
}

TEST_F(EventSystemTest, WhatBlocksAndWhatLetsTapsThrough) {
  // setupCover is a plain function pointer, so the lambdas in the table cannot capture anything;
  // all they may use is the cover passed in.
  struct Case {
    const char* name;
    void (*setupCover)(SceneObject* cover);
    bool buttonClicked;
  };
  const Case cases[] = {
      {"a plain image on top blocks", [](SceneObject*) {}, false},
      {"raycastTarget off passes through", [](SceneObject* c) { c->GetComponent<Image>()->raycastTarget = false; },
       true},
      {"a group with blocksRaycasts off passes through",
       [](SceneObject* c) { c->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, true},
      {"a disabled group does not apply",
       [](SceneObject* c) {
         // Same setting as the case before, but on a disabled group. The setting must then be
         // ignored, so the cover's image blocks again and the button gets no click.
         auto* g = c->AddComponent<CanvasGroup>();
         g->blocksRaycasts = false;
         g->setEnabled(false);
       },
       false},
      {"an inactive cover is not there", [](SceneObject* c) { c->SetActive(false); }, true},
      {"a disabled image is not there", [](SceneObject* c) { c->GetComponent<Image>()->setEnabled(false); }, true},
      {"an object with no graphic is not hit", [](SceneObject* c) { DestroyImmediate(c->GetComponent<Image>()); },
       true},
  };
  for (const Case& k : cases) {
    // Adds the case's name to a failure message, since all cases share the same expectation below.
    SCOPED_TRACE(k.name);
    Image* button = MakeImage(canvas, "button", {0, 0}, {100, 100});
    auto* probe = button->gameObject()->AddComponent<ClickProbe>();
    // Made after the button, so it is the later sibling and lies over it. Its size spans the whole
    // screen, so the tap on the button must pass it.
    SceneObject* cover = MakeImage(canvas, "cover", {0, 0}, {1136, 640})->gameObject();
    k.setupCover(cover);
    Tap(button->gameObject());
    EXPECT_EQ(probe->clicks, k.buttonClicked ? 1 : 0);
    // Both objects go at once; a cover left behind would lie under or over the next case's button
    // and could change its result.
    DestroyImmediate(button->gameObject());
    DestroyImmediate(cover);
  }
}

TEST_F(EventSystemTest, GroupBlockingFollowsIgnoreParentGroups) {
  SceneObject* panel = MakeRect(canvas, "panel", {0, 0}, {600, 600});
  // The panel has no graphic and cannot be hit itself. Its group matters only through what it does
  // to "inner".
  panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  SceneObject* inner = MakeImage(panel, "inner", {0, 0}, {100, 100})->gameObject();
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  // The point is the middle of the 1136 by 640 screen, where "inner" lies. Its own group still
  // allows hits, but the parent's setting applies as well, so the list is empty.
  EXPECT_TRUE(EventSystem::Get().RaycastAll({568, 320}).empty());
  // Cuts the inner group off from the panel's, so only its own setting counts and the image can be
  // hit again.
  innerGroup->ignoreParentGroups = true;
  EXPECT_EQ(Names(EventSystem::Get().RaycastAll({568, 320})), (std::vector<std::string>{"inner"}));
}

TEST_F(EventSystemTest, MasksClipHitsToTheirRectangle) {
  SceneObject* view = MakeImage(canvas, "view", {0, 0}, {200, 200})->gameObject();
  view->AddComponent<RectMask2D>();
  SceneObject* item = MakeImage(view, "item", {150, 0}, {200, 50})->gameObject();  // spans x 50..250
  // Takes an x in the view's own space, measured from its middle, and flips y for RaycastAll. The
  // view covers -100..100.
  auto hitAt = [&](float localX) {
    const Vector2 w = WindowOf(view, {localX, 0});
    return Names(EventSystem::Get().RaycastAll({w.x, screenH - w.y}));
  };
  // x = 80 is inside both rectangles, and the child is listed before its parent.
  EXPECT_EQ(hitAt(80), (std::vector<std::string>{"item", "view"}));
  EXPECT_TRUE(hitAt(150).empty());  // on the item, but outside the mask
  view->GetComponent<RectMask2D>()->setEnabled(false);
  // With the mask off the item is hit at 150. The view is still missing, because its own rectangle
  // ends at 100.
  EXPECT_EQ(hitAt(150), (std::vector<std::string>{"item"}));
  (void)item;
}

TEST_F(EventSystemTest, DisabledRaycasterSwitchesTheCanvasOff) {
  Image* b = MakeImage(canvas, "b", {0, 0}, {100, 100});
  auto* probe = b->gameObject()->AddComponent<ClickProbe>();
  // Only the raycaster is switched off; the canvas, the image and the probe stay as they are. The
  // count of 1 after switching it back on shows the first tap left nothing behind.
  canvas->GetComponent<GraphicRaycaster>()->setEnabled(false);
  Tap(b->gameObject());
  EXPECT_EQ(probe->clicks, 0);
  EXPECT_FALSE(EventSystem::Get().IsPointerOverGameObject());
  canvas->GetComponent<GraphicRaycaster>()->setEnabled(true);
  Tap(b->gameObject());
  EXPECT_EQ(probe->clicks, 1);
  EXPECT_TRUE(EventSystem::Get().IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameHandler) {
  SceneObject* a = MakeImage(canvas, "a", {-100, 0}, {100, 100})->gameObject();
  SceneObject* b = MakeImage(canvas, "b", {100, 0}, {100, 100})->gameObject();
  a->AddComponent<ClickProbe>();
  b->AddComponent<ClickProbe>();
  Down(WindowOf(a));
  Up(WindowOf(b));
  // The release goes to the object that took the press, even though the pointer is over "b" by
  // then. Neither object gets a click.
  EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.up"}));
  log.clear();
  Down(WindowOf(b));
  Up(WindowOf(b));
  EXPECT_EQ(log, (std::vector<std::string>{"b.down", "b.up", "b.click"}));
}

TEST_F(EventSystemTest, EventsGoUpToTheFirstAncestorWithAHandler) {
  SceneObject* parent = MakeImage(canvas, "parent", {0, 0}, {300, 300})->gameObject();
  parent->AddComponent<ClickProbe>();
  SceneObject* child = MakeImage(parent, "child", {0, 0}, {100, 100})->gameObject();
  Tap(child);
  EXPECT_EQ(log, (std::vector<std::string>{"parent.down", "parent.up", "parent.click"}));

  // A press handler below the click handler takes the press; the click still reaches the parent.
  log.clear();
  // The log shows no "up" at all: the child took the press but has no release handler, and the
  // parent never had the press. The click handler is looked up separately, from the child upwards.
  child->AddComponent<OnlyDown>();
  Tap(child);
  EXPECT_EQ(log, (std::vector<std::string>{"child.down", "parent.click"}));
}

TEST_F(EventSystemTest, DragSuppressesTheClickAndRunsInOrder) {
  SceneObject* a = MakeImage(canvas, "a", {0, 0}, {400, 400})->gameObject();
  a->AddComponent<PointerProbe>();
  const Vector2 c = WindowOf(a);
  Down(c);
  Move(c + Vector2{5, 0});   // under the threshold: nothing starts
  Move(c + Vector2{30, 0});  // past it
  Move(c + Vector2{60, 0});
  Up(c + Vector2{60, 0});
  // The move to 30 yields both "begin" and the first "drag", the move to 60 the second "drag". The
  // release comes before "end", and no click follows although the pointer never left the image.
  EXPECT_EQ(log,
            (std::vector<std::string>{"a.enter", "a.down", "a.init", "a.begin", "a.drag", "a.drag", "a.up", "a.end"}));

  // Wobbling under the threshold still clicks.
  log.clear();
  // No second "enter" is expected, because the pointer stayed over the image after the drag. The
  // wobble of 6 and 3 is about 6.7 pixels long.
  Down(c);
  Move(c + Vector2{6, 3});
  Up(c + Vector2{6, 3});
  EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.init", "a.up", "a.click"}));
}

TEST_F(EventSystemTest, DragThresholdScalesWithTheScreen) {
  SetScreen(1920, 1080);
  SceneObject* a = MakeImage(canvas, "a", {0, 0}, {400, 400})->gameObject();
  a->AddComponent<PointerProbe>();
  // At a height of 1080 this is 10 * 1080 / 640 = 16.875 pixels, so the move of 14 below still
  // counts as a click.
  EXPECT_NEAR(EventSystem::Get().DragThresholdPixels(), 10 * 1080 / 640.f, 1e-3);
  const Vector2 c = WindowOf(a);
  Down(c);
  Move(c + Vector2{14, 0});  // past 10 px but not past the scaled threshold
  Up(c + Vector2{14, 0});
  // Counts single entries instead of comparing the whole log, as only click or drag matters here.
  EXPECT_EQ(std::count(log.begin(), log.end(), "a.click"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a.begin"), 0);
}

TEST_F(EventSystemTest, PressTakenByAnotherObjectEndsWhenTheDragStarts) {
  // A button inside a scroll view: the view drags, the button lets go and never clicks.
  SceneObject* view = MakeImage(canvas, "view", {0, 0}, {500, 500})->gameObject();
  view->AddComponent<PointerProbe>();
  SceneObject* button = MakeImage(view, "button", {0, 0}, {100, 100})->gameObject();
  button->AddComponent<ClickProbe>();
  const Vector2 c = WindowOf(button);
  Down(c);
  // The button reaches 50 from its middle, so at 40 the pointer is still over it. The missing
  // click is therefore due to the drag and not to leaving the button.
  Move(c + Vector2{0, 40});
  Up(c + Vector2{0, 40});
  // The view gets no "up" since the button had the press. The button's release comes right after
  // "begin", before the first "drag".
  EXPECT_EQ(log, (std::vector<std::string>{"view.enter", "button.down", "view.init", "view.begin", "button.up",
                                           "view.drag", "view.end"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowTheInnermostObject) {
  SceneObject* a = MakeImage(canvas, "a", {-200, 0}, {200, 200})->gameObject();
  SceneObject* child = MakeImage(a, "child", {0, 0}, {50, 50})->gameObject();
  SceneObject* b = MakeImage(canvas, "b", {200, 0}, {200, 200})->gameObject();
  for (SceneObject* o : {a, child, b}) o->AddComponent<PointerProbe>();
  // 60 from the middle is inside "a", which reaches 100, but outside the child, which reaches 25.
  Move(WindowOf(a, {60, 60}));
  Move(WindowOf(child));
  Move(WindowOf(a, {60, 60}));
  Move(WindowOf(b));
  Move({2, 2});  // over nothing
  // Going into the child does not exit "a", and coming back does not enter it again. Leaving for
  // "b" exits "a" before "b" is entered.
  EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "child.enter", "child.exit", "a.exit", "b.enter", "b.exit"}));
}

TEST_F(EventSystemTest, ALiftedFingerLeavesAndIsOverNothing) {
  SceneObject* a = MakeImage(canvas, "a", {0, 0}, {200, 200})->gameObject();
  a->AddComponent<PointerProbe>();
  Down(WindowOf(a), 3);
  EXPECT_TRUE(EventSystem::Get().IsPointerOverGameObject(3));
  Up(WindowOf(a), 3);
  // The exit comes last, after release and click, although the finger never moved off the image.
  EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.down", "a.init", "a.up", "a.click", "a.exit"}));
  EXPECT_FALSE(EventSystem::Get().IsPointerOverGameObject(3));
  // The mouse stays over what it clicked.
  Tap(a);
  EXPECT_TRUE(EventSystem::Get().IsPointerOverGameObject());
}

TEST_F(EventSystemTest, WithMultiTouchOffASecondFingerIsIgnored) {
  // This setting is global to the application, not part of the fixture. It is turned on again
  // below, so the test also leaves it on for those that follow.
  Application::setMultiTouchEnabled(false);
  SceneObject* a = MakeImage(canvas, "a", {-200, 0}, {200, 200})->gameObject();
  SceneObject* b = MakeImage(canvas, "b", {200, 0}, {200, 200})->gameObject();
  a->AddComponent<ClickProbe>();
  b->AddComponent<ClickProbe>();
  Down(WindowOf(a), 1);
  Tap(WindowOf(b), 2);
  Up(WindowOf(a), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.up", "a.click"}));
  Application::setMultiTouchEnabled(true);
  log.clear();
  // Finger 1 stays down while finger 2 makes a whole tap, so "b" can click before "a" has been
  // released.
  Down(WindowOf(a), 1);
  Tap(WindowOf(b), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a.down", "b.down", "b.up", "b.click"}));
}

TEST_F(EventSystemTest, HandlersMayDestroyWhatIsBeingRouted) {
  SceneObject* a = MakeImage(canvas, "a", {0, 0}, {200, 200})->gameObject();
  a->AddComponent<ClickProbe>()->destroyOnClick = true;
  Tap(a);
  // Aims at the middle of the canvas, where "a" was, by position, since the object can no longer
  // be asked for its place.
  Tap(WindowOf(canvas));  // the object is gone; nothing left to hit
  EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.up", "a.click"}));

  log.clear();
  SceneObject* b = MakeImage(canvas, "b", {0, 0}, {200, 200})->gameObject();
  b->AddComponent<OnlyDown>()->destroyNow = true;
  // Read before the press, because the press handler destroys "b" and its position is gone
  // afterwards.
  const Vector2 at = WindowOf(b);
  Down(at);
  // The press target no longer exists here. Neither the move of 50 nor the release may reach it,
  // so "down" stays the only entry.
  Move(at + Vector2{50, 0});
  Up(at + Vector2{50, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"b.down"}));
}

TEST_F(EventSystemTest, ClickCountCountsQuickRepeats) {
  SceneObject* a = MakeImage(canvas, "a", {0, 0}, {200, 200})->gameObject();
  a->AddComponent<ClickProbe>();
  Tap(a);
  Tap(a);
  // Taps without a finger number use pointer 0. The second tap follows quickly on the same object
  // and raises the count to 2; after the pause below it starts again at 1.
  EXPECT_EQ(EventSystem::Get().GetPointerData(0)->clickCount, 2);
  for (int i = 0; i < 30; ++i) Frame();  // half a second later
  Tap(a);
  EXPECT_EQ(EventSystem::Get().GetPointerData(0)->clickCount, 1);
}

}  // namespace
