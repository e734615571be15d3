#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventData.h"
#include "game/data/Records.h"

namespace engine {
class Text;
}
class MainSelectPanel;

// One tile of the level grid. It takes the pointer clicks on its own object.
class MainSelectItem : public engine::Component, public engine::IPointerClickHandler {
  RR_COMPONENT(MainSelectItem)

public:
  engine::Ref<engine::SceneObject> select;  // selection highlight
  engine::Ref<engine::Text> lv;
  engine::Ref<engine::Text> select_lv;
  engine::Ref<engine::SceneObject> lockMark;  // shown on a locked level
  engine::Ref<engine::SceneObject> passMark;  // shown on a passed level

  const ::LevelData& LevelData() const { return levelData; }
  bool IsOpen() const { return isOn; }

  void Init(const ::LevelData& level, MainSelectPanel* panel);
  void SelectItem(bool on);

  void OnPointerClick(engine::PointerEventData& eventData) override;

private:
  ::LevelData levelData;  // a copy: the store reloads its list each time the main frame opens
  engine::Ref<MainSelectPanel> grid;
  bool isOn = true;
};
