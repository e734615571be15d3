#pragma once
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

// An on/off switch. Its `graphic` (the checkmark) shows while on. In a group, turning one toggle
// on turns the others off, and unless the group allows switching off, the last one on stays on.
// onValueChanged fires only when the value really changes.
class Toggle : public Selectable, public IPointerClickHandler {
  RR_COMPONENT(Toggle)
public:
  Ref<Graphic> graphic;
  UIEvent<bool> onValueChanged;

  bool isOn() const { return m_IsOn; }
  void isOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* group() const { return m_Group.get(); }
  void group(ToggleGroup* g);

  void OnPointerClick(PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void PlayEffect();
  bool m_IsOn = true;
  Ref<ToggleGroup> m_Group;
  Ref<ToggleGroup> m_registeredWith;
};

class ToggleGroup : public Component {
  RR_COMPONENT(ToggleGroup)
public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  // Toggles of the group that are on (fills `out`).
  void ActiveToggles(std::vector<Toggle*>& out) const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  // With switching off not allowed, makes sure one toggle is on (the first registered).
  void EnsureValidState();

  void Start() override { EnsureValidState(); }
  void OnEnable() override { EnsureValidState(); }

private:
  std::vector<Ref<Toggle>> m_Toggles;
};

}  // namespace engine
