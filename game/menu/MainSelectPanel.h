#pragma once
// The level grid of the main frame: one numbered tile per offered level, the preview of the
// selected one, and the secret-level rules (30 tiles once a secret step is found).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/menu/MainSelectItem.h"

namespace engine {
class Image;
}

class MainSelectPanel : public engine::Component {
  RR_COMPONENT(MainSelectPanel)

public:
  engine::Ref<engine::Image> levelIcon;
  engine::Ref<engine::SceneObject> backMainBtn;
  engine::Ref<engine::SceneObject> Content;
  engine::Ref<MainSelectItem> itemTemplate;

  void Init();  // hides the panel
  void Open();  // wires the back button and builds the tiles
  void Show();
  void Hide();  // clears the selection and hides the panel
  // The preview: the selected level's picture; with no selection, the current level's (the one
  // last played if open, else the highest open), or the transparent picture when none is open.
  void SetIcon();
  // A selected tile's preview is decoded on a worker from the tap on and shown from the next
  // frame: the tap's frame costs what any grid frame costs.
  void Update() override;

  MainSelectItem* CurLevelItem() const { return curLevelItem.get(); }
  // Empty deselects; the selected tile again starts its level; any other tile selects it.
  void CurLevelItem(MainSelectItem* value);

  const std::vector<engine::Ref<MainSelectItem>>& levelItems() const { return levelItemList; }

private:
  MainSelectItem* AddItem(const LevelData& record);
  // The tile the preview shows while nothing is selected; null when no tile is open.
  const MainSelectItem* CurrentItem() const;

  // The picture the preview shows from the next frame on; empty when it shows what it should.
  std::string m_pendingIcon;
  int64_t m_pendingSince = 0;  // the frame that asked for it
  engine::Ref<MainSelectItem> curLevelItem;
  std::vector<engine::Ref<MainSelectItem>> levelItemList;
};
