#pragma once
// One tab of a TabPageGroup: tapping it shows its page and selection background and hides the
// previous tab's.
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"

class TabPageGroup;

class Tab : public engine::Selectable {
  RR_COMPONENT(Tab)

public:
  bool isOn = false;
  engine::Ref<engine::SceneObject> targetPage;
  engine::Ref<TabPageGroup> tabPageGroup;
  engine::Ref<engine::SceneObject> selectBackground;

  void Start() override;

private:
  void OnTap();
};
