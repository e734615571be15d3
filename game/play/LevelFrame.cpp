#include "game/play/LevelFrame.h"

#include <charconv>

#include "engine/ui/Text.h"
#include "game/framework/SetTimeout.h"
#include "game/menu/MainFrame.h"
#include "game/shell/FrameManager.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(LevelFrame)

void LevelFrame::Bind(engine::ClassBinder<LevelFrame>& b) {
  b.base<Frame>()
      .field("isMove", &LevelFrame::isMove)
      .field("moveTime", &LevelFrame::moveTime)
      .field("backBtn", &LevelFrame::backBtn)
      .field("levelLabel", &LevelFrame::levelLabel);
}

int LevelFrame::LevelFromName(const std::string& frameName) {
  const size_t us = frameName.find('_');
  if (us == std::string::npos) return 0;
  int level = 0;
  const char* first = frameName.data() + us + 1;
  const char* last = frameName.data() + frameName.size();
  auto [end, ec] = std::from_chars(first, last, level);
  return ec == std::errc() && end == last ? level : 0;
}

int LevelFrame::GetLevel() const { return LevelFromName(gameObject()->name()); }

void LevelFrame::Open() {
  Frame::Open();
  back = gameObject()->Find("Back");
  mask = gameObject()->Find("Mask");
  if (engine::SceneObject* m = mask.get()) m->SetActive(false);
  if (engine::Text* label = levelLabel.get()) label->text = gameObject()->name();
  if (engine::SceneObject* btn = backBtn.get())
    UIEventListener::Get(btn, AudioSoundType::None)->onClick = CallBack<>::From<&LevelFrame::BackToMenu>(this);
}

void LevelFrame::Close() {
  Frame::Close();
  moveList.clear();
  // A delayed call left by this level (its result popup, say) must not fire in the next screen.
  SetTimeout::RemoveAll();
}

void LevelFrame::UseGoods(const std::string&, engine::SceneObject*) {}

void LevelFrame::BackToMenu() {
  if (FrameManager* fm = FrameManager::Instance()) fm->OpenFrame<::MainFrame>(false);
}
