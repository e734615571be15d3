#pragma once
// The HUD's two arrows that pan a wide level background one stop left or right.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class MenuMovePanel : public engine::Component {
  RR_COMPONENT(MenuMovePanel)

public:
  engine::Ref<engine::SceneObject> leftBtn;
  engine::Ref<engine::SceneObject> rightBtn;

  // Wires the arrows to MoveBack of the level on show.
  void Open();
  // isOn: the panel is shown exactly when the level on show can pan; otherwise hidden.
  void ShowHide(bool isOn);

private:
  void ClickLeft();
  void ClickRight();
};
