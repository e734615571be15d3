#pragma once
// The answer popup: the level's answer pictures on up to two pages that slide left and right
// (the scroll content's local x is 0 on the first page and −560 on the second).
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/shell/Node.h"

namespace engine {
class Image;
class ScrollRect;
}  // namespace engine
class HintItem;

class HintNode : public Node {
  RR_COMPONENT(HintNode)

public:
  static constexpr float kPageWidth = 560;

  engine::Ref<engine::SceneObject> grid;
  engine::Ref<engine::Image> icon_hint;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::SceneObject> leftBtn;
  engine::Ref<engine::SceneObject> rightBtn;
  std::vector<engine::Ref<HintItem>> hintItems;

  void Open() override;
  using Node::Close;
  void Close(bool isOpenLast) override;
  void Close() override { Close(false); }

  int hintCount() const { return m_hintCount; }

private:
  void MoveTo(bool isOn);
  void MoveLeft() { MoveTo(true); }
  void MoveRight() { MoveTo(false); }
  void UpdateArrows();
  engine::SceneObject* Content() const;

  int m_hintCount = 0;
};
