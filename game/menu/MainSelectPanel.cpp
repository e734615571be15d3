#include "game/menu/MainSelectPanel.h"

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/data/DataManage.h"
#include "game/data/UtilPath.h"
#include "game/menu/MainSelectItem.h"
#include "game/shell/FrameManager.h"
#include "game/base/GameController.h"
#include "game/ui/GameTool.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(MainSelectPanel)

void MainSelectPanel::Bind(engine::ClassBinder<MainSelectPanel>& b) {
  b.field("levelIcon", &MainSelectPanel::levelIcon)
      .field("backMainBtn", &MainSelectPanel::backMainBtn)
      .field("Content", &MainSelectPanel::Content)
      .field("itemTemplate", &MainSelectPanel::itemTemplate);
}

void MainSelectPanel::Init() { gameObject()->SetActive(false); }

void MainSelectPanel::Show() {
  gameObject()->SetActive(true);
  if (!curLevelItem) SetIcon();
}

void MainSelectPanel::Hide() {
  CurLevelItem(nullptr);
  gameObject()->SetActive(false);
}

MainSelectItem* MainSelectPanel::AddItem(const LevelData& record) {
  if (!itemTemplate || !Content) return nullptr;
  engine::SceneObject* go = engine::Instantiate(itemTemplate->gameObject(), Content.get());
  auto* item = go ? go->GetComponent<MainSelectItem>() : nullptr;
  if (!item) return nullptr;
  item->Init(record, this);
  levelItemList.emplace_back(item);
  return item;
}

void MainSelectPanel::Open() {
  if (backMainBtn)
    UIEventListener::Get(backMainBtn.get(), AudioSoundType::None)->onClick =
        CallBack<>::From<&MainSelectPanel::Hide>(this);
  DataManage& data = DataManage::Instance();
  const std::vector<LevelData>& records = data.levelList;
  BarrierData& barrier = data.GetBarrierData();
  // The grid never shows more tiles than there are records, whatever the unlock record says.
  const size_t shown = barrier.maxLevel > 0 ? std::min(records.size(), static_cast<size_t>(barrier.maxLevel)) : 0;
  for (size_t i = 0; i < shown; ++i) AddItem(records[i]);
  if (!barrier.unlock1 && !barrier.unlock2) return;
  barrier.maxLevel = 30;
  data.SetBarrierData(barrier);
  if (records.empty()) return;
  const LevelData last = records.back();
  for (const auto& item : levelItemList)
    if (item && item->LevelData().id == last.id) return;
  AddItem(last);
}

void MainSelectPanel::Update() {
  // Not in the tap's own frame: its update runs right after the tap, before the worker is done.
  if (m_pendingIcon.empty() || !levelIcon || engine::Time::frameCount() == m_pendingSince) return;
  GameTool::SetImageSprite(levelIcon.get(), m_pendingIcon, true);
  m_pendingIcon.clear();
}

const MainSelectItem* MainSelectPanel::CurrentItem() const {
  // The level last played if its tile is open, else the highest open one.
  const int last = GameController::Instance() ? GameController::Instance()->CurLevel() : 0;
  const MainSelectItem* best = nullptr;
  for (const auto& ref : levelItemList) {
    const MainSelectItem* item = ref.get();
    if (!item || !item->IsOpen()) continue;
    if (item->LevelData().id == last) return item;
    if (!best || item->LevelData().id > best->LevelData().id) best = item;
  }
  return best;
}

void MainSelectPanel::SetIcon() {
  m_pendingIcon.clear();
  engine::Image* image = levelIcon.get();
  if (!image) return;
  if (MainSelectItem* item = curLevelItem.get())
    GameTool::SetImageSprite(image, UtilPath::level + std::to_string(item->LevelData().id), true);
  else if (const MainSelectItem* current = CurrentItem())
    // Before any choice the preview shows where the player stands, not an empty frame; nothing is
    // selected, so the first tap on a tile still only selects it.
    GameTool::SetImageSprite(image, UtilPath::level + std::to_string(current->LevelData().id), true);
  else GameTool::SetImageSprite(image, UtilPath::com + "img_hyaline", false);
}

void MainSelectPanel::CurLevelItem(MainSelectItem* value) {
  MainSelectItem* current = curLevelItem.get();
  if (!value) {
    if (current) current->SelectItem(false);
    curLevelItem.reset();
    SetIcon();
    return;
  }
  if (value == current) {
    FrameManager::Instance()->OpenFrame(UtilPath::frameLv + std::to_string(value->LevelData().id), true);
    return;
  }
  if (current) current->SelectItem(false);
  curLevelItem = value;
  value->SelectItem(true);
  m_pendingIcon = UtilPath::level + std::to_string(value->LevelData().id);
  m_pendingSince = engine::Time::frameCount();
  engine::AssetDatabase::Current().PrefetchPicture(m_pendingIcon);
  // The first tap selects, the second opens: the time between is spent reading the level ahead.
  FrameManager::PrefetchLevel(value->LevelData().id);
}
