#pragma once
// The HUD's one-line riddle: what the level on show asks, in the player's language (the
// localisation row "riddle<N>"), on a strip over the goods bar so that it hides nothing of the
// scene. It comes up when a level opens and when the level badge is tapped, stays a few seconds
// and fades out by itself. It takes no taps, so goods under it drag as ever and a player who
// already knows the level plays straight through it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

class LevelRiddle : public engine::Component {
  RR_COMPONENT(LevelRiddle)

public:
  engine::Ref<engine::Text> label;
  engine::Ref<engine::CanvasGroup> group;
  float showSeconds = 4.0f;  // fully shown, real time
  float fadeSeconds = 0.5f;

  // Shows level `level`'s riddle from the start of its time; hidden when the level has none.
  void Show(int level);
  void Hide();
  bool showing() const { return m_left > 0; }

  void Update() override;

private:
  float m_left = 0;  // seconds until hidden
};
