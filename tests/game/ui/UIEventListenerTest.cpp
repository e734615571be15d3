#include "game/ui/UIEventListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/base/GameController.h"
#include "game/ui/UIHooks.h"
#include "tests/game/ui/GameUiFixture.h"

namespace {

using engine::PointerEventData;
using engine::SceneObject;
using engine::Vector2;

// A 200 × 100 target in the middle of the canvas with an adapter that logs every callback.
class UIEventListenerTest : public rrtest::GameUiFixture {
protected:
  UIEventListenerTest() {
    UIHooks::Get().isInput = [this] { return inputOn; };
    target = MakeImage(canvas, "sw_target", {0, 0}, {200, 100})->gameObject();
    listener = UIEventListener::Get(target);
  }

  void WireAll() {
    listener->onClick = [this] { Note("click"); };
    listener->onClickGo = [this](SceneObject* go) { Note("clickGo:" + go->name()); };
    listener->onDown = [this](SceneObject*, PointerEventData&) { Note("down"); };
    listener->onUp = [this](PointerEventData&) { Note("up"); };
    listener->onEnter = [this](PointerEventData&) { Note("enter"); };
    listener->onExit = [this](SceneObject*) { Note("exit"); };
    listener->onDragStart = [this](SceneObject*, PointerEventData&) { Note("dragStart"); };
    listener->onDrag = [this](SceneObject*, PointerEventData&) { Note("drag"); };
    listener->onDragEnd = [this](SceneObject*, PointerEventData&) { Note("dragEnd"); };
  }
  // Records the callback together with how many click sounds had been played when it ran.
  void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(OneShotCount())); }

  Vector2 Centre() const { return WindowOf(target); }
  // Long-press timing is compared in single precision, so these frames keep the clock on exact
  // binary fractions: a press and a release take a quarter second, and a hold is one frame of
  // exactly `seconds` (real time is never capped).
  void Press(Vector2 w, int id = 0) {
    Push(engine::PointerInput::Type::Down, w, id);
    rt.RunFrame(0.25);
  }
  void Release(Vector2 w, int id = 0) {
    Push(engine::PointerInput::Type::Up, w, id);
    rt.RunFrame(0.25);
  }
  void Hold(double seconds) { rt.RunFrame(seconds); }

  bool inputOn = true;
  SceneObject* target = nullptr;
  UIEventListener* listener = nullptr;
  std::vector<std::string> log;
};

TEST_F(UIEventListenerTest, GetAddsOneAdapterAndKeepsAStoredSoundForNone) {
  EXPECT_EQ(UIEventListener::Get(target), listener);
  EXPECT_EQ(target->GetComponent<UIEventListener>(), listener);
  EXPECT_EQ(listener->m_AudioType, AudioSoundType::None);
  UIEventListener::Get(target, AudioSoundType::goods_get);
  EXPECT_EQ(listener->m_AudioType, AudioSoundType::goods_get);
  UIEventListener::Get(target, AudioSoundType::None);
  EXPECT_EQ(listener->m_AudioType, AudioSoundType::goods_get);
  std::vector<UIEventListener*> all;
  target->GetComponents(all);
  EXPECT_EQ(all.size(), 1u);
  EXPECT_EQ(UIEventListener::Get(nullptr), nullptr);
}

TEST_F(UIEventListenerTest, InputSwitchGatesOnlyTheClick) {
  struct Case {
    bool input;
    AudioSoundType sound;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // The sound plays immediately before each click callback: twice for one click.
      {true, AudioSoundType::goods_get, {"down@0", "up@0", "click@1", "clickGo:sw_target@2"}},
      {true, AudioSoundType::None, {"down@0", "up@0", "click@0", "clickGo:sw_target@0"}},
      {false, AudioSoundType::goods_get, {"down@0", "up@0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.input << " sound " << static_cast<int>(c.sound));
    WireAll();
    listener->onEnter = nullptr;  // a tap also enters; not what this case is about
    listener->m_AudioType = c.sound;
    inputOn = c.input;
    audio->ClearEvents();
    log.clear();
    Tap(Centre());
    EXPECT_EQ(log, c.expected);
    if (c.sound != AudioSoundType::None && c.input) {
      EXPECT_EQ(OneShots(), (std::vector<std::string>{"goods_get", "goods_get"}));
    }
    if (!c.input) {
      EXPECT_EQ(OneShotCount(), 0u);
    }
  }
}

TEST_F(UIEventListenerTest, DragsStillArriveWithInputOffAndNeverEndInAClick) {
  WireAll();
  inputOn = false;
  const Vector2 from = Centre();
  DragPath(from, from + Vector2{80, 0});
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(log.front(), "enter@0");
  EXPECT_EQ(log[1], "down@0");
  EXPECT_NE(std::find(log.begin(), log.end(), "dragStart@0"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "drag@0"), log.end());
  EXPECT_EQ(log.back(), "dragEnd@0");
  EXPECT_EQ(std::count(log.begin(), log.end(), "up@0"), 1);

  inputOn = true;
  log.clear();
  DragPath(from, from + Vector2{80, 0});
  for (const auto& l : log) EXPECT_EQ(l.rfind("click", 0), std::string::npos) << l;
}

TEST_F(UIEventListenerTest, ClearingTheClickMakesTheObjectInert) {
  listener->m_AudioType = AudioSoundType::goods_use;
  int clicks = 0;
  listener->onClick = [&] {
    ++clicks;
    listener->onClick = nullptr;  // used up: a level makes the object inert from inside its click
  };
  Tap(Centre());
  Tap(Centre());
  Tap(Centre());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(OneShotCount(), 1u);
}

TEST_F(UIEventListenerTest, LongPressNeedsStrictlyMoreThanOneSecond) {
  struct Case {
    double held;
    int fires;
  };
  const Case cases[] = {{0.5, 0}, {1.0, 0}, {1.0 + 1.0 / 64, 1}, {5.0, 1}};
  int fires = 0;
  listener->onLongPress = [&](SceneObject* go) {
    EXPECT_EQ(go, target);
    ++fires;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    fires = 0;
    Press(Centre());
    Hold(c.held);
    EXPECT_EQ(fires, c.fires);
    // Held on, every press fires exactly once.
    Hold(2.0);
    EXPECT_EQ(fires, 1);
    Release(Centre());
    Hold(3.0);
    EXPECT_EQ(fires, 1);
  }
}

TEST_F(UIEventListenerTest, ASecondFingerDoesNotRestartTheTimer) {
  engine::Application::setMultiTouchEnabled(true);
  int fires = 0;
  listener->onLongPress = [&](SceneObject*) { ++fires; };
  Press(Centre(), 0);
  Hold(0.5);
  Press(Centre() + Vector2{20, 0}, 1);
  Hold(0.5);  // 1.25 s since the first press, 0.75 s since the second
  EXPECT_EQ(fires, 1);
}

TEST_F(UIEventListenerTest, PressWithoutLongPressCallbackStaysPressedUntilRelease) {
  Press(Centre());
  Hold(2.0);
  EXPECT_TRUE(listener->pressed());
  // Setting the callback later fires it on the next check: the press has been held long enough.
  int fires = 0;
  listener->onLongPress = [&](SceneObject*) { ++fires; };
  Frame();
  EXPECT_EQ(fires, 1);
  EXPECT_FALSE(listener->pressed());
  Up(Centre());
  EXPECT_FALSE(listener->pressed());
}

TEST_F(UIEventListenerTest, EnterAndExitFollowThePointer) {
  WireAll();
  const Vector2 outside{5, 5};
  Move(outside);
  Move(Centre());
  Move(outside);
  EXPECT_EQ(log, (std::vector<std::string>{"enter@0", "exit@0"}));
}

TEST_F(UIEventListenerTest, WithoutAHookTheGameControllersSwitchDecides) {
  UIHooks::Get().isInput = nullptr;
  int clicks = 0;
  listener->onClick = [&] { ++clicks; };
  Tap(Centre());  // no controller (tools, the widget demo): input is on
  auto* gc = rt.CreateRoot("GameController")->AddComponent<GameController>();
  gc->isInput = false;
  Tap(Centre());
  gc->isInput = true;
  Tap(Centre());
  EXPECT_EQ(clicks, 2);
}

TEST_F(UIEventListenerTest, ACoveringMaskBlocksTheTap) {
  WireAll();
  MakeImage(canvas, "Mask", {0, 0}, {1136, 640}, {0, 0, 0, 0.5f});
  Tap(Centre());
  EXPECT_TRUE(log.empty());
}

}  // namespace
