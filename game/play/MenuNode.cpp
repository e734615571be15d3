/*
 * Connects the controls of the in-level popup to the frame manager, the audio, the game controller
 * and the HUD. Init sets the hint picture and attaches the button handlers, while the slider's
 * listener is attached in Open and removed in Close. The handlers keep no state here: they look up
 * their target at the moment of the click, and a missing frame manager, game controller or HUD
 * makes the click do nothing.
 */
#include "game/play/MenuNode.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/audio/AudioManager.h"
#include "game/menu/MainFrame.h"
#include "game/play/MenuFrame.h"
#include "game/play/PlayLang.h"
#include "game/shell/FrameManager.h"
#include "game/base/GameController.h"
#include "game/shell/GuideNode.h"
#include "game/shell/NodeManager.h"
#include "game/ui/GameTool.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(MenuNode)

void MenuNode::Bind(engine::ClassBinder<MenuNode>& b) {
  b.base<Node>()
      .field("resetBtn", &MenuNode::resetBtn)
      .field("homeBtn", &MenuNode::homeBtn)
      .field("guideBtn", &MenuNode::guideBtn)
      .field("dianzanBtn", &MenuNode::dianzanBtn)
      .field("tishiBtn", &MenuNode::tishiBtn)
      .field("slider", &MenuNode::slider)
      .field("btnList", &MenuNode::btnList);
}

void MenuNode::Init() {
  Node::Init();
  // With gameLanguage "ch" the picture's name ends in "ch_ckts"; with no language set it ends in
  // "en_ckts".
  GameTool::SetImageSprite(tishiBtn.get(), LangSprite("_ckts"), false);
  if (engine::Button* bt = homeBtn.get()) bt->onClick.AddListener(this, &MenuNode::ClickHome);
  if (engine::Button* bt = resetBtn.get()) bt->onClick.AddListener(this, &MenuNode::ClickReset);
  if (engine::Button* bt = guideBtn.get()) bt->onClick.AddListener(this, &MenuNode::ClickGuide);
  if (engine::Button* bt = dianzanBtn.get()) bt->onClick.AddListener(this, &MenuNode::ClickDianZan);
  if (engine::Image* hint = tishiBtn.get())
    UIEventListener::Get(hint->gameObject())->onClick = MakeCallBack<&MenuNode::ClickHint>(this);
  // onClickGo passes the clicked object along, so the whole list can share one handler and still
  // be told apart.
  for (const auto& ref : btnList)
    if (UIEventListener* l = UIEventListener::Get(ref.get())) l->onClickGo = MakeCallBack<&MenuNode::ClickOther>(this);
}

void MenuNode::Open() {
  Node::Open();
  if (engine::Slider* s = slider.get()) {
    // The slider takes the current volume before the listener is added, so showing the value does
    // not write it back through SetAudioValue.
    s->value(AudioManager::Instance().SoundValue());
    s->onValueChanged.AddListener(this, &MenuNode::SetAudioValue);
  }
}

// The argument is ignored: Node::Close gets false whatever the caller asks for.
void MenuNode::Close(bool) {
  Node::Close(false);
  // Pairs with the AddListener in Open, which runs again at the next opening. It clears the
  // slider's whole list, so a listener attached elsewhere would go too.
  if (engine::Slider* s = slider.get()) s->onValueChanged.RemoveAllListeners();
}

void MenuNode::SetAudioValue(float value) { AudioManager::Instance().SoundValue(value); }

void MenuNode::ClickHome() {
  if (FrameManager* fm = FrameManager::Instance()) fm->OpenFrame<MainFrame>(false);
}

void MenuNode::ClickReset() {
  if (FrameManager* fm = FrameManager::Instance()) fm->ResetFrame();
}

void MenuNode::ClickGuide() { NodeManager::OpenNode<GuideNode>(false, true); }

void MenuNode::ClickDianZan() {
  if (GameController* gc = GameController::Instance()) gc->DianZan();
}

void MenuNode::ClickHint() {
  if (MenuFrame* hud = MenuFrame::Instance()) hud->OnClickVideo();
}

void MenuNode::ClickOther(engine::SceneObject* go) {
  if (GameController* gc = GameController::Instance()) gc->OtherGame(go);
}
