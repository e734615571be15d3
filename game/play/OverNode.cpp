/*
 * Presents a finished level's result and leads the player on to a retry, the main screen or the
 * next level. Open hides the buttons, wires them and requests the ads; SetLevel then stores the
 * outcome, picks badge, picture and caption, and starts the entry animation, whose end calls
 * EntryEnd to bring the buttons back. Open has to come before SetLevel, because without an
 * animation SetLevel calls EntryEnd itself and a later Open would hide the buttons again. The
 * outcome in m_isPass decides both the badge and whether the next button appears.
 */
#include "game/play/OverNode.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/anim/CommonAnimation.h"
#include "game/data/DataManage.h"
#include "game/data/UtilPath.h"
#include "game/menu/MainFrame.h"
#include "game/menu/MainSelectPanel.h"
#include "game/play/LTLocalization.h"
#include "game/play/PlayLang.h"
#include "game/sdk/AdsManager.h"
#include "game/sdk/EXAnalysis.h"
#include "game/shell/FrameManager.h"
#include "game/base/GameController.h"
#include "game/shell/TipManager.h"
#include "game/ui/GameTool.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(OverNode)

void OverNode::Bind(engine::ClassBinder<OverNode>& b) {
  b.base<Node>()
      .field("icon", &OverNode::icon)
      .field("resetBtn", &OverNode::resetBtn)
      .field("homeBtn", &OverNode::homeBtn)
      .field("nextBtn", &OverNode::nextBtn)
      .field("anim", &OverNode::anim)
      .field("adsBox", &OverNode::adsBox)
      .field("caption", &OverNode::caption);
}

void OverNode::Open() {
  Node::Open();
  ShowBtn(false);
  // UIEventListener::Get may yield null, so an arrow of the popup that is not wired up in the
  // scene is skipped instead of stopping Open.
  if (UIEventListener* l = UIEventListener::Get(resetBtn.get())) l->onClick = MakeCallBack<&OverNode::ClickReset>(this);
  if (UIEventListener* l = UIEventListener::Get(homeBtn.get())) l->onClick = MakeCallBack<&OverNode::ClickHome>(this);
  if (UIEventListener* l = UIEventListener::Get(nextBtn.get())) l->onClick = MakeCallBack<&OverNode::NextLevel>(this);
  AdsManager& ads = AdsManager::Instance();
  if (engine::SceneObject* box = adsBox.get()) {
    const engine::Vector3 p = box->transform()->position();
    ads.ShowCubeADs({p.x, p.y, 0});
  }
  ads.AdsSHowHide(AdsType::banner, false);
  // Has to be set before SetLevel calls Play, since this callback is what brings the buttons and
  // input back.
  if (CommonAnimation* a = anim.get()) a->sizeEndAction = MakeCallBack<&OverNode::EntryEnd>(this);
  ads.AdsSHowHide(AdsType::interestitial, true);
}

void OverNode::OnScreenChanged() {
  // Takes the slot's position the way Open does, with z set to 0, so the ad lands in the same
  // place relative to the slot after a resize.
  if (engine::SceneObject* box = adsBox.get()) {
    const engine::Vector3 p = box->transform()->position();
    AdsManager::Instance().MoveCubeADs({p.x, p.y, 0});
  }
}

void OverNode::EntryEnd() {
  ShowBtn(true);
  // Input went off with OverFrame; the buttons are the way on.
  if (GameController* gc = GameController::Instance()) gc->isInput = true;
}

void OverNode::ShowBtn(bool bo) {
  if (engine::SceneObject* o = resetBtn.get()) o->SetActive(bo);
  if (engine::SceneObject* o = homeBtn.get()) o->SetActive(bo);
  // Needs m_isPass from SetLevel, so after a failed level this button stays hidden even when the
  // other two are shown.
  if (engine::SceneObject* o = nextBtn.get()) o->SetActive(bo && m_isPass);
}

void OverNode::SetLevel(bool pass, const std::string& overName, bool) {
  m_isPass = pass;
  if (pass) {
    DataManage& data = DataManage::Instance();
    const int level = CurrentLevel();
    BarrierData& barrier = data.GetBarrierData();
    // Passing level 4 asks for level 5 to be unlocked. The barrier is edited through a reference
    // and then handed back to DataManage, which is the step that stores it.
    barrier.UpUnlockLevel(level + 1);
    data.SetBarrierData(barrier);
    // "Next" is on offer: the next level is read while the popup plays.
    if (level + 1 <= barrier.maxLevel) FrameManager::PrefetchLevel(level + 1);
    if (LevelData* record = data.FindLevel(level)) {
      if (record->isPass) EXAnalysis::CustomEvent("解锁关卡 " + std::to_string(level));
      record->isPass = true;
      data.SetLevelData(*record);
    }
  }
  if (CommonAnimation* a = anim.get()) {
    GameTool::SetImageSprite(a->gameObject()->GetComponent<engine::Image>(),
                             UtilPath::com + (m_isPass ? "btn_clear" : "btn_gameover"), false);
  }
  // The picture test looks for a sprite under the same UtilPath::over prefix that is used to load
  // it below, so a name that passes the test is one that can be shown.
  const std::string picture = PictureName(CurrentLevel(), overName, m_cause, [](const std::string& name) {
    return engine::AssetDatabase::Current().Exists(UtilPath::over + name, engine::AssetKind::Sprite);
  });
  GameTool::SetImageSprite(icon.get(), UtilPath::over + picture, true);
  m_captionKey = CaptionKey(CurrentLevel(), pass, m_cause, &LTLocalization::HasText);
  if (engine::Text* t = caption.get())
    t->text = m_captionKey.empty() ? std::string() : LTLocalization::GetText(m_captionKey);
  // Comes last so that badge, picture and caption are already in place when the animation starts.
  if (CommonAnimation* a = anim.get()) a->Play();
  else EntryEnd();  // without an entry animation the buttons would never come
}

// Tries keys from most to least specific. Level 7 failed with cause "fire" tries "over7_fire",
// "over7_fail", then "over_fail"; with no cause the first entry is empty and is skipped. The
// lookup is passed in, so the choice itself depends on no loaded texts.
std::string OverNode::CaptionKey(int level, bool pass, const std::string& cause,
                                 const std::function<bool(const std::string&)>& has) {
  const std::string outcome = pass ? "pass" : "fail";
  const std::string own = "over" + std::to_string(level) + "_";
  for (const std::string& key : {cause.empty() ? std::string() : own + cause, own + outcome, "over_" + outcome})
    if (!key.empty() && has(key)) return key;
  return {};
}

// For level 3 and cause "mum" the candidate is "over3_mum". Without a cause, or when `has` rejects
// the candidate, `named` is returned without being checked.
std::string OverNode::PictureName(int level, const std::string& named, const std::string& cause,
                                  const std::function<bool(const std::string&)>& has) {
  if (!cause.empty()) {
    std::string own = "over" + std::to_string(level) + "_" + cause;
    if (has(own)) return own;
  }
  return named;
}

void OverNode::ClickReset() {
  if (FrameManager* fm = FrameManager::Instance()) fm->ResetFrame();
}

void OverNode::ClickHome() {
  if (FrameManager* fm = FrameManager::Instance()) fm->OpenFrame<MainFrame>(false);
}

namespace {
// A free function that looks up FrameManager when it runs, so as a tip callback it does not depend
// on the popup still existing.
void EndOfGame() {
  FrameManager* fm = FrameManager::Instance();
  if (!fm) return;
  if (MainFrame* main = fm->OpenFrame<MainFrame>(false))
    if (MainSelectPanel* grid = main->selectPanel.get()) grid->Show();
}
}  // namespace

void OverNode::NextLevel() {
  const int next = CurrentLevel() + 1;
  // maxLevel itself is still playable: with maxLevel 30, finishing level 29 opens frame 30, while
  // finishing level 30 gives 31 and shows the closing tip instead.
  if (next > DataManage::Instance().GetBarrierData().maxLevel) {
    if (TipManager* tips = TipManager::Instance())
      tips->StartCoroutine(tips->OpenTipAc(TipType::ChooseTip, "The End", 0, MakeCallBack<&EndOfGame>(), {}));
    return;
  }
  if (FrameManager* fm = FrameManager::Instance()) fm->OpenFrame(UtilPath::frameLv + std::to_string(next), true);
}

void OverNode::Close(bool isOpenLast) {
  Node::Close(isOpenLast);
  AdsManager::Instance().HideCubeADs();
}

// Also covers a popup destroyed without Close; after a Close it merely repeats the hide request.
// The Runtime check is needed because AdsManager::Instance goes through the current Runtime, which
// may be gone during shutdown.
void OverNode::OnDestroy() {
  // The popup goes with its level; the boxed ad must not stay on the next screen.
  if (engine::Runtime::CurrentOrNull()) AdsManager::Instance().HideCubeADs();
}
