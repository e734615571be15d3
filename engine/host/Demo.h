#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/EventData.h"

namespace engine {

class Button;
class Image;
class SceneObject;
class Slider;
class Text;
class Toggle;

// The widget demo (`remote-riddles --demo`, template "Demo/Demo"): a few widgets wired to texts
// that show what they did, so the window and the automation can be tried before any game screen
// exists.

// Builds one more page of the demo under `parent` (stretched over it) and returns its root.
using DemoPageBuilder = SceneObject* (*)(SceneObject* parent);
// Adds a page that the demo's "Next page" button cycles to after the widgets (built on first
// show). Process-wide; the app registers the pages the game library offers. Same title again:
// replaced.
void RegisterDemoPage(const std::string& title, DemoPageBuilder build);

// Counts clicks into a text, resets the count, shows the toggle's and the slider's state; the
// page button cycles through the registered pages; Escape quits.
class DemoController : public Component {
  RR_COMPONENT(DemoController)
public:
  Ref<Button> pageButton;
  Ref<SceneObject> widgetPage;
  Ref<Button> clickButton;
  Ref<Button> resetButton;
  Ref<Text> clickCount;
  Ref<Toggle> toggle;
  Ref<Text> toggleState;
  Ref<Slider> slider;
  Ref<Text> sliderValue;

  int clicks() const { return m_clicks; }
  // 0: the widgets; then the registered pages in order.
  int page() const { return m_page; }
  void ShowPage(int index);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void OnClick();
  void OnReset();
  void OnToggle(bool on);
  void OnSlider(float value);
  void OnNextPage();
  void Show();
  int m_clicks = 0;
  int m_page = 0;
  std::vector<Ref<SceneObject>> m_pages;  // built pages; [0] the widgets
};

// Follows the pointer while dragged, and comes to the top of its siblings when picked up.
class DemoDraggable : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  RR_COMPONENT(DemoDraggable)
public:
  bool dragging() const { return m_dragging; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

private:
  Vector3 PointerWorld(Vector2 screen) const;
  Vector3 m_grab{};  // object position minus pointer position, world units
  bool m_dragging = false;
};

// A trigger zone that lights up while something overlaps it.
class DemoZone : public Component, public ITriggerHandler2D {
  RR_COMPONENT(DemoZone)
public:
  Ref<Image> highlight;
  Ref<Text> state;
  Color idleColor{1, 1, 1, 1};
  Color litColor{1, 0.82f, 0.25f, 1};

  int overlapping() const { return m_inside; }
  void Start() override { Show(); }
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;

private:
  void Show();
  int m_inside = 0;
};

}  // namespace engine
