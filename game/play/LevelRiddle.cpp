#include "game/play/LevelRiddle.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/play/LTLocalization.h"
#include "game/shell/NodeManager.h"

RR_REGISTER(LevelRiddle)

void LevelRiddle::Bind(engine::ClassBinder<LevelRiddle>& b) {
  b.field("label", &LevelRiddle::label)
      .field("group", &LevelRiddle::group)
      .field("showSeconds", &LevelRiddle::showSeconds)
      .field("fadeSeconds", &LevelRiddle::fadeSeconds);
}

namespace {
// Room left and right of the words inside the strip, canvas units.
constexpr float kPadding = 28;
// Never wider than the goods bar it lies over, clear of the pan tabs beside it: a longer riddle
// wraps instead.
constexpr float kWidest = 1000;
}  // namespace

void LevelRiddle::Show(int level) {
  const std::string key = "riddle" + std::to_string(level);
  engine::Text* text = label.get();
  if (!text || !LTLocalization::HasText(key)) {
    Hide();
    return;
  }
  text->text = LTLocalization::GetText(key);
  // The strip hugs its words, so a short riddle covers as little of the scene as it can.
  engine::RectTransform* rt = gameObject()->rectTransform();
  rt->sizeDelta.x = std::min(text->preferredWidth() + 2 * kPadding, kWidest);
  m_left = showSeconds + fadeSeconds;
  if (engine::CanvasGroup* g = group.get()) g->alpha = 1;
  gameObject()->SetActive(true);
}

void LevelRiddle::Hide() {
  m_left = 0;
  gameObject()->SetActive(false);
}

void LevelRiddle::Update() {
  if (m_left <= 0) return;
  // A popup over the level (the guide of the first level, the menu) hides the strip: its time
  // waits, so the player still reads it once the popup is gone.
  const std::string& popup = NodeManager::currentNodeName();
  if (Node* node = popup.empty() ? nullptr : NodeManager::GetNode(popup);
      node && node->gameObject()->activeInHierarchy())
    return;
  // Real time: a level that slows its clock down must not keep the riddle up longer.
  m_left -= engine::Time::unscaledDeltaTime();
  if (m_left <= 0) {
    Hide();
    return;
  }
  if (engine::CanvasGroup* g = group.get()) g->alpha = std::min(1.f, m_left / std::max(fadeSeconds, 1e-3f));
}
