/*
 * Runs the widget demo: a controller that wires widgets to texts and flips through extra pages, an
 * object that can be dragged, and a zone that counts what overlaps it. Pages come from a
 * process-wide list that RegisterDemoPage fills and the controller reads in Start, so registration
 * has to come first. Widget events either change the controller's state or go straight to Show,
 * which rewrites the texts from the current values.
 */
#include "engine/host/Demo.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {
struct DemoPage {
  std::string title;
  DemoPageBuilder build;
};
// Function-local, so the list is made on first use, even when that is a registration from a static
// initialiser.
std::vector<DemoPage>& Pages() {
  static std::vector<DemoPage> pages;
  return pages;
}
}  // namespace

void RegisterDemoPage(const std::string& title, DemoPageBuilder build) {
  // A replaced page keeps its position, so the page numbers of the others do not shift.
  for (DemoPage& p : Pages())
    if (p.title == title) {
      p.build = build;
      return;
    }
  Pages().push_back({title, build});
}

RR_REGISTER(DemoController)
RR_REGISTER(DemoDraggable)
RR_REGISTER(DemoZone)

void DemoController::Bind(ClassBinder<DemoController>& b) {
  b.field("clickButton", &DemoController::clickButton)
      .field("resetButton", &DemoController::resetButton)
      .field("clickCount", &DemoController::clickCount)
      .field("toggle", &DemoController::toggle)
      .field("toggleState", &DemoController::toggleState)
      .field("slider", &DemoController::slider)
      .field("sliderValue", &DemoController::sliderValue)
      .field("pageButton", &DemoController::pageButton)
      .field("widgetPage", &DemoController::widgetPage);
}

// Each reference may be empty; that widget is then simply not wired. Every listener added here has
// its removal in OnDestroy, so change the two together.
void DemoController::Start() {
  if (Button* b = clickButton.get()) b->onClick.AddListener(this, &DemoController::OnClick);
  if (Button* b = resetButton.get()) b->onClick.AddListener(this, &DemoController::OnReset);
  if (Toggle* t = toggle.get()) t->onValueChanged.AddListener(this, &DemoController::OnToggle);
  if (Slider* s = slider.get()) s->onValueChanged.AddListener(this, &DemoController::OnSlider);
  if (Button* b = pageButton.get()) {
    b->onClick.AddListener(this, &DemoController::OnNextPage);
    b->gameObject()->SetActive(!Pages().empty());
  }
  // The slots are counted once, here: with two registered pages there are three, and a page
  // registered later has no slot until another Start. Slot 0 exists even with no pages, which
  // keeps the modulus in OnNextPage above zero.
  m_pages.assign(Pages().size() + 1, nullptr);
  m_pages[0] = widgetPage;
  Show();
}

// Wraps back to the widgets: with three slots, page 2 leads to (2 + 1) % 3 = 0.
void DemoController::OnNextPage() { ShowPage((m_page + 1) % static_cast<int>(m_pages.size())); }

// An index out of range leaves the current page showing. Before Start the list is empty, so any
// index is out of range.
void DemoController::ShowPage(int index) {
  if (index < 0 || index >= static_cast<int>(m_pages.size())) return;
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (SceneObject* p = m_pages[i].get()) p->SetActive(static_cast<int>(i) == index);
  // Slot i belongs to registered page i - 1, because slot 0 holds the widgets. A slot stays empty
  // if the builder returned nullptr, so the builder is tried again on the next visit.
  if (index > 0 && !m_pages[static_cast<size_t>(index)]) {
    const DemoPage& page = Pages()[static_cast<size_t>(index - 1)];
    m_pages[static_cast<size_t>(index)] = page.build ? page.build(gameObject()) : nullptr;
  }
  m_page = index;
  // The page button stays above whatever the page draws.
  if (Button* b = pageButton.get()) b->gameObject()->SetAsLastSibling();
}

void DemoController::OnDestroy() {
  // The widgets may outlive this component within the frame; they must not call back into it.
  if (Button* b = clickButton.get()) b->onClick.RemoveListener(this, &DemoController::OnClick);
  if (Button* b = resetButton.get()) b->onClick.RemoveListener(this, &DemoController::OnReset);
  if (Toggle* t = toggle.get()) t->onValueChanged.RemoveListener(this, &DemoController::OnToggle);
  if (Slider* s = slider.get()) s->onValueChanged.RemoveListener(this, &DemoController::OnSlider);
  if (Button* b = pageButton.get()) b->onClick.RemoveListener(this, &DemoController::OnNextPage);
}

void DemoController::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) Application::Quit();
}

void DemoController::OnClick() {
  ++m_clicks;
  Show();
}

void DemoController::OnReset() {
  m_clicks = 0;
  Show();
}

// The new value is ignored because Show reads the widget itself.
void DemoController::OnToggle(bool) { Show(); }
void DemoController::OnSlider(float) { Show(); }

void DemoController::Show() {
  if (Text* t = clickCount.get()) t->text = "Clicks: " + std::to_string(m_clicks);
  if (Text* t = toggleState.get()) t->text = std::string("Toggle: ") + (toggle && toggle->isOn() ? "on" : "off");
  if (Text* t = sliderValue.get()) {
    // Two decimals, so 0.5 reads "0.50"; snprintf keeps at most 31 characters and the terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "Slider: %.2f", slider ? slider->value() : 0.f);
    t->text = buf;
  }
}

void DemoDraggable::Bind(ClassBinder<DemoDraggable>&) {}

// The press and every later move go through this one conversion, so the grab offset and the
// pointer are in the same space.
Vector3 DemoDraggable::PointerWorld(Vector2 screen) const {
  return ViewFor(gameObject()).ScreenToWorld(Vector3{screen.x, screen.y, 0});
}

void DemoDraggable::OnBeginDrag(PointerEventData& e) {
  m_dragging = true;
  // Held where it was pressed, not where the drag threshold was crossed: the picture must not
  // jump under the finger when the drag begins.
  m_grab = transform()->position() - PointerWorld(e.pressPosition);
  gameObject()->SetAsLastSibling();
}

void DemoDraggable::OnDrag(PointerEventData& e) {
  if (!m_dragging) return;
  // With the object at (5, 3) and the press at (4, 1), m_grab is (1, 2); a pointer now at (6, 1)
  // puts the object at (7, 3).
  transform()->setPosition(PointerWorld(e.position) + m_grab);
}

void DemoDraggable::OnEndDrag(PointerEventData&) { m_dragging = false; }

void DemoZone::Bind(ClassBinder<DemoZone>& b) {
  b.field("highlight", &DemoZone::highlight)
      .field("state", &DemoZone::state)
      .field("idleColor", &DemoZone::idleColor)
      .field("litColor", &DemoZone::litColor);
}

void DemoZone::OnTriggerEnter2D(Collider2D*) {
  // A count rather than a flag: when two colliders overlap and one leaves, the zone stays lit for
  // the other.
  ++m_inside;
  Show();
}

void DemoZone::OnTriggerExit2D(Collider2D*) {
  // An exit without a matching enter stops at zero. At -1, the next enter would only bring the
  // count to 0 and the zone would stay dark.
  if (m_inside > 0) --m_inside;
  Show();
}

void DemoZone::Show() {
  if (Image* img = highlight.get()) img->color = m_inside > 0 ? litColor : idleColor;
  if (Text* t = state.get()) t->text = m_inside > 0 ? "Zone: picture inside" : "Zone: empty";
}

}  // namespace engine
