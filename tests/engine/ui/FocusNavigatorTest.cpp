#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

std::vector<std::string>* g_events = nullptr;

void Note(const Component* c, const std::string& what) {
  if (g_events) g_events->push_back(c->name() + "." + what);
}

class KeyTapProbe : public Component, public IPointerClickHandler {
  RR_COMPONENT(KeyTapProbe)
public:
  void OnPointerClick(PointerEventData&) override { Note(this, "click"); }
};
void KeyTapProbe::Bind(ClassBinder<KeyTapProbe>&) {}
RR_REGISTER(KeyTapProbe)

// A goods slot in miniature: taps do nothing, drags are reported, keys pick it up.
class KeySlotProbe : public Component,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IKeyDragSource {
  RR_COMPONENT(KeySlotProbe)
public:
  bool full = true;
  void OnPointerClick(PointerEventData&) override { Note(this, "click"); }
  void OnBeginDrag(PointerEventData&) override { Note(this, "begin"); }
  void OnDrag(PointerEventData&) override {}
  void OnEndDrag(PointerEventData&) override { Note(this, "end"); }
  bool CanPickByKeys() const override { return full; }
};
void KeySlotProbe::Bind(ClassBinder<KeySlotProbe>&) {}
RR_REGISTER(KeySlotProbe)

class KeyDropProbe : public Component, public IDropHandler {
  RR_COMPONENT(KeyDropProbe)
public:
  void OnDrop(PointerEventData&) override { Note(this, "drop"); }
};
void KeyDropProbe::Bind(ClassBinder<KeyDropProbe>&) {}
RR_REGISTER(KeyDropProbe)

// Reads Escape after the focus has had its say, as the game's back key does.
class BackKeyProbe : public Component {
  RR_COMPONENT(BackKeyProbe)
public:
  int backs = 0;
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Escape)) ++backs;
  }
};
void BackKeyProbe::Bind(ClassBinder<BackKeyProbe>&) {}
RR_REGISTER(BackKeyProbe)

class FocusNavigatorTest : public UiFixture {
protected:
  void SetUp() override {
    g_events = &events;
    canvas = MakeCanvas();
    nav = &FocusNavigator::Get();
  }
  void TearDown() override { g_events = nullptr; }

  SceneObject* Button(SceneObject* parent, const std::string& name, Vector2 pos, Vector2 size = {80, 60}) {
    Image* img = MakeImage(parent, name, pos, size);
    img->gameObject()->AddComponent<KeyTapProbe>();
    return img->gameObject();
  }
  // Presses a key for a frame and runs frames until what it made the focus do has reached the UI.
  void Key(KeyCode k, bool shift = false) {
    InputState::Get().Push(KeyInput{k, true, shift});
    Frame();
    InputState::Get().Push(KeyInput{k, false});
    Frame();
    for (int i = 0; i < 20 && nav->busy(); ++i) Frame();
    Frame();
  }
  std::string Focused() const { return nav->focused() ? nav->focused()->name() : "nothing"; }
  std::vector<std::string> TabRound(int presses, bool backwards = false) {
    std::vector<std::string> seen;
    for (int i = 0; i < presses; ++i) {
      Key(KeyCode::Tab, backwards);
      seen.push_back(Focused());
    }
    return seen;
  }

  std::vector<std::string> events;
  SceneObject* canvas = nullptr;
  FocusNavigator* nav = nullptr;
};

TEST_F(FocusNavigatorTest, TabGoesOverWhatATapWouldReachInReadingOrder) {
  // Two rows, declared out of order; a covered button, an inactive one, a picture without a
  // handler and one off the screen take no focus.
  Button(canvas, "bottomRight", {300, -200});
  Button(canvas, "topRight", {300, 200});
  Button(canvas, "topLeft", {-300, 205});
  Button(canvas, "bottomLeft", {-300, -195});
  Button(canvas, "covered", {0, 0});
  MakeImage(canvas, "cover", {0, 0}, {200, 200});
  Button(canvas, "hidden", {0, 200})->SetActive(false);
  MakeImage(canvas, "picture", {0, -200}, {80, 60});
  Button(canvas, "offScreen", {2000, 0});
  // A child without a handler of its own passes its taps to the button it sits on.
  SceneObject* withLabel = Button(canvas, "withLabel", {0, 100}, {120, 60});
  MakeImage(withLabel, "label", {0, 0}, {100, 40});

  const std::vector<std::string> order{"topLeft", "topRight", "withLabel", "bottomLeft", "bottomRight"};
  std::vector<std::string> twice = order;
  twice.insert(twice.end(), order.begin(), order.end());
  EXPECT_EQ(TabRound(10), twice);
  EXPECT_EQ(TabRound(2, true), (std::vector<std::string>{"bottomLeft", "withLabel"}));
  EXPECT_TRUE(events.empty()) << "moving the focus taps nothing";
}

TEST_F(FocusNavigatorTest, APopupKeepsTheFocusAndAPressOnACoveredFocusDoesNotTapThrough) {
  SceneObject* scene = Button(canvas, "scene", {-300, 0});
  Key(KeyCode::Tab);
  ASSERT_EQ(Focused(), "scene");
  // A modal popup: a full-screen blocker with one button.
  Image* blocker = MakeImage(canvas, "popup", {0, 0}, {1136, 640});
  Button(blocker->gameObject(), "ok", {0, 0});
  Frame();
  Key(KeyCode::Return);
  EXPECT_EQ(Focused(), "ok") << "the press found the popup's button instead of tapping the scene";
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(TabRound(2), (std::vector<std::string>{"ok", "ok"}));
  Key(KeyCode::Space);
  EXPECT_EQ(events, (std::vector<std::string>{"ok.click"}));
  blocker->gameObject()->SetActive(false);
  Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "scene");
  (void)scene;
}

TEST_F(FocusNavigatorTest, ArrowsGoToTheNearestThatWayAndPanPastTheEdge) {
  //        up
  //  left  mid  near  far
  //        down
  Button(canvas, "mid", {0, 0});
  Button(canvas, "near", {200, 30});
  Button(canvas, "far", {400, 0});
  Button(canvas, "left", {-250, 0});
  Button(canvas, "up", {20, 220});
  Button(canvas, "down", {-20, -220});
  SceneObject* panRight = Button(canvas, "panRight", {-500, -280}, {40, 40});  // the HUD arrow sits elsewhere
  nav->panButton = [panRight](int dir) { return dir > 0 ? panRight : nullptr; };
  struct Case {
    KeyCode key;
    const char* expected;
  };
  const Case cases[] = {{KeyCode::Right, "near"}, {KeyCode::Left, "left"},     {KeyCode::Up, "up"},
                        {KeyCode::Down, "down"},  {KeyCode::PadRight, "near"}, {KeyCode::PadUp, "up"}};
  for (const Case& c : cases) {
    nav->FocusOn(canvas->Find("mid"));
    Key(c.key);
    EXPECT_EQ(Focused(), c.expected) << "key " << static_cast<int>(c.key);
  }
  EXPECT_TRUE(events.empty());
  // From the far right nothing lies further right: the scene pans, the focus stays.
  nav->FocusOn(canvas->Find("far"));
  Key(KeyCode::Right);
  EXPECT_EQ(Focused(), "far");
  EXPECT_EQ(events, (std::vector<std::string>{"panRight.click"}));
  Key(KeyCode::PageDown);
  Key(KeyCode::PageUp);  // no pan button that way: nothing
  EXPECT_EQ(events, (std::vector<std::string>{"panRight.click", "panRight.click"}));
}

TEST_F(FocusNavigatorTest, ArrowsAlongAFocusedSliderMoveItsValue) {
  Slider* volume = MakeImage(canvas, "volume", {0, 0}, {400, 40})->gameObject()->AddComponent<Slider>();
  Button(canvas, "below", {0, -200});
  std::vector<float> values;
  volume->onValueChanged.AddListener([&values](float v) { values.push_back(v); });
  volume->value(0.5f);
  values.clear();
  nav->FocusOn(volume->gameObject());
  Key(KeyCode::Right);
  Key(KeyCode::Right);
  Key(KeyCode::Left);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_NEAR(values[0], 0.6f, 1e-4);
  EXPECT_NEAR(values[1], 0.7f, 1e-4);
  EXPECT_NEAR(values[2], 0.6f, 1e-4);
  EXPECT_EQ(Focused(), "volume");
  // Across it the arrows move the focus as anywhere else.
  Key(KeyCode::Down);
  EXPECT_EQ(Focused(), "below");
  EXPECT_EQ(values.size(), 3u);
}

TEST_F(FocusNavigatorTest, TheRingShowsWithKeysAndStepsAsideForTheMouse) {
  SceneObject* b = Button(canvas, "b", {0, 0});
  RecordingRenderer r(screenW, screenH);
  nav->DrawRing(r);
  EXPECT_TRUE(r.calls.empty()) << "no ring before a focus key";
  const uint64_t before = nav->changes();
  Key(KeyCode::Tab);
  EXPECT_GT(nav->changes(), before) << "a focus move must count as a change of the screen";
  ASSERT_TRUE(nav->ringVisible());
  nav->DrawRing(r);
  ASSERT_FALSE(r.calls.empty());
  // Around the button, not across the screen.
  const Rect box = FocusNavigator::ScreenBox(b);
  for (const auto& call : r.calls)
    for (const Vertex& v : call.vertices) {
      EXPECT_GT(v.position.x, box.x - 30);
      EXPECT_LT(v.position.x, box.x + box.width + 30);
    }
  // Enter's own pointer events do not hide it; the mouse does.
  Key(KeyCode::Return);
  EXPECT_TRUE(nav->ringVisible());
  Move({10, 10});
  EXPECT_FALSE(nav->ringVisible());
  r.calls.clear();
  nav->DrawRing(r);
  EXPECT_TRUE(r.calls.empty());
  Key(KeyCode::Tab);
  EXPECT_TRUE(nav->ringVisible());
}

TEST_F(FocusNavigatorTest, APickedGoodsIsDroppedThroughTheDragPath) {
  Image* bar = MakeImage(canvas, "bar", {0, -270}, {1136, 100});
  SceneObject* empty = MakeImage(bar->gameObject(), "empty", {-500, 0}, {80, 80})->gameObject();
  empty->AddComponent<KeySlotProbe>()->full = false;
  SceneObject* first = MakeImage(bar->gameObject(), "first", {-400, 0}, {80, 80})->gameObject();
  first->AddComponent<KeySlotProbe>();
  SceneObject* second = MakeImage(bar->gameObject(), "second", {-300, 0}, {80, 80})->gameObject();
  second->AddComponent<KeySlotProbe>();
  SceneObject* tv = Button(canvas, "tv", {0, 150}, {200, 150});
  tv->AddComponent<KeyDropProbe>();
  // A zone that answers no taps takes the focus only while a goods is picked.
  SceneObject* zone = MakeRect(canvas, "zone", {300, 150}, {100, 100});
  zone->AddComponent<BoxCollider2D>()->size = {100, 100};
  auto names = [this] {
    std::vector<std::string> out;
    for (SceneObject* o : nav->Candidates()) out.push_back(o->name());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"tv", "empty", "first", "second"}));

  // Number keys count the slots that hold something: 1 is "first".
  Key(KeyCode::Digit1);
  EXPECT_EQ(nav->picked(), first);
  EXPECT_EQ(names(), (std::vector<std::string>{"tv", "zone", "empty", "first", "second"}));
  Key(KeyCode::Digit2);
  EXPECT_EQ(nav->picked(), second);
  nav->FocusOn(tv);
  Key(KeyCode::Return);
  EXPECT_EQ(events, (std::vector<std::string>{"second.begin", "tv.drop", "second.end"}));
  EXPECT_EQ(nav->picked(), nullptr);

  // A picked goods that the level takes away is let go: Return then taps, it drags nothing.
  Key(KeyCode::Digit1);
  ASSERT_EQ(nav->picked(), first);
  first->GetComponent<KeySlotProbe>()->full = false;
  Frame();
  EXPECT_EQ(nav->picked(), nullptr);
  Key(KeyCode::Return);
  EXPECT_EQ(events, (std::vector<std::string>{"second.begin", "tv.drop", "second.end", "tv.click"}));
  first->GetComponent<KeySlotProbe>()->full = true;

  // Enter on a slot picks it (no tap); the shoulders cycle through the full ones.
  events.clear();
  nav->FocusOn(first);
  Key(KeyCode::Return);
  EXPECT_EQ(nav->picked(), first);
  Key(KeyCode::PadRightShoulder);
  EXPECT_EQ(nav->picked(), second);
  Key(KeyCode::PadRightShoulder);
  EXPECT_EQ(nav->picked(), first);
  EXPECT_TRUE(events.empty());
}

TEST_F(FocusNavigatorTest, KeysDuringADragMoveTheFocusButStartNoSecondPointerPath) {
  SceneObject* slot = MakeImage(canvas, "slot", {-400, -250}, {80, 80})->gameObject();
  slot->AddComponent<KeySlotProbe>();
  SceneObject* tv = Button(canvas, "tv", {0, 150}, {200, 150});
  tv->AddComponent<KeyDropProbe>();
  Button(canvas, "other", {400, 150});
  Key(KeyCode::Digit1);
  nav->FocusOn(tv);
  // Return, then, while the goods is still on its way, Tab and Return again on the next frames.
  InputState::Get().Push(KeyInput{KeyCode::Return, true});
  Frame();
  InputState::Get().Push(KeyInput{KeyCode::Return, false});
  InputState::Get().Push(KeyInput{KeyCode::Tab, true});
  Frame();
  InputState::Get().Push(KeyInput{KeyCode::Tab, false});
  InputState::Get().Push(KeyInput{KeyCode::Return, true});
  Frame();
  InputState::Get().Push(KeyInput{KeyCode::Return, false});
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(Focused(), "other");
  EXPECT_EQ(events, (std::vector<std::string>{"slot.begin", "tv.drop", "slot.end"}));
}

TEST_F(FocusNavigatorTest, EscapeLetsGoOfAPickBeforeItIsTheBackKey) {
  BackKeyProbe* back = MakeRect(canvas, "game", {0, 0}, {1, 1})->AddComponent<BackKeyProbe>();
  SceneObject* slot = MakeImage(canvas, "slot", {0, -250}, {80, 80})->gameObject();
  slot->AddComponent<KeySlotProbe>();
  struct Case {
    KeyCode key;
    bool picked;
    int backs;  // back-key presses the game sees
  };
  const Case cases[] = {
      {KeyCode::Escape, true, 0}, {KeyCode::Escape, false, 1}, {KeyCode::PadB, true, 0}, {KeyCode::PadB, false, 1}};
  for (const Case& c : cases) {
    back->backs = 0;
    if (c.picked) Key(KeyCode::Digit1);
    ASSERT_EQ(nav->picked() != nullptr, c.picked);
    Key(c.key);
    EXPECT_EQ(nav->picked(), nullptr);
    EXPECT_EQ(back->backs, c.backs) << "key " << static_cast<int>(c.key) << (c.picked ? " with" : " without")
                                    << " a pick";
  }
}

}  // namespace
