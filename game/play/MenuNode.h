#pragma once
// The in-level menu popup: home, retry, guide, rate, the effects volume, the hint button (a
// rewarded video, like the HUD's) and cross-promotion buttons.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/shell/Node.h"

namespace engine {
class Button;
class Image;
class Slider;
}  // namespace engine

class MenuNode : public Node {
  RR_COMPONENT(MenuNode)

public:
  engine::Ref<engine::Button> resetBtn;
  engine::Ref<engine::Button> homeBtn;
  engine::Ref<engine::Button> guideBtn;
  engine::Ref<engine::Button> dianzanBtn;
  engine::Ref<engine::Image> tishiBtn;
  engine::Ref<engine::Slider> slider;
  std::vector<engine::Ref<engine::SceneObject>> btnList;

  void Init() override;
  void Open() override;
  using Node::Close;
  void Close(bool isOpenLast) override;
  void Close() override { Close(false); }

private:
  void SetAudioValue(float value);
  void ClickHome();
  void ClickReset();
  void ClickGuide();
  void ClickDianZan();
  void ClickHint();
  void ClickOther(engine::SceneObject* go);
};
