/*
 * Derives one selection state from the pointer flags and the interactable settings, and turns it
 * into a tint on the target graphic. The pointer handlers set m_inside or m_down and call
 * DoStateTransition, which stops if that state is already applied. Otherwise it writes
 * crossFadeColor at once or sets up a fade that Update advances; m_fadeLength above 0 means a fade
 * is running.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::Bind(ClassBinder<Selectable>& b) {
  b.field("interactable", &Selectable::interactable)
      .field("transition", &Selectable::transition)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("normalColor", &Selectable::normalColor)
      .field("highlightedColor", &Selectable::highlightedColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor)
      .field("colorMultiplier", &Selectable::colorMultiplier)
      .field("fadeDuration", &Selectable::fadeDuration);
}
RR_REGISTER(Selectable)

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::Interactable(gameObject()); }

// The order of the tests is the priority. A left press stays Pressed after the pointer leaves,
// since leaving does not clear m_down.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (m_down) return SelectionState::Pressed;
  if (m_inside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  // Forces the first transition: OnDisable left the graphic white, and an unchanged state would
  // otherwise return early.
  m_hasApplied = false;
  DoStateTransition(true);
}

void Selectable::OnDisable() {
  m_inside = m_down = false;
  if (Graphic* g = targetGraphic.get()) g->crossFadeColor = Color::white();
  m_fadeLength = 0;
}

void Selectable::DoStateTransition(bool instant) {
  const SelectionState s = currentSelectionState();
  // Update calls this each frame, so without this check a running fade would restart from time 0
  // every frame.
  if (m_hasApplied && s == m_applied) return;
  m_hasApplied = true;
  m_applied = s;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  if (transition != Transition::ColorTint) {
    g->crossFadeColor = Color::white();
    m_fadeLength = 0;
    return;
  }
  Color c = normalColor;
  switch (s) {
    case SelectionState::Normal: c = normalColor; break;
    case SelectionState::Highlighted: c = highlightedColor; break;
    case SelectionState::Pressed: c = pressedColor; break;
    case SelectionState::Disabled: c = disabledColor; break;
  }
  c = {c.r * colorMultiplier, c.g * colorMultiplier, c.b * colorMultiplier, c.a * colorMultiplier};
  if (instant || fadeDuration <= 0) {
    g->crossFadeColor = c;
    m_fadeLength = 0;
  } else {
    // Starting from the colour on show lets a fade interrupted halfway change target without a
    // jump.
    m_fadeFrom = g->crossFadeColor;
    m_fadeTo = c;
    m_fadeTime = 0;
    m_fadeLength = fadeDuration;
  }
}

void Selectable::Update() {
  // Interactable can change without an event (a field, a CanvasGroup above).
  DoStateTransition(false);
  if (m_fadeLength > 0) {
    m_fadeTime += Time::unscaledDeltaTime();
    // With a fadeDuration of 0.1, 0.05 seconds elapsed gives t = 0.5; the check above keeps the
    // divisor positive.
    const float t = Mathf::Clamp01(m_fadeTime / m_fadeLength);
    if (Graphic* g = targetGraphic.get()) g->crossFadeColor = Color::Lerp(m_fadeFrom, m_fadeTo, t);
    if (t >= 1) m_fadeLength = 0;
  }
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  m_down = true;
  DoStateTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  m_down = false;
  DoStateTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  m_inside = true;
  DoStateTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  m_inside = false;
  DoStateTransition(false);
}

}  // namespace engine
