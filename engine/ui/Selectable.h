#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Base of the interactive controls. It follows the pointer (inside, pressed) and tints its target
// graphic by state: normal, highlighted (pointer over it), pressed, disabled (not interactable,
// here or through a CanvasGroup). The tint multiplies the graphic's own colour and fades over
// fadeDuration seconds of real time.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  RR_COMPONENT(Selectable)
public:
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };  // 2, 3: drawn as None
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;  // empty: the object's own graphic, found at Awake
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;

  // Interactable here and in every CanvasGroup that applies.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

protected:
  bool isPointerInside() const { return m_inside; }
  bool isPointerDown() const { return m_down; }
  // Applies the state's tint, at once or as a fade.
  void DoStateTransition(bool instant);

private:
  bool m_inside = false, m_down = false;
  SelectionState m_applied = SelectionState::Normal;
  bool m_hasApplied = false;
  Color m_fadeFrom{}, m_fadeTo{};
  float m_fadeTime = 0, m_fadeLength = 0;
};

}  // namespace engine
