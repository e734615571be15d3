/*
 * Runs a tap-driven matching board and reports results through endCall and ykqCall. Open installs
 * the tap and clip-end handlers. A tap on a listed object goes through ClickGo to SetCurSelect,
 * which uses curSelect to choose between selecting and clearing a pair. ClickGo then checks what
 * is still active in both lists and may arm the two halves, whose flags ClickYaoKongQi combines.
 */
#include "game/levels/ClickMatching.h"

#include "game/anim/MyAnimEvent.h"
#include "game/play/LevelFrame.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(ClickMatching)

void ClickMatching::Bind(engine::ClassBinder<ClickMatching>& b) {
  b.field("sw_ykq0", &ClickMatching::sw_ykq0)
      .field("sw_ykq1", &ClickMatching::sw_ykq1)
      .field("sw_gz0", &ClickMatching::sw_gz0)
      .field("sw_gz1", &ClickMatching::sw_gz1)
      .field("objectsList0", &ClickMatching::objectsList0)
      .field("objectsList1", &ClickMatching::objectsList1)
      .field("sw_ma", &ClickMatching::sw_ma)
      .field("sw_ma1", &ClickMatching::sw_ma1)
      .field("sw_ba", &ClickMatching::sw_ba)
      .field("sw_ba1", &ClickMatching::sw_ba1)
      .field("sw_maAnim", &ClickMatching::sw_maAnim)
      .field("sw_maAnim1", &ClickMatching::sw_maAnim1)
      .field("sw_baAnim", &ClickMatching::sw_baAnim)
      .field("sw_baAnim1", &ClickMatching::sw_baAnim1);
}

namespace {
bool AnyActive(const std::vector<engine::Ref<engine::SceneObject>>& list) {
  for (const auto& go : list)
    if (go && go->activeSelf()) return true;
  return false;
}
void SetScale(engine::SceneObject* go, float s) { go->transform()->setLocalScale({s, s, s}); }
}  // namespace

void ClickMatching::Open() {
  for (const auto* list : {&objectsList0, &objectsList1})
    for (const auto& go : *list)
      if (UIEventListener* l = UIEventListener::Get(go.get()))
        l->onClickGo = MakeCallBack<&ClickMatching::ClickGo>(this);
  EndWith(sw_maAnim, "sw30_sb");
  EndWith(sw_maAnim1, "sw30_sb");
  EndWith(sw_baAnim, "sw30_sb1");
  EndWith(sw_baAnim1, "sw30_sb1");
  PlayOnTap(sw_ma, sw_maAnim);
  PlayOnTap(sw_ma1, sw_maAnim1);
  PlayOnTap(sw_ba, sw_baAnim);
  PlayOnTap(sw_ba1, sw_baAnim1);
}

// The handler keeps picture as a bare pointer, so the text must outlive the clip; the literals
// passed by Open do.
void ClickMatching::EndWith(const engine::Ref<MyAnimEvent>& clip, const char* picture) {
  MyAnimEvent* c = clip.get();
  if (!c) return;
  // endCall is read when the clip ends, not now: the level sets it after Open.
  c->onEndPlayEvent = CallBack<>::Guarded(this, [this, picture] {
    if (endCall) endCall(picture);
  });
}

void ClickMatching::PlayOnTap(const engine::Ref<engine::SceneObject>& go, const engine::Ref<MyAnimEvent>& clip) {
  if (UIEventListener* l = UIEventListener::Get(go.get()))
    l->onClick = CallBack<>::Guarded(this, [clip] {
      if (MyAnimEvent* c = clip.get()) c->Play();
    });
}

void ClickMatching::SetCurSelect(engine::SceneObject* go) {
  engine::SceneObject* old = curSelect.get();
  // Without old != go, a second tap on the selected object would match it with itself by name.
  if (old && go && old != go && old->name() == go->name()) {
    old->SetActive(false);
    go->SetActive(false);
    curSelect = nullptr;
    LevelFrame::PlaySound(AudioSoundType::goods_get);
    return;
  }
  // Must come before the scale is read below: tapping the selected object again then gives 1 *
  // 1.2, not 1.2 * 1.2 = 1.44.
  if (old) SetScale(old, 1);
  curSelect = go;
  if (go) {
    const engine::Vector3 s = go->transform()->localScale();
    go->transform()->setLocalScale({s.x * kSelectedScale, s.y * kSelectedScale, s.z * kSelectedScale});
  }
}

void ClickMatching::ClickGo(engine::SceneObject* go) {
  // Runs before the lists are checked, so a pair cleared by this tap already counts as gone.
  SetCurSelect(go);
  const bool left = AnyActive(objectsList0);
  const bool right = AnyActive(objectsList1);
  if (engine::SceneObject* gz = sw_gz0.get()) gz->SetActive(left);
  if (engine::SceneObject* gz = sw_gz1.get()) gz->SetActive(right);
  // This only skips arming: halves armed by an earlier tap keep their handlers after a group
  // empties.
  if (!(left && right)) return;
  if (UIEventListener* l = UIEventListener::Get(sw_ykq0.get()))
    l->onClick = CallBack<>::Guarded(this, [this] {
      isOn0 = true;
      ClickYaoKongQi();
    });
  if (UIEventListener* l = UIEventListener::Get(sw_ykq1.get()))
    l->onClick = CallBack<>::Guarded(this, [this] {
      isOn1 = true;
      ClickYaoKongQi();
    });
}

void ClickMatching::ClickYaoKongQi() {
  if (!(isOn0 && isOn1) || !ykqCall) return;
  // Copied out and cleared before the call, so a tap or nested call arriving meanwhile finds
  // nothing to run twice.
  const CallBack<> call = ykqCall;
  ykqCall = nullptr;
  call();
}
