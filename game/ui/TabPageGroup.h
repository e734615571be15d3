#pragma once
// The group of Tabs of which one is selected at a time, and the page on show.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class Tab;

class TabPageGroup : public engine::Component {
  RR_COMPONENT(TabPageGroup)

public:
  engine::Ref<engine::SceneObject> currentDisplayPage;
  engine::Ref<Tab> currentSelectTab;
};
