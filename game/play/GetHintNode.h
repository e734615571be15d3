#pragma once
// The hint-unlocking popup: the text hint once unlocked, a button to unlock it by video while it
// is not, a button to unlock the answer by video (usable once the hint is open) and one to view
// the answer once that is unlocked. While open it follows every change of the level's record.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/data/Records.h"
#include "game/shell/Node.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class GetHintNode : public Node {
  RR_COMPONENT(GetHintNode)

public:
  engine::Ref<engine::Text> text_ts;
  engine::Ref<engine::Image> icon_hint;
  engine::Ref<engine::Image> icon_xts;
  engine::Ref<engine::Image> icon_hdts;
  engine::Ref<engine::Image> icon_hdda;
  engine::Ref<engine::Image> icon_wzda;
  engine::Ref<engine::Button> btn_hdts;                   // unlock the hint by video
  engine::Ref<engine::Button> btn_hdda;                   // unlock the answer by video
  engine::Ref<engine::Button> btn_wzda;                   // view the answer
  std::vector<engine::Ref<engine::SceneObject>> btnList;  // cross-promotion, named by index

  void Init() override;
  void Open() override;
  using Node::Close;
  void Close(bool isOpenLast) override;
  void Close() override { Close(false); }
  void OnDestroy() override;

private:
  void SetBtnState(const LevelData& data);
  void ClickTishi();
  void ClickDaAn();
  void ClickHint();
  void ClickOther(engine::SceneObject* go);
};
