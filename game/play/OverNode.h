#pragma once
// The result popup that closes every level. On a pass it opens the next level in the unlock
// record and marks the level passed (both save files are written). The badge's entry animation
// (the size channel of `anim`) ends in the buttons: retry, home and, after a pass, next.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/shell/Node.h"

namespace engine {
class Image;
}
class CommonAnimation;

class OverNode : public Node {
  RR_COMPONENT(OverNode)

public:
  engine::Ref<engine::Image> icon;  // the level's result picture
  engine::Ref<engine::SceneObject> resetBtn;
  engine::Ref<engine::SceneObject> homeBtn;
  engine::Ref<engine::SceneObject> nextBtn;
  engine::Ref<CommonAnimation> anim;  // entry animation; its object's image is the badge
  engine::Ref<engine::SceneObject> adsBox;

  void Open() override;
  // Records the outcome and starts the presentation; `isCollect` has no effect.
  void SetLevel(bool pass, const std::string& overName, bool isCollect);
  using Node::Close;
  void Close(bool isOpenLast) override;
  void Close() override { Close(false); }
  void OnDestroy() override;
  // The boxed ad follows its slot to where the new screen puts it.
  void OnScreenChanged() override;

  bool isPass() const { return m_isPass; }

private:
  void ShowBtn(bool bo);
  void EntryEnd();
  void ClickReset();
  void ClickHome();
  void NextLevel();

  bool m_isPass = false;
};
