#pragma once
// Level 20: darts at a turning board. Two yellow darts in the board and one in the sheep target
// (zone "sw20_xyy") light three stars, which bring out the pink dart; the pink dart in the board
// opens the door with the remote behind it. A blue dart in the board calls father, a grey one
// breaks the vase: both fail. The poster (zone "sw20_hp") takes any dart and changes nothing.
// A thrown dart hits only when the board has finished its current turn; the board turns on a
// second after the hit.
#include "game/levels/LevelKit.h"

class LV_20 : public LevelFrame {
  RR_COMPONENT_OF(LV_20, LevelFrame)

public:
  RR_FIELDS(LV_20, (Img, sw_hpfb), (Img, sw_tzfb), (Obj, d_hb), (Obj, d_lb), (Obj, d_fb), (Obj, d_huib), (Obj, d_ykq),
            (Obj, huangfeibiao), (Obj, huangfeibiao1), (Obj, lanfeibiao), (Obj, huifeibiao), (Obj, fenfeibiao),
            (engine::SpritePtr, sp_hb), (engine::SpritePtr, sp_lb), (engine::SpritePtr, sp_fb),
            (engine::SpritePtr, sp_huib), (Anim, sw_xzAnim), (Anim, sw_men), (Clip, sw_dsAnim), (Clip, sw_hpAnim),
            (Clip, sw_xyyAnim), (Clip, sw_sgAnim), (Clip, sw_zpAnim), (Clip, sw_tzAnim), (Clip, sw_baAnim),
            (Clip, sw_gwAnim), (Clip, sw_maAnim), (Obj, sw_xx0), (Obj, sw_xx1), (Obj, sw_xx2))

  static constexpr const char* kPosterZone = "sw20_hp";
  static constexpr const char* kSheepZone = "sw20_xyy";
  static constexpr const char* kBoardZone = "sw20_zp";
  static constexpr float kTurnAgainAfter = 1;
  static constexpr float kStarAfterPan = 0.5f;
  static constexpr float kStarLock = 1;

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  int CurxxNum() const { return curxxNum; }
  bool BoardTurning() const { return m_turning; }

private:
  void StarNum();
  // A dart has reached the board: it hits once the board ends its turn, then `callBack` runs.
  void TouZhiAnimEnd(const CallBack<>& callBack);
  void Hit(const CallBack<>& callBack);
  void TurnAgain();
  void Throw(const engine::SpritePtr& dart, const CallBack<>& result);
  void OnPoster(const engine::SpritePtr& dart);

  void YellowResult();
  void PinkResult();
  void BlueResult();
  void GreyResult();

  int curxxNum = 0;
  // The board is on its looping turn (not stopped for a hit, not waiting to turn on).
  bool m_turning = true;
};
