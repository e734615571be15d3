#pragma once
// Base of the level screens LV_1 … LV_30. A level's scene holds a background "Back" (possibly
// wider than the screen, then panned between fixed stops) and a full-screen blocker "Mask". The
// base brings in the shared HUD, pans the background, receives dropped goods through UseGoods and
// ends the level with OverFrame.
//
// A level script overrides Open (calling LevelFrame::Open first) and UseGoods, and grants goods
// with MenuFrame::Instance()->AddGoods(obj, UseGoodsCall()).
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/framework/CallBack.h"
#include "game/play/GoodsCallBack.h"
#include "game/shell/Frame.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class LevelFrame : public Frame {
  RR_COMPONENT(LevelFrame)

public:
  bool isMove = false;          // the background can be panned
  std::vector<float> moveList;  // pan stops: Back's local x, leftmost view first
  CallBack<> moveAction;        // run when an animated pan ends
  float moveTime = 0.1f;        // duration of an animated pan, seconds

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
  // A goods named `goodsName` was dropped on the zone `zoneGo`. Nothing in the base.
  virtual void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo);
  // This level's UseGoods as the goods bar's use callback (calls the level's override).
  GoodsCallBack UseGoodsCall() { return GoodsCallBack::From<&LevelFrame::UseGoods>(this); }

  // Ends the level: mask shown, input off, the pass or fail sound, and after `time` seconds of
  // real time the result popup with `overName` (a picture under "Over/"). `isCollect` is passed on
  // and ignored there.
  void OverFrame(bool pass, const std::string& overName, float time, bool isCollect);

  // One stop left or right, animated over moveTime (then moveAction) / at once.
  void MoveBack(bool isLeft);
  void MoveBack2(bool isLeft);
  // Back to the first stop, arrows set.
  void BackInit();

  // The number after the first "_" of the object name (Lv_12 → 12); 0 when there is none.
  int GetLevel() const;
  static int LevelFromName(const std::string& frameName);
  engine::SceneObject* Masks() const { return mask.get(); }
  engine::SceneObject* Back() const { return back.get(); }

  // The pan stops for a background `width` canvas units wide; isMove is whether it pans.
  static std::vector<float> PanStops(float width, bool& isMove);

private:
  int GetCurIndex(bool isLeft) const;
  void ShowHideMoveBtn(int curIndex);
  void BackToMenu();

  engine::Ref<engine::SceneObject> back;
  engine::Ref<engine::SceneObject> mask;
};
