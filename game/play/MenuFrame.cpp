/*
 * Runs the HUD that lies over a level: Open wires the buttons once, and Sync refills the display
 * whenever another level comes on show. Goods names are looked up in goodsDataList, the HUD's own
 * rows, and reach a slot through InstantiateGoodsItem, either directly from ResetGoods or after
 * the confirming tap that AddGoods arms. Sync has to run before goods are added, because it fills
 * the rows and empties the slots. A hint tap only requests a video; the popup follows when the
 * event bus reports that the video is over.
 */
#include "game/play/MenuFrame.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/data/DataManage.h"
#include "game/data/UtilPath.h"
#include "game/play/GetHintNode.h"
#include "game/play/LevelFrame.h"
#include "game/play/LevelRiddle.h"
#include "game/play/MenuGoods.h"
#include "game/play/MenuGoodsItem.h"
#include "game/play/MenuMovePanel.h"
#include "game/play/MenuNode.h"
#include "game/play/LTLocalization.h"
#include "game/play/OverNode.h"
#include "game/shell/TipManager.h"
#include "game/sdk/AdsManager.h"
#include "game/sdk/EXADSManager.h"
#include "game/shell/FrameManager.h"
#include "game/base/GameController.h"
#include "game/shell/NodeManager.h"
#include "game/base/ResourcesManager.h"
#include "game/ui/GameTool.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(MenuFrame)

void MenuFrame::Bind(engine::ClassBinder<MenuFrame>& b) {
  b.base<BehaviorWrapper>()
      .field("levelNum", &MenuFrame::levelNum)
      .field("tiShiBtn", &MenuFrame::tiShiBtn)
      .field("menuBtn", &MenuFrame::menuBtn)
      .field("moveBtnPanel", &MenuFrame::moveBtnPanel)
      .field("levelBadge", &MenuFrame::levelBadge)
      .field("riddle", &MenuFrame::riddle)
      .field("grid", &MenuFrame::grid)
      .field("itemTemplate", &MenuFrame::itemTemplate)
      .field("getGoodsPanel", &MenuFrame::getGoodsPanel)
      .field("trueBtn", &MenuFrame::trueBtn)
      .field("getGoodsIcon", &MenuFrame::getGoodsIcon)
      .method("OnClickVideo", &MenuFrame::OnClickVideo)
      .method("Sync", &MenuFrame::Sync);
}

namespace {
// Kept in the runtime rather than in a static variable, so the HUD found is the one of the current
// runtime.
struct MenuFrameState {
  engine::Ref<MenuFrame> instance;
};

// Null both when there is no frame manager and when its current frame is not showing; callers take
// null as "no level to act on".
LevelFrame* LevelOnShow() {
  FrameManager* fm = FrameManager::Instance();
  LevelFrame* level = fm ? fm->CurrentFrame() : nullptr;
  return FrameManager::IsShowing(level) ? level : nullptr;
}
}  // namespace

// Null without a runtime, before Open has stored a HUD, and once the stored reference no longer
// yields an object.
MenuFrame* MenuFrame::Instance() {
  auto* rt = engine::Runtime::CurrentOrNull();
  if (!rt) return nullptr;
  auto* s = rt->Find<MenuFrameState>();
  return s ? s->instance.get() : nullptr;
}

void MenuFrame::Open() {
  auto& state = engine::Runtime::Current().Get<MenuFrameState>();
  // A HUD already stored keeps its place; another one is taken only when the reference is empty.
  if (!state.instance) state.instance = this;
  if (MenuMovePanel* panel = moveBtnPanel.get()) panel->Open();
  // The button answers in both input states: a normal tap requests the video at once, a tap while
  // input is off goes to HintWhileBusy, which remembers it.
  if (UIEventListener* hint = UIEventListener::Get(tiShiBtn.get())) {
    hint->onClick = MakeCallBack<&MenuFrame::OnClickVideo>(this);
    hint->onClickWhileInputOff = MakeCallBack<&MenuFrame::HintWhileBusy>(this);
  }
  if (UIEventListener* menu = UIEventListener::Get(menuBtn.get()))
    menu->onClick = MakeCallBack<&MenuFrame::OpenMenuNode>(this);
  if (UIEventListener* badge = UIEventListener::Get(levelBadge.get()))
    badge->onClick = MakeCallBack<&MenuFrame::ShowRiddle>(this);
  // This subscription and the next outlive the call and point at this object, so Leave must take
  // them off with the same method and object before it is gone.
  DataManage::Instance().onUpdataLevel.Add(CallBack<LevelData>::From<&MenuFrame::SetTiShiImage>(this));
  Tanquil::TQEventManager::SP().AddEvent(EXADSManager::RewardedVideoOver_ADS,
                                         Tanquil::TQEventHandler::From<&MenuFrame::RewardCallBack>(this), this);
  Sync();
}

void MenuFrame::Sync() {
  if (LevelFrame* level = LevelOnShow()) {
    GameController* gc = GameController::Instance();
    // The controller's number comes first; the level's own is the fallback when there is no
    // controller.
    const int lv = gc ? gc->CurLevel() : level->GetLevel();
    if (engine::Text* num = levelNum.get()) num->text = std::to_string(lv);
    if (const LevelData* record = DataManage::Instance().FindLevel(lv)) SetTiShiImage(*record);
    // Each row is copied, so uses spent in the bar leave DataManage's table alone: a goods with
    // Num 2 used once stands at 1 here and still at 2 there. Slots filled earlier keep their old
    // rows alive until the loop below empties them.
    goodsDataList.clear();
    for (const GoodsData& row : DataManage::Instance().goodsList)
      goodsDataList.push_back(std::make_shared<GoodsData>(row));
    if (MenuMovePanel* panel = moveBtnPanel.get()) panel->ShowHide(true);
    if (engine::SceneObject* panel = getGoodsPanel.get()) panel->SetActive(false);
    if (LevelRiddle* r = riddle.get()) r->Show(lv);
  }
  // Runs even with no level on show. The emptied slots stay in goodsList, where GetNewGoodsItem
  // picks them up again.
  for (const auto& slot : goodsList)
    if (MenuGoodsItem* item = slot.get()) item->Init();
}

// Called by Sync and also by DataManage's level update, so the hint picture can change without a
// full Sync, which would empty the goods bar.
void MenuFrame::SetTiShiImage(const LevelData& data) {
  engine::SceneObject* btn = tiShiBtn.get();
  engine::Image* image = btn ? btn->GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  GameTool::SetImageSprite(image, UtilPath::com + (data.hint ? "btn_tishiyou" : "btn_tishiwu"), true);
}

void MenuFrame::HintWhileBusy() {
  LevelFrame* level = LevelOnShow();
  if (!level || NodeManager::GetNode<OverNode>()) return;  // the level is over: its result is on its way
  if (TipManager* tips = TipManager::Instance())
    tips->OpenTip(TipType::SimpleTip, LTLocalization::GetText("ui_hint_soon"), 0);
  // Three taps while input is off give three tips but a single waiting routine, and so at most one
  // video.
  if (m_hintWaiting) return;
  m_hintWaiting = true;
  StartCoroutine(AskHintWhenReady(level));
}

// Checks once a frame until input is back, holding the level on which the tap was made. Both ways
// out clear m_hintWaiting; left set, it would keep HintWhileBusy from starting another wait.
engine::Routine MenuFrame::AskHintWhenReady(engine::Ref<LevelFrame> level) {
  for (;;) {
    co_await engine::NextFrame{};
    GameController* gc = GameController::Instance();
    // Another level (a retry is another level too), or its result: the tap belonged to a scene
    // that is gone.
    if (!gc || !level || LevelOnShow() != level.get() || NodeManager::GetNode<OverNode>()) break;
    if (gc->isInput) {
      // Cleared before the request, so that a later busy tap can start a new wait.
      m_hintWaiting = false;
      OnClickVideo();
      co_return;
    }
  }
  m_hintWaiting = false;
}

// Only makes the request; RewardCallBack carries on when RewardedVideoOver_ADS is raised.
void MenuFrame::OnClickVideo() { AdsManager::Instance().AdsSHowHide(AdsType::video, true); }

void MenuFrame::RewardCallBack(const std::string&, const Tanquil::TQEventArgs&) {
  // Whatever the outcome: an abandoned video shows the popup with the state unchanged.
  NodeManager::OpenNode<GetHintNode>(true, true);
}

void MenuFrame::OpenMenuNode() { NodeManager::OpenNode<MenuNode>(true, true); }

// Show starts the time afresh, so a tap while the riddle is still up prolongs it: with the default
// 4 and 0.5 seconds it has 4.5 seconds again.
void MenuFrame::ShowRiddle() {
  GameController* gc = GameController::Instance();
  if (LevelRiddle* r = riddle.get(); r && gc) r->Show(gc->CurLevel());
}

void MenuFrame::Close() {
  BehaviorWrapper::Close();
  if (Tanquil::TQEventManager* bus = Tanquil::TQEventManager::Existing())
    bus->RemoveEvent(EXADSManager::RewardedVideoOver_ADS, this);
}

// The bus is asked for through Existing and checked, since it may already be gone when the HUD is
// destroyed. The event is removed here as well as in Close, so destruction without a Close also
// ends the subscription.
void MenuFrame::Leave() {
  DataManage::Instance().onUpdataLevel.Rmv(CallBack<LevelData>::From<&MenuFrame::SetTiShiImage>(this));
  if (Tanquil::TQEventManager* bus = Tanquil::TQEventManager::Existing())
    bus->RemoveEvent(EXADSManager::RewardedVideoOver_ADS, this);
}

void MenuFrame::OnDestroy() { Leave(); }

// --- goods -----------------------------------------------------------------------------------------

std::shared_ptr<GoodsData> MenuFrame::FindRow(const std::string& goodsName) const {
  // The first match wins. The shared pointer lets a slot use the very row in this list, not a copy
  // of it.
  for (const auto& row : goodsDataList)
    if (row && row->IconID == goodsName) return row;
  return nullptr;
}

// The pointer does not own the row: it is valid only while goodsDataList or a slot holds it, so
// look it up again after a Sync.
GoodsData* MenuFrame::GetGoodsData(const std::string& goodsName) const { return FindRow(goodsName).get(); }

engine::SpritePtr MenuFrame::Icon(const std::string& goodsName, const GoodsData& data) {
  // Being in the map decides, not having a sprite, so a picture that failed to load is not
  // requested again.
  if (auto it = goodsSpriteDic.find(goodsName); it != goodsSpriteDic.end()) return it->second;
  engine::SpritePtr icon = ResourcesManager::Instance().GetSprite(UtilPath::goods + data.IconID);
  goodsSpriteDic[goodsName] = icon;
  return icon;
}

void MenuFrame::AddGoods(engine::SceneObject* go, const GoodsCallBack& callBack) {
  if (!go) return;
  AddGoods(go->name(), callBack);
  go->SetActive(false);
}

void MenuFrame::AddGoods(const std::string& goodsName, const GoodsCallBack& callBack) {
  if (goodsDataList.empty()) {
    Debug::Log("没有数据");
    return;
  }
  std::shared_ptr<GoodsData> data = FindRow(goodsName);
  if (!data) {
    Debug::LogWarning("MenuFrame: no goods row " + goodsName);
    return;
  }
  engine::SpritePtr icon = Icon(goodsName, *data);
  if (engine::Image* image = getGoodsIcon.get()) {
    image->sprite = icon;
    image->setEnabled(static_cast<bool>(icon));
    if (icon) image->SetNativeSize();
  }
  if (engine::SceneObject* panel = getGoodsPanel.get()) panel->SetActive(true);
  AudioManager::Instance().PlayTempSound(AudioSoundType::goods_get, 0, false, false);
  // A second grant before this one is confirmed replaces the confirmation: only the goods of the
  // last grant reaches the bar.
  if (UIEventListener* ok = UIEventListener::Get(trueBtn.get()))
    ok->onClick = CallBack<>::Guarded(this, [this, callBack, data, icon] {
      // The one-shot callback runs first, while this grant is not yet in the bar; only then does
      // the panel close and the goods take a slot.
      if (getCallBack) {
        // Cleared before it runs, so that it may arm the next grant's callback.
        const CallBack<> once = getCallBack;
        getCallBack = nullptr;
        once();
      }
      if (engine::SceneObject* panel = getGoodsPanel.get()) panel->SetActive(false);
      InstantiateGoodsItem(callBack, data, icon);
    });
}

// Leaves getCallBack armed, since no confirmation takes place here.
void MenuFrame::ResetGoods(const std::string& goodsName, const GoodsCallBack& callBack) {
  std::shared_ptr<GoodsData> data = FindRow(goodsName);
  if (!data) {
    Debug::LogWarning("MenuFrame: no goods row " + goodsName);
    return;
  }
  InstantiateGoodsItem(callBack, data, Icon(goodsName, *data));
}

// Merges when the partner is already in the bar: if goods A names B as ComposeID and C as
// CombineItemID, adding A while B is there empties B's slot and shows C in the new one, with the
// callback passed for A.
void MenuFrame::InstantiateGoodsItem(const GoodsCallBack& callBack, const std::shared_ptr<GoodsData>& data,
                                     const engine::SpritePtr& icon) {
  // Taken before the partner is removed, so the result goes into this slot and not the one just
  // freed. It holds no goods yet, so FindGoods cannot mistake it for the partner.
  MenuGoodsItem* slot = GetNewGoodsItem();
  if (!slot) return;
  slot->gameObject()->SetActive(true);
  if (data->IsCanCombine && FindGoods(data->ComposeID)) {
    RemoveGoods(data->ComposeID);
    if (std::shared_ptr<GoodsData> result = FindRow(data->CombineItemID)) {
      slot->SetGoodsData(result, ResourcesManager::Instance().GetSprite(UtilPath::goods + result->IconID), callBack);
      return;
    }
    Debug::LogWarning("MenuFrame: no goods row " + data->CombineItemID + " to combine into");
  }
  slot->SetGoodsData(data, icon, callBack);
}

// A slot is free when it has no row. One whose goods is used up still holds its row and is passed
// over until Init empties it.
MenuGoodsItem* MenuFrame::GetNewGoodsItem() {
  for (const auto& slot : goodsList)
    if (MenuGoodsItem* item = slot.get(); item && !item->goodsData()) return item;
  MenuGoodsItem* tmpl = itemTemplate.get();
  engine::SceneObject* bar = grid.get();
  if (!tmpl || !bar) {
    Debug::LogError("[ERROR] MenuFrame: no goods slot template or bar");
    return nullptr;
  }
  engine::SceneObject* go = engine::Instantiate(tmpl->gameObject(), bar);
  // The size is read before the slot is added, so the first slot is "Item0" and the second
  // "Item1".
  go->setName("Item" + std::to_string(goodsList.size()));
  MenuGoodsItem* item = go->GetComponent<MenuGoodsItem>();
  // Init hides the slot, so it has to come before the activation.
  item->Init();
  go->SetActive(true);
  goodsList.emplace_back(item);
  return item;
}

// Compares IconID and ignores Num, so a used-up goods still held by its slot is found too.
MenuGoodsItem* MenuFrame::FindGoods(const std::string& goodsName) const {
  for (const auto& slot : goodsList)
    if (MenuGoodsItem* item = slot.get(); item && item->goodsData() && item->goodsData()->IconID == goodsName)
      return item;
  return nullptr;
}

// Empties the slot whatever uses are left; the slot's UseGoods is what spends a single one.
void MenuFrame::RemoveGoods(const std::string& goodsName) {
  if (MenuGoodsItem* item = FindGoods(goodsName)) item->Init();
  else Debug::Log("物品不存在");
}

void MenuFrame::RemoveGoods(MenuGoodsItem* goods) {
  if (goods && goods->goodsData()) RemoveGoods(goods->goodsData()->IconID);
  else Debug::Log("物品不存在");
}
