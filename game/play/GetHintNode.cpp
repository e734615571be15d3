/*
 * Runs the hint popup: Init fills in the language-dependent pictures, the text hint and the click
 * handlers, then Open subscribes SetBtnState to level record changes and applies the current
 * record. From there the buttons follow the record, wherever the change comes from. Close and
 * OnDestroy both take the subscription off, so the callback bound to this object does not outlive
 * it.
 */
#include "game/play/GetHintNode.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataManage.h"
#include "game/play/HintNode.h"
#include "game/play/LTLocalization.h"
#include "game/play/PlayLang.h"
#include "game/sdk/AdsManager.h"
#include "game/base/GameController.h"
#include "game/shell/NodeManager.h"
#include "game/ui/GameTool.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(GetHintNode)

void GetHintNode::Bind(engine::ClassBinder<GetHintNode>& b) {
  b.base<Node>()
      .field("text_ts", &GetHintNode::text_ts)
      .field("icon_hint", &GetHintNode::icon_hint)
      .field("icon_xts", &GetHintNode::icon_xts)
      .field("icon_hdts", &GetHintNode::icon_hdts)
      .field("icon_hdda", &GetHintNode::icon_hdda)
      .field("icon_wzda", &GetHintNode::icon_wzda)
      .field("btn_hdts", &GetHintNode::btn_hdts)
      .field("btn_hdda", &GetHintNode::btn_hdda)
      .field("btn_wzda", &GetHintNode::btn_wzda)
      .field("btnList", &GetHintNode::btnList);
}

namespace {
void Show(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
}  // namespace

void GetHintNode::Init() {
  Node::Init();
  GameTool::SetImageSprite(icon_wzda.get(), LangSprite("_ckwzda"), true);
  GameTool::SetImageSprite(icon_hdts.get(), LangSprite("_hdts"), true);
  GameTool::SetImageSprite(icon_hdda.get(), LangSprite("_hdda"), true);
  GameTool::SetImageSprite(icon_hint.get(), LangSprite("_hint"), true);
  GameTool::SetImageSprite(icon_xts.get(), LangSprite("_xts"), true);
  if (engine::Button* bt = btn_hdts.get()) bt->onClick.AddListener(this, &GetHintNode::ClickTishi);
  if (engine::Button* bt = btn_hdda.get()) bt->onClick.AddListener(this, &GetHintNode::ClickDaAn);
  if (engine::Button* bt = btn_wzda.get()) bt->onClick.AddListener(this, &GetHintNode::ClickHint);
  const int level = CurrentLevel();
  // Takes the first hint listed for the level and stops. The text hint's key is the Id with a "t"
  // in front, so Id 12 reads "t12"; the bare "12" is the caption of the answer picture.
  for (const HintData& hint : DataManage::Instance().hintList)
    if (hint.Level == level) {
      if (engine::Text* t = text_ts.get()) t->text = LTLocalization::GetText("t" + std::to_string(hint.Id));
      break;
    }
  for (const auto& ref : btnList)
    if (UIEventListener* l = UIEventListener::Get(ref.get()))
      l->onClickGo = MakeCallBack<&GetHintNode::ClickOther>(this);
}

void GetHintNode::ClickOther(engine::SceneObject* go) {
  if (GameController* gc = GameController::Instance()) gc->OtherGame(go);
}

void GetHintNode::Open() {
  Node::Open();
  DataManage& data = DataManage::Instance();
  // Close and OnDestroy must build the callback from the same method and object for Rmv to match
  // this entry.
  data.onUpdataLevel.Add(CallBack<LevelData>::From<&GetHintNode::SetBtnState>(this));
  // The event only reports later changes, so the present state is applied by hand; a level without
  // a record leaves the buttons as they were.
  if (const LevelData* record = data.FindLevel(CurrentLevel())) SetBtnState(*record);
}

// With hint true and answer false, the text shows, btn_hdts and btn_wzda are hidden, and btn_hdda
// is visible and clickable. With both false, btn_hdda is still visible but cannot be clicked.
void GetHintNode::SetBtnState(const LevelData& data) {
  if (engine::Text* t = text_ts.get()) t->gameObject()->SetActive(data.hint);
  Show(btn_hdts.get(), !data.hint);
  Show(btn_wzda.get(), data.answer);
  Show(btn_hdda.get(), !data.answer);
  if (engine::Button* bt = btn_hdda.get()) bt->interactable = data.hint;
}

void GetHintNode::ClickTishi() { AdsManager::Instance().ShowRewardedVideo(); }

void GetHintNode::ClickDaAn() {
  AdsManager::Instance().showResultEvent = CallBack<>([] {
    // Clears the event after opening the popup, so that this handler is not left behind for the
    // next video.
    NodeManager::OpenNode<HintNode>(true, true);
    AdsManager::Instance().showResultEvent = nullptr;
  });
  AdsManager::Instance().ShowRewardedVideo();
}

void GetHintNode::ClickHint() { NodeManager::OpenNode<HintNode>(true, true); }

void GetHintNode::Close(bool) {
  DataManage::Instance().onUpdataLevel.Rmv(CallBack<LevelData>::From<&GetHintNode::SetBtnState>(this));
  Node::Close(false);
}

void GetHintNode::OnDestroy() {
  DataManage::Instance().onUpdataLevel.Rmv(CallBack<LevelData>::From<&GetHintNode::SetBtnState>(this));
}
