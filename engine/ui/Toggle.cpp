#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void Toggle::Bind(ClassBinder<Toggle>& b) {
  b.base<Selectable>()
      .field("isOn", &Toggle::m_IsOn)
      .field("graphic", &Toggle::graphic)
      .field("group", &Toggle::m_Group);
}
RR_REGISTER(Toggle)

void ToggleGroup::Bind(ClassBinder<ToggleGroup>& b) { b.field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }
RR_REGISTER(ToggleGroup)

// --- Toggle ----------------------------------------------------------------------------------

void Toggle::group(ToggleGroup* g) {
  if (ToggleGroup* old = m_registeredWith.get(); old && old != g) old->UnregisterToggle(this);
  m_registeredWith = nullptr;
  m_Group = g;
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    m_registeredWith = g;
    if (m_IsOn) g->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // Only registers: several toggles of a group may come up on (as authored) in any order, and
  // the group settles that once they are all there (EnsureValidState at its Start).
  if (ToggleGroup* g = m_Group.get()) {
    g->RegisterToggle(this);
    m_registeredWith = g;
  }
  PlayEffect();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = m_registeredWith.get()) g->UnregisterToggle(this);
  m_registeredWith = nullptr;
  Selectable::OnDisable();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = m_registeredWith.get()) g->UnregisterToggle(this);
  m_registeredWith = nullptr;
}

void Toggle::Set(bool value, bool notify) {
  if (m_IsOn == value) return;
  const bool before = m_IsOn;
  m_IsOn = value;
  ToggleGroup* g = m_Group.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    if (m_IsOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      m_IsOn = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  PlayEffect();
  // The last toggle on in a group that must keep one on refuses to go off: no change to report.
  if (notify && m_IsOn != before) onValueChanged.Invoke(m_IsOn);
}

void Toggle::PlayEffect() {
  if (Graphic* g = graphic.get()) g->crossFadeAlpha = m_IsOn ? 1.f : 0.f;
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  isOn(!m_IsOn);
}

// --- ToggleGroup -----------------------------------------------------------------------------

void ToggleGroup::RegisterToggle(Toggle* t) {
  if (!t) return;
  std::erase_if(m_Toggles, [](const Ref<Toggle>& r) { return !r; });
  if (std::find(m_Toggles.begin(), m_Toggles.end(), Ref<Toggle>(t)) == m_Toggles.end()) m_Toggles.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  std::erase_if(m_Toggles, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

bool ToggleGroup::AnyTogglesOn() const {
  for (const auto& r : m_Toggles)
    if (Toggle* t = r.get(); t && t->isOn()) return true;
  return false;
}

void ToggleGroup::ActiveToggles(std::vector<Toggle*>& out) const {
  out.clear();
  for (const auto& r : m_Toggles)
    if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (const auto& r : m_Toggles)
    if (Toggle* t = r.get(); t && t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Turning the others off fires their listeners, which may change the group: walk a copy.
  const std::vector<Ref<Toggle>> toggles = m_Toggles;
  for (const auto& r : toggles) {
    Toggle* t = r.get();
    if (!t || t == toggle) continue;
    if (sendCallback) t->isOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool old = allowSwitchOff;
  allowSwitchOff = true;
  const std::vector<Ref<Toggle>> toggles = m_Toggles;
  for (const auto& r : toggles)
    if (Toggle* t = r.get()) {
      if (sendCallback) t->isOn(false);
      else t->SetIsOnWithoutNotify(false);
    }
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  std::erase_if(m_Toggles, [](const Ref<Toggle>& r) { return !r; });
  if (!allowSwitchOff && !AnyTogglesOn() && !m_Toggles.empty()) {
    if (Toggle* first = m_Toggles.front().get()) first->isOn(true);
    return;
  }
  // More than one on (as authored): the first keeps it.
  if (Toggle* first = GetFirstActiveToggle()) NotifyToggleOn(first, true);
}

}  // namespace engine
