#pragma once
// Base of the level screens (first cut: a level frame that opens, tells its number and leads back
// to the menu; the level play code builds the rest on it).
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/framework/CallBack.h"
#include "game/shell/Frame.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class LevelFrame : public Frame {
  RR_COMPONENT(LevelFrame)

public:
  bool isMove = false;
  std::vector<float> moveList;
  CallBack<> moveAction;
  float moveTime = 0.1f;

  // Placeholder screens only: a button back to the main menu and a label showing the frame name.
  engine::Ref<engine::SceneObject> backBtn;
  engine::Ref<engine::Text> levelLabel;

  void Open() override;
  void Close() override;
  virtual void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo);

  // The number after the first "_" of the object name (Lv_12 → 12); 0 when there is none.
  int GetLevel() const;
  static int LevelFromName(const std::string& frameName);
  engine::SceneObject* Masks() const { return mask.get(); }

private:
  void BackToMenu();

  engine::Ref<engine::SceneObject> back;
  engine::Ref<engine::SceneObject> mask;
};
