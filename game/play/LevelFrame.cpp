/*
 * Runs a level screen from opening to result. Open works out the pan stops, takes over or creates
 * the shared HUD and puts the background at its first stop; the arrows then pan it through
 * MoveBack or MoveBack2, which find their place from the background's current x rather than from a
 * stored index. The level kit turns clip ends, taps and toggles into guarded callbacks, and those
 * that end the level go through PassLevel or FailLevel into OverFrame, which blocks input and
 * schedules the popup. Close cancels whatever is still scheduled.
 */
#include "game/play/LevelFrame.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/anim/CommonAnimation.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/anim/MyAnimEvent.h"
#include "game/audio/AudioManager.h"
#include "game/data/DataManage.h"
#include "game/data/Records.h"
#include "game/data/SaveFailure.h"
#include "game/framework/SetTimeout.h"
#include "game/menu/MainFrame.h"
#include "game/play/MenuFrame.h"
#include "game/play/MenuGoods.h"
#include "game/play/MenuGoodsItem.h"
#include "game/play/MenuMovePanel.h"
#include "game/play/OverNode.h"
#include "game/shell/FrameManager.h"
#include "game/base/GameController.h"
#include "game/shell/GuideNode.h"
#include "game/shell/NodeManager.h"
#include "game/base/ResourcesManager.h"
#include "game/ui/GameTool.h"
#include "game/ui/RadioButton.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UIUtils.h"

RR_REGISTER(LevelFrame)

void LevelFrame::Bind(engine::ClassBinder<LevelFrame>& b) {
  // The strings are the names the fields are bound under, apart from the C++ member names. Open
  // reads panStops, so it must be filled by then; isMove is set again there from the stops, so a
  // bound value does not last beyond Open.
  b.base<Frame>()
      .field("isMove", &LevelFrame::isMove)
      .field("moveTime", &LevelFrame::moveTime)
      .field("panStops", &LevelFrame::panStops)
      .field("backBtn", &LevelFrame::backBtn)
      .field("levelLabel", &LevelFrame::levelLabel)
      .method("BackInit", &LevelFrame::BackInit);
}

int LevelFrame::LevelFromName(const std::string& frameName) {
  const size_t us = frameName.find('_');
  if (us == std::string::npos) return 0;
  int level = 0;
  const char* first = frameName.data() + us + 1;
  const char* last = frameName.data() + frameName.size();
  auto [end, ec] = std::from_chars(first, last, level);
  // The digits must reach the end of the name: Lv_12 gives 12, while Lv_12a, Lv_1_2, a bare Lv_
  // and a number too large for int all give 0.
  return ec == std::errc() && end == last ? level : 0;
}

int LevelFrame::GetLevel() const { return LevelFromName(gameObject()->name()); }

std::vector<float> LevelFrame::PanStops(float w, bool& pans) {
  if (w > 1605 && w <= 3210) {
    pans = true;
    return {1128, 375, -375, -1128};
  }
  // Reached by widths over 1600 up to 1605 and by those over 3210, since the row above has already
  // taken the ones between.
  if (w > 1600) {
    pans = true;
    return {375, -375};
  }
  // Exactly 1600 falls in no row: no stop at all (level assets use widths in the rows).
  pans = false;
  if (w < 1600) return {0};
  return {};
}

std::vector<float> LevelFrame::StopsFor(float width, bool& pans) const {
  if (panStops.empty()) return PanStops(width, pans);
  // Stops given by the scene win whatever the width. A single one, say {200}, still places Back at
  // x 200 but does not count as panning.
  pans = panStops.size() > 1;
  return panStops;
}

bool LevelFrame::IsRemote(const std::string& goodsName) { return goodsName == kRemote || goodsName == "ykq_dj"; }

void LevelFrame::Open() {
  Frame::Open();
  engine::SceneObject* go = gameObject();
  back = go->Find("Back");
  mask = go->Find("Mask");

  bool pans = false;
  float width = 0;
  // Without a Back the width stays 0, which PanStops answers with the single stop 0 and no
  // panning, so a level with no stops of its own still opens.
  if (engine::SceneObject* b = back.get(); b && b->rectTransform()) width = b->rectTransform()->rect().width;
  else Debug::LogError("[ERROR] LevelFrame: " + go->name() + " has no Back");
  for (float stop : StopsFor(width, pans)) moveList.push_back(stop);
  isMove = pans;

  // The HUD outlives a level switch: the new level is opened before the old one's destruction
  // takes effect, so the HUD (still a child of the old level) can be moved over here.
  if (MenuFrame* hud = MenuFrame::Instance()) {
    UIUtils::AttachAndReset(hud->gameObject(), go, nullptr);
    hud->Sync();
  } else if (engine::SceneObject* hudGo =
                 ResourcesManager::Instance().GetSceneObject("Frames/MenuFrame", "MenuFrame", nullptr)) {
    UIUtils::AttachAndReset(hudGo, go, nullptr);
    if (MenuFrame* created = hudGo->GetComponent<MenuFrame>()) created->Open();
  } else {
    Debug::LogError("[ERROR] LevelFrame: no HUD template Frames/MenuFrame");
  }

  // Has to follow both the filling of moveList and the HUD's arrival: the arrows are reached
  // through MenuFrame::Instance(), and without a HUD ShowHideMoveBtn returns without setting them.
  BackInit();
  if (engine::SceneObject* m = mask.get()) m->SetActive(false);
  AudioManager::Instance().ResumeAllSound();

  if (engine::Text* label = levelLabel.get()) label->text = go->name();
  if (engine::SceneObject* btn = backBtn.get())
    UIEventListener::Get(btn, AudioSoundType::None)->onClick = CallBack<>::From<&LevelFrame::BackToMenu>(this);
}

void LevelFrame::Close() {
  Frame::Close();
  moveList.clear();
  // A delayed call left by this level (its result popup, say) must not fire in the next screen.
  SetTimeout::RemoveAll();
}

void LevelFrame::OnScreenChanged() {
  engine::SceneObject* b = back.get();
  // A level waiting for destruction may already have lost the HUD to its successor, so it must not
  // set the arrows any more.
  if (!b || !b->rectTransform() || IsDestroyPending()) return;
  bool pans = false;
  std::vector<float> stops = StopsFor(b->rectTransform()->rect().width, pans);
  // Exact float comparison works here because both lists come from the same constants or from the
  // same panStops.
  if (stops == moveList && pans == isMove) return;  // a background of its own size: nothing moves
  moveList = std::move(stops);
  isMove = pans;
  // A pan under way aims at a stop of the old list; emptied, it stops where it is.
  if (CommonAnimation* anim = b->GetComponent<CommonAnimation>()) anim->pointList.clear();
  // Measured against the new list but from Back's old position. If the width grows from 1500 to
  // 1700, Back stands at 0 and the stops become 1128, 375, -375, -1128; 375 and -375 are equally
  // near, the earlier one wins, and Back goes to 375.
  const int nearest = NearestStop();
  if (!moveList.empty()) {
    const engine::Vector3 p = b->transform()->localPosition();
    b->transform()->setLocalPosition({moveList[static_cast<size_t>(nearest)], p.y, 0});
  }
  if (MenuFrame* hud = MenuFrame::Instance())
    if (MenuMovePanel* panel = hud->moveBtnPanel.get()) panel->ShowHide(true);
  ShowHideMoveBtn(nearest);
}

void LevelFrame::UseGoods(const std::string&, engine::SceneObject*) {}

void LevelFrame::BackInit() {
  engine::SceneObject* b = back.get();
  if (b && !moveList.empty()) {
    const engine::Vector3 p = b->transform()->localPosition();
    b->transform()->setLocalPosition({moveList[0], p.y, 0});
  }
  // Back now stands at stop 0, so one step left is clamped to index 0 and the left arrow is
  // hidden.
  ShowHideMoveBtn(GetCurIndex(true));
}

int LevelFrame::NearestStop() const {
  const int count = static_cast<int>(moveList.size());
  const engine::SceneObject* b = back.get();
  const float x = b ? b->transform()->localPosition().x : 0.f;
  int nearest = 0;
  for (int i = 1; i < count; ++i)
    if (std::fabs(moveList[static_cast<size_t>(i)] - x) < std::fabs(moveList[static_cast<size_t>(nearest)] - x))
      nearest = i;
  return nearest;
}

int LevelFrame::GetCurIndex(bool isLeft) const {
  const int count = static_cast<int>(moveList.size());
  if (count == 0) return 0;
  // Counts from the stop nearest to Back at this moment, even in the middle of a pan. With stops
  // 1128, 375, -375, -1128 and Back at 800, the nearest is index 0 (328 away against 425), so a
  // step right gives index 1. At either end the clamp returns the end stop itself.
  int index = NearestStop() + (isLeft ? -1 : 1);
  if (index < 0) index = 0;
  if (index > count - 1) index = count - 1;
  return index;
}

void LevelFrame::ShowHideMoveBtn(int curIndex) {
  MenuFrame* hud = MenuFrame::Instance();
  MenuMovePanel* panel = hud ? hud->moveBtnPanel.get() : nullptr;
  if (!panel) return;
  const int count = static_cast<int>(moveList.size());
  // The left arrow goes at the first stop and the right one at the last: with four stops, index 3
  // gives 3 + 1 == 4. A single stop hides both.
  if (engine::SceneObject* left = panel->leftBtn.get()) left->SetActive(curIndex != 0);
  if (engine::SceneObject* right = panel->rightBtn.get()) right->SetActive(curIndex + 1 != count);
}

void LevelFrame::MoveBack(bool isLeft) {
  if (!isMove || moveList.empty()) return;
  engine::SceneObject* b = back.get();
  if (!b) return;
  const int index = GetCurIndex(isLeft);
  // The arrows are set for the destination before the pan starts, not when it ends.
  ShowHideMoveBtn(index);
  CommonAnimation* anim = GameTool::GetCom<CommonAnimation>(b);
  anim->time = moveTime;
  anim->point = true;
  // Points left from the previous pan must go, or the new path would begin with them. The path is
  // then two points, from where Back is now to the stop, so a pan begun during another continues
  // from the current place.
  anim->pointList.clear();
  const engine::Vector3 p = b->transform()->localPosition();
  anim->pointList.push_back(p);
  anim->pointList.push_back({moveList[static_cast<size_t>(index)], p.y, 0});
  anim->pointEndAction = moveAction;
  anim->Play();
}

// Same choice of stop as MoveBack, but Back is placed directly without CommonAnimation, so
// moveAction does not run.
void LevelFrame::MoveBack2(bool isLeft) {
  if (!isMove || moveList.empty()) return;
  engine::SceneObject* b = back.get();
  if (!b) return;
  const int index = GetCurIndex(isLeft);
  ShowHideMoveBtn(index);
  const engine::Vector3 p = b->transform()->localPosition();
  b->transform()->setLocalPosition({moveList[static_cast<size_t>(index)], p.y, 0});
}

void LevelFrame::OverFrame(bool pass, const std::string& overName, float time, bool isCollect) {
  if (engine::SceneObject* m = mask.get()) m->SetActive(true);
  if (GameController* gc = GameController::Instance()) gc->isInput = false;
  AudioManager::Instance().PlayTempSound(pass ? passSound : AudioSoundType::UIshibai, 0, false, false);
  // The callback holds its own copies and not the level, so it is not guarded by the level's
  // liveness; what stops it after the level has gone is RemoveAll in Close.
  SetTimeout::add(time, CallBack<>([pass, overName, isCollect, cause = std::move(resultCause)] {
                    if (OverNode* over = NodeManager::OpenNode<OverNode>(true, true)) {
                      over->SetCause(cause);
                      over->SetLevel(pass, overName, isCollect);
                    }
                  }),
                  true);
  // A moved-from string has no guaranteed content. Clearing it makes sure that a later direct
  // OverFrame does not carry this cause.
  resultCause.clear();
}

void LevelFrame::BackToMenu() {
  if (FrameManager* fm = FrameManager::Instance()) fm->OpenFrame<::MainFrame>(false);
}

// ---- Level kit ----

void LevelFrame::PassLevel(const std::string& picture, const std::string& cause) {
  // Must be set before OverFrame, which takes it at once. PassLevel() with no arguments therefore
  // reports the cause "sw_cg", unlike a direct OverFrame, which leaves it empty.
  resultCause = cause.empty() ? picture : cause;
  OverFrame(true, picture, 1, false);
}

void LevelFrame::FailLevel(const std::string& picture, const std::string& cause) {
  resultCause = cause.empty() ? picture : cause;
  OverFrame(false, picture, 1, false);
}

namespace {
// An unbound reference gives an empty name, which PassLevel and FailLevel replace with the
// picture's name.
template <class T>
std::string NameOf(const engine::Ref<T>& target) {
  const T* c = target.get();
  return c ? c->gameObject()->name() : std::string();
}
}  // namespace

void LevelFrame::PassAtEnd(const engine::Ref<MyAnimEvent>& clip, const std::string& picture) {
  // The name is read now, when the rule is set up, and not when the clip ends; renaming the object
  // later does not change the cause.
  AtEnd(clip, [this, picture, cause = NameOf(clip)] { PassLevel(picture, cause); });
}

void LevelFrame::FailAtEnd(std::initializer_list<engine::Ref<MyAnimEvent>> clips, const std::string& picture) {
  for (const auto& clip : clips) AtEnd(clip, [this, picture, cause = NameOf(clip)] { FailLevel(picture, cause); });
}

// The header only forward-declares MyAnimEvent, so the AtEnd template cannot touch its members and
// hands the finished callback over here. The other private setters serve their templates in the
// same way.
void LevelFrame::SetClipEnd(const engine::Ref<MyAnimEvent>& clip, const CallBack<>& handler) {
  if (MyAnimEvent* c = clip.get()) c->onEndPlayEvent = handler;
}

void LevelFrame::SetFadeEnd(const engine::Ref<CommonAnimation>& anim, const CallBack<>& handler) {
  if (CommonAnimation* a = anim.get()) a->alphaEndAction = handler;
}

void LevelFrame::Play(const engine::Ref<MyAnimEvent>& clip) {
  if (MyAnimEvent* c = clip.get()) c->Play();
}

void LevelFrame::Play(const engine::Ref<CommonAnimation>& anim) {
  if (CommonAnimation* a = anim.get()) a->Play();
}

void LevelFrame::Hide(const engine::Ref<MyAnimEvent>& clip) {
  if (MyAnimEvent* c = clip.get()) c->Hide();
}

void LevelFrame::SetShown(engine::SceneObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

void LevelFrame::CollectOnTap(std::initializer_list<engine::Ref<engine::SceneObject>> goods) {
  // Each handler keeps the reference, not a raw pointer, so Collect can test at the time of the
  // tap whether the object is still there.
  for (const auto& go : goods) OnTap(go, [this, go] { Collect(go); });
}

void LevelFrame::Collect(const engine::Ref<engine::SceneObject>& go) {
  if (MenuFrame* hud = MenuFrame::Instance(); hud && go) hud->AddGoods(go.get(), UseGoodsCall());
}

void LevelFrame::CollectByName(const std::string& goodsName) {
  if (MenuFrame* hud = MenuFrame::Instance()) hud->AddGoods(goodsName, UseGoodsCall());
}

void LevelFrame::ReturnGoods(const std::string& goodsName) {
  if (MenuFrame* hud = MenuFrame::Instance()) hud->ResetGoods(goodsName, UseGoodsCall());
}

void LevelFrame::SetTap(engine::SceneObject* go, const CallBack<>& handler) {
  if (!go) return;
  // Clearing must not add an adapter: an inert one would swallow taps meant for what lies under.
  if (!handler) {
    if (auto* listener = go->GetComponent<UIEventListener>()) listener->onClick = nullptr;
    return;
  }
  if (UIEventListener* listener = UIEventListener::Get(go, AudioSoundType::None)) listener->onClick = handler;
}

// Uses a slot apart from SetTap's, so setting or clearing one handler leaves the other in place;
// StopTaps has to clear both.
void LevelFrame::SetTapObject(engine::SceneObject* go, const CallBack<engine::SceneObject*>& handler) {
  if (!go) return;
  if (!handler) {
    if (auto* listener = go->GetComponent<UIEventListener>()) listener->onClickGo = nullptr;
    return;
  }
  if (UIEventListener* listener = UIEventListener::Get(go, AudioSoundType::None)) listener->onClickGo = handler;
}

void LevelFrame::SetToggle(const engine::Ref<RadioButton>& button, const CallBack<bool>& handler) {
  if (RadioButton* b = button.get()) b->onValueChange = handler;
}

void LevelFrame::FailOnToggle(std::initializer_list<engine::Ref<RadioButton>> buttons, const std::string& picture) {
  // The handler takes no bool, so OnToggle wraps it in one that drops the new value: switching on
  // and switching off both fail the level.
  for (const auto& b : buttons) OnToggle(b, [this, picture, cause = NameOf(b)] { FailLevel(picture, cause); });
}

void LevelFrame::SetSlide(engine::SceneObject* go, engine::Vector3 to, const CallBack<>& handler) {
  if (!go) return;
  CommonAnimation* slide = GameTool::GetCom<CommonAnimation>(go);
  slide->point = true;
  slide->pointList.push_back(go->transform()->localPosition());
  slide->pointList.push_back(to);
  slide->pointEndAction = handler;
  slide->Play();
}

void LevelFrame::SetDelay(float seconds, const CallBack<>& handler) { SetTimeout::add(seconds, handler, true); }

// Can match a member callback because Live passes those through unwrapped, so the one scheduled
// equals the one given here. A lambda is wrapped anew by Guarded.
void LevelFrame::CancelAfter(const CallBack<>& handler) { SetTimeout::remove(handler); }

void LevelFrame::SetInput(bool on) {
  if (GameController* gc = GameController::Instance()) gc->isInput = on;
}

void LevelFrame::SetNextConfirm(const CallBack<>& handler) {
  // There is one slot, so a second handler set before the confirmation replaces the first.
  if (MenuFrame* hud = MenuFrame::Instance()) hud->getCallBack = handler;
}

void LevelFrame::SetUsable(const std::string& goodsName, bool usable) {
  if (MenuFrame* hud = MenuFrame::Instance())
    if (GoodsData* row = hud->GetGoodsData(goodsName)) row->IsUse = usable;
}

void LevelFrame::TakeGoods(const std::string& goodsName) {
  if (MenuFrame* hud = MenuFrame::Instance()) hud->RemoveGoods(goodsName);
}

void LevelFrame::RemoveTarget(const std::string& goodsName, const std::string& zoneName) {
  MenuFrame* hud = MenuFrame::Instance();
  // The zone is taken off the item the HUD holds at this moment, so a call before the goods is in
  // the bar changes nothing.
  if (MenuGoodsItem* item = hud ? hud->FindGoods(goodsName) : nullptr)
    if (MenuGoods* picture = item->goods.get()) picture->RemoveTarget(zoneName);
}

void LevelFrame::ShowPanArrows(bool shown) {
  if (MenuFrame* hud = MenuFrame::Instance())
    if (MenuMovePanel* panel = hud->moveBtnPanel.get()) panel->ShowHide(shown);
}

void LevelFrame::FoundSecretStep(int step) {
  DataManage& data = DataManage::Instance();
  BarrierData& barrier = data.GetBarrierData();
  // Each step has its own flag, so the two can be found in either order, and finding one again
  // just stores the same value. Any other number returns before anything is saved.
  if (step == 1) barrier.unlock1 = true;
  else if (step == 2) barrier.unlock2 = true;
  else return;
  data.SetBarrierData(barrier);
}

void LevelFrame::ShowGuideOnFirstPlay() {
  if (!GuideNode::OpensWithLevel(GetLevel())) return;
  engine::PlayerPrefs::SetInt(GuideNode::kShownKey, 1);
  // Written at once: the guide is shown on the very first opening only, even if the game does not
  // get to shut down cleanly afterwards.
  SaveFailure::Report(engine::PlayerPrefs::FilePath(), engine::PlayerPrefs::Save());
  NodeManager::OpenNode<GuideNode>(false, true);
}

void LevelFrame::PlayMusic(AudioSoundType music) { AudioManager::Instance().PlayMusic(music); }

void LevelFrame::PlaySound(AudioSoundType sound) { AudioManager::Instance().PlaySound(sound); }

void LevelFrame::PlayTempSound(AudioSoundType sound) { AudioManager::Instance().PlayTempSound(sound, 0, false, false); }

void LevelFrame::StopSound() { AudioManager::Instance().StopSound(); }
