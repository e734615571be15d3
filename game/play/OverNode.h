#pragma once
// The result popup that closes every level. On a pass it opens the next level in the unlock
// record and marks the level passed (both save files are written). The badge's entry animation
// (the size channel of `anim`) ends in the buttons: retry, home and, after a pass, next.
//
// Under the picture a caption says what happened, in the player's language: the localisation
// row "over<N>_<cause>" (N the level, cause what the level script says ended it, see
// LevelFrame::PassLevel), else "over<N>_pass" / "over<N>_fail", else the generic "over_pass" /
// "over_fail". The picture the level names is shared between levels (one level's fire under
// another level's "Mum caught you" tells the wrong story), so where the level's sheet draws its own
// picture for what ended it, "Over/over<N>_<cause>", that picture is shown instead.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/shell/Node.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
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
  engine::Ref<engine::Text> caption;  // what happened, under the picture

  void Open() override;
  // Records the outcome and starts the presentation; `isCollect` has no effect.
  void SetLevel(bool pass, const std::string& overName, bool isCollect);
  // What ended the level, for the caption; call before SetLevel.
  void SetCause(const std::string& cause) { m_cause = cause; }
  // The caption row for a result: the first of the keys above that `has` knows ("" for none).
  static std::string CaptionKey(int level, bool pass, const std::string& cause,
                                const std::function<bool(const std::string&)>& has);
  // The picture for a result: the level's own "over<N>_<cause>" where `has` knows it, else the
  // picture the level named.
  static std::string PictureName(int level, const std::string& named, const std::string& cause,
                                 const std::function<bool(const std::string&)>& has);
  // The row the caption shows ("" before SetLevel, or when not even the generic row exists).
  const std::string& captionKey() const { return m_captionKey; }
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
  std::string m_cause;
  std::string m_captionKey;
};
