#pragma once
// Level 10: rock-paper-scissors with mother for the television, six turns. For the first three
// she copies the player's sign (draws); from the fourth on she shows the player's sign of the turn
// before. Beating her opens the drawer with the remote and lights the green lamp; the buttons stay
// live. Losing the last turn fails, even after a win.
#include <vector>

#include "engine/assets/Texture.h"
#include "game/levels/LevelKit.h"

class LV_10 : public LevelFrame {
  RR_COMPONENT_OF(LV_10, LevelFrame)

public:
  RR_FIELDS(LV_10, (engine::SpritePtr, jiandao), (engine::SpritePtr, shitou), (engine::SpritePtr, bu),
            (Img, numDisplay), (Img, aiDisplay), (Img, wjDisplay), (Obj, jdBtn), (Obj, stBtn), (Obj, bBtn),
            (Obj, ykq_dj), (Obj, sw10_xspkai), (Clip, sw_dsAnim), (Clip, sw_maAnim), (Clip, sw_redAnim),
            (Clip, sw_greenAnim), (std::vector<engine::SpritePtr>, sprList))

  static constexpr int kTurns = 6;
  // Turns left while mother still copies the player.
  static constexpr int kCopyUntil = 3;
  // Seconds from a tap to the next turn (or to the win).
  static constexpr float kTurnPause = 1;

  void Open() override;
  void Close() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  // One turn: the sign of the tapped button against mother's.
  void CompareSign(engine::SceneObject* go);
  void ClearSprite();
  void WinGame();
  // The sign a button stands for.
  engine::SpritePtr GetSprite(const engine::SceneObject* go) const;
  // Whether the player's sign `wj` beats mother's sign `ai` (a draw does not).
  bool CompareSprite(const engine::SpritePtr& ai, const engine::SpritePtr& wj) const;

  int CurNum() const { return curNum; }
  const engine::SpritePtr& LastSpr() const { return lastSpr; }

private:
  // sprList[index], or none when the list has no such entry.
  engine::SpritePtr Spr(int index) const;
  static void Display(const Img& image, const engine::SpritePtr& sprite);

  int curNum = kTurns;
  engine::SpritePtr lastSpr;
};
