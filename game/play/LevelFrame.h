#pragma once
// Base of the level screens LV_1 … LV_30. A level's scene holds a background "Back" (possibly
// wider than the screen, then panned between fixed stops) and a full-screen blocker "Mask". The
// base brings in the shared HUD, pans the background, receives dropped goods through UseGoods and
// ends the level with OverFrame.
//
// A level script lists its fields once with RR_FIELDS, overrides Open (calling LevelFrame::Open
// first) and UseGoods, and says its rules with the level kit below: each line of its Open one rule
// of its puzzle (PassAtEnd, FailAtEnd, AtEnd, CollectOnTap, OnTap, OnToggle, ...), its UseGoods a
// chain of `if (Is(goodsName, field))`.
//
// Every kit move is a quiet no-op on a field the scene did not bind: the template reader has
// already logged the missing object, and the rest of the level should still play. Handlers given
// to the kit run only while the level is alive, so a clip ending or a timer firing after the level
// has closed does nothing.
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/audio/AudioSoundType.h"
#include "game/framework/CallBack.h"
#include "game/play/GoodsCallBack.h"
#include "game/shell/Frame.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
class MyAnimEvent;
class CommonAnimation;
class RadioButton;

class LevelFrame : public Frame {
  RR_COMPONENT(LevelFrame)

public:
  bool isMove = false;          // the background can be panned
  std::vector<float> moveList;  // pan stops: Back's local x, leftmost view first
  CallBack<> moveAction;        // run when an animated pan ends
  float moveTime = 0.1f;        // duration of an animated pan, seconds
  // The stops the level's scene pans between, as its template gives them (Back's local x,
  // leftmost view first; one stop: it does not pan). Empty: they follow Back's width (PanStops).
  std::vector<float> panStops;

  // Only for the levels that are still placeholder screens: a button back to the menu and a label
  // with the frame's name. Real levels leave them empty.
  engine::Ref<engine::SceneObject> backBtn;
  engine::Ref<engine::Text> levelLabel;

  // Finds Back and Mask, computes the pan stops, attaches (or takes over) the HUD, places the
  // background at the first stop, hides the mask and resumes the paused sounds.
  void Open() override;
  // Clears the stops and cancels every pending delayed call of the game (a result popup that
  // OverFrame scheduled never opens once the level has gone).
  void Close() override;
  // The pan stops follow Back's width, which a background stretched with the canvas changes on
  // a new screen: the stops are computed again and Back goes to the new stop nearest to where
  // the player was looking (a pan under way stops there; its end action does not run).
  void OnScreenChanged() override;
  // A goods named `goodsName` was dropped on the zone `zoneGo`. Nothing in the base.
  virtual void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo);
  // This level's UseGoods as the goods bar's use callback (calls the level's override).
  GoodsCallBack UseGoodsCall() { return GoodsCallBack::From<&LevelFrame::UseGoods>(this); }

  // Ends the level: mask shown, input off, the pass or fail sound, and after `time` seconds of
  // real time the result popup with `overName` (a picture under "Over/"). `isCollect` is passed on
  // and ignored there.
  void OverFrame(bool pass, const std::string& overName, float time, bool isCollect);
  // What ended the level, for the result popup's caption: set by the kit just before OverFrame,
  // which hands it on and clears it. Empty for a direct OverFrame: the caption is then the level's
  // plain pass or fail row.
  std::string resultCause;

  // One stop left or right, animated over moveTime (then moveAction) / at once.
  void MoveBack(bool isLeft);
  void MoveBack2(bool isLeft);
  // Back to the first stop, arrows set.
  void BackInit();

  // The number after the first "_" of the object name (Lv_12 → 12); 0 when there is none.
  int GetLevel() const;
  LevelFrame* AsLevel() override { return this; }
  int LevelNumber() const override { return GetLevel(); }
  static int LevelFromName(const std::string& frameName);
  engine::SceneObject* Masks() const { return mask.get(); }
  engine::SceneObject* Back() const { return back.get(); }

  // The pan stops for a background `width` canvas units wide; isMove is whether it pans.
  static std::vector<float> PanStops(float width, bool& isMove);
  // This level's stops: the scene's own, else those of its background's width.
  std::vector<float> StopsFor(float width, bool& isMove) const;

  // The remote, the goods that passes most levels. Scenes name it d_ykq, or ykq_dj where it lies
  // in the room; both are the same goods everywhere.
  static constexpr const char* kRemote = "d_ykq";
  static bool IsRemote(const std::string& goodsName);

  // Sounds, for level scripts and the widgets of single levels: the background music, an effect on
  // the effects channel, an effect on a channel of its own (which a later effect does not cut), and
  // silence on the effects channel.
  static void PlayMusic(AudioSoundType music);
  static void PlaySound(AudioSoundType sound);
  static void PlayTempSound(AudioSoundType sound);
  static void StopSound();

protected:
  // ---- Level kit ----
  // Short names for the references level fields hold.
  using Obj = engine::Ref<engine::SceneObject>;
  using Clip = engine::Ref<MyAnimEvent>;
  using Anim = engine::Ref<CommonAnimation>;
  using Toggle = engine::Ref<RadioButton>;
  using Img = engine::Ref<engine::Image>;
  using Label = engine::Ref<engine::Text>;
  using Imgs = std::vector<Img>;
  using Objs = std::vector<Obj>;

  static constexpr const char* kPassPicture = "sw_cg";
  static constexpr const char* kFailPicture = "sw_sb";

  // Ends the level after the usual second, with `picture` on the result popup. `cause` names what
  // happened, for the popup's caption (the table row "over<N>_<cause>"); it defaults to the
  // picture's name. Pass one where a level reaches the same picture for different reasons.
  void PassLevel(const std::string& picture = kPassPicture, const std::string& cause = {});
  void FailLevel(const std::string& picture = kFailPicture, const std::string& cause = {});

  // The end of `clip` passes / fails the level; `AtEnd` runs `handler` instead (replacing any
  // earlier end handler of that clip). The cause of the result is the clip's object name
  // (FailOnToggle: the button's), so every clip that fails a level tells its own story.
  void PassAtEnd(const engine::Ref<MyAnimEvent>& clip, const std::string& picture = kPassPicture);
  void FailAtEnd(std::initializer_list<engine::Ref<MyAnimEvent>> clips, const std::string& picture = kFailPicture);
  template <class F>
  void AtEnd(const engine::Ref<MyAnimEvent>& clip, F&& handler) {
    SetClipEnd(clip, Live(std::forward<F>(handler)));
  }
  // The end of a CommonAnimation's fade (its alphaEndAction).
  template <class F>
  void AtFadeEnd(const engine::Ref<CommonAnimation>& anim, F&& handler) {
    SetFadeEnd(anim, Live(std::forward<F>(handler)));
  }

  void Play(const engine::Ref<MyAnimEvent>& clip);
  void Play(const engine::Ref<CommonAnimation>& anim);
  void Hide(const engine::Ref<MyAnimEvent>& clip);
  // Shows or hides the object (or the component's object). Hide on a clip is the clip's Hide.
  template <class T>
  void Show(const engine::Ref<T>& target, bool shown = true) {
    SetShown(ObjectOf(target), shown);
  }
  template <class T>
  void Hide(const engine::Ref<T>& target) {
    SetShown(ObjectOf(target), false);
  }
  // Whether the object is bound and active in its own right.
  template <class T>
  static bool Shown(const engine::Ref<T>& target) {
    const engine::SceneObject* go = ObjectOf(target);
    return go && go->activeSelf();
  }

  // A tap collects the tapped object (see Collect).
  void CollectOnTap(std::initializer_list<engine::Ref<engine::SceneObject>> goods);
  // Hidden at once, shown on the goods-received panel, into the goods bar on confirmation with
  // this level's UseGoods as its use.
  void Collect(const engine::Ref<engine::SceneObject>& go);
  // The same by goods name, hiding nothing.
  void CollectByName(const std::string& goodsName);
  // Straight back into the goods bar, without the panel.
  void ReturnGoods(const std::string& goodsName);

  // A tap on the object (or the component's object) runs `handler`, replacing any earlier tap
  // handler; `OnTapObject`'s handler gets the tapped object. Taps are ignored while input is off.
  template <class T, class F>
  void OnTap(const engine::Ref<T>& target, F&& handler) {
    SetTap(ObjectOf(target), Live(std::forward<F>(handler)));
  }
  template <class T, class F>
  void OnTapObject(const engine::Ref<T>& target, F&& handler) {
    SetTapObject(ObjectOf(target), CallBack<engine::SceneObject*>::Guarded(this, std::forward<F>(handler)));
  }
  // The object no longer reacts to taps (neither OnTap's handler nor OnTapObject's).
  template <class T>
  void StopTaps(const engine::Ref<T>& target) {
    SetTap(ObjectOf(target), nullptr);
    SetTapObject(ObjectOf(target), nullptr);
  }

  // A RadioButton's change of state runs `handler` (with or without the new value); FailOnToggle
  // fails the level with `picture` whatever the value.
  template <class F>
  void OnToggle(const engine::Ref<RadioButton>& button, F&& handler) {
    if constexpr (std::is_invocable_v<F&, bool>)
      SetToggle(button, CallBack<bool>::Guarded(this, std::forward<F>(handler)));
    else SetToggle(button, CallBack<bool>::Guarded(this, [h = std::forward<F>(handler)](bool) mutable { h(); }));
  }
  void FailOnToggle(std::initializer_list<engine::Ref<RadioButton>> buttons, const std::string& picture = kFailPicture);

  // The object glides from where it is to the local position `to` on the point channel of its
  // CommonAnimation (added if missing), over that animation's duration; then `handler` runs.
  template <class F>
  void Slide(const engine::Ref<engine::SceneObject>& go, engine::Vector3 to, F&& handler) {
    SetSlide(go.get(), to, Live(std::forward<F>(handler)));
  }

  // `handler` after `seconds` of real time, unless the level closes first (Close cancels it).
  template <class F>
  void After(float seconds, F&& handler) {
    SetDelay(seconds, Live(std::forward<F>(handler)));
  }
  // A member callback given to After no longer runs (a lambda cannot be named again).
  static void CancelAfter(const CallBack<>& handler);

  // Whether `goodsName` is the goods named like the bound field's object.
  template <class T>
  static bool Is(const std::string& goodsName, const engine::Ref<T>& field) {
    const engine::SceneObject* go = ObjectOf(field);
    return go && go->name() == goodsName;
  }

  // Player input on or off (GameController.isInput).
  static void SetInput(bool on);

  // The remote straight into the goods bar / through the goods-received panel, as a goods of its
  // own (not an object of the scene).
  void ReturnRemote() { ReturnGoods(kRemote); }
  void CollectRemote() { CollectByName(kRemote); }
  // `handler` on the player's next confirmation of the goods-received panel, before the goods
  // enters the bar; once only. The HUD outlives the level, so the handler is guarded by the level.
  template <class F>
  void OnNextConfirm(F&& handler) {
    SetNextConfirm(Live(std::forward<F>(handler)));
  }
  // The goods in the bar can be used on its zones (or no longer).
  static void SetUsable(const std::string& goodsName, bool usable);
  template <class T>
  static void SetUsable(const engine::Ref<T>& goods, bool usable) {
    if (const engine::SceneObject* go = ObjectOf(goods)) SetUsable(go->name(), usable);
  }
  // The goods leaves the bar for good.
  static void TakeGoods(const std::string& goodsName);
  // The goods no longer reacts to the zone named `zoneName`.
  static void RemoveTarget(const std::string& goodsName, const std::string& zoneName);
  // The HUD's pan arrows shown (where the level pans at all) or hidden.
  static void ShowPanArrows(bool shown);
  // One of the two secret steps to the hidden level is found (1 or 2): saved at once, so that it
  // counts even if the level is then failed or left, or the game stops.
  static void FoundSecretStep(int step);
  // The how-to-play guide over the level, on its first opening ever only.
  void ShowGuideOnFirstPlay();
  // The sound of a pass (OverFrame); a level with a pass of its own sets it in its Open.
  AudioSoundType passSound = AudioSoundType::UItonguan;

  // A handler guarded by this level's liveness.
  template <class F>
  CallBack<> Live(F&& handler) {
    if constexpr (Tanquil::detail::IsDelegate<std::decay_t<F>>::value)
      return std::forward<F>(handler);  // member callbacks check their receiver themselves
    else return CallBack<>::Guarded(this, std::forward<F>(handler));
  }

  static engine::SceneObject* ObjectOf(const engine::Ref<engine::SceneObject>& go) { return go.get(); }
  template <class T>
  static engine::SceneObject* ObjectOf(const engine::Ref<T>& c) {
    static_assert(std::is_base_of_v<engine::Component, T>, "a kit target is a scene object or a component");
    T* comp = c.get();
    return comp ? comp->gameObject() : nullptr;
  }

private:
  static void SetShown(engine::SceneObject* go, bool shown);
  void SetClipEnd(const engine::Ref<MyAnimEvent>& clip, const CallBack<>& handler);
  void SetFadeEnd(const engine::Ref<CommonAnimation>& anim, const CallBack<>& handler);
  void SetTap(engine::SceneObject* go, const CallBack<>& handler);
  void SetTapObject(engine::SceneObject* go, const CallBack<engine::SceneObject*>& handler);
  void SetToggle(const engine::Ref<RadioButton>& button, const CallBack<bool>& handler);
  void SetDelay(float seconds, const CallBack<>& handler);
  static void SetSlide(engine::SceneObject* go, engine::Vector3 to, const CallBack<>& handler);
  static void SetNextConfirm(const CallBack<>& handler);

  int GetCurIndex(bool isLeft) const;
  int NearestStop() const;
  void ShowHideMoveBtn(int curIndex);
  void BackToMenu();

  engine::Ref<engine::SceneObject> back;
  engine::Ref<engine::SceneObject> mask;
};
