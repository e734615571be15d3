/*
 * Used goods play their clips, and the two knocking clips end in DownHeZi, which slides a box
 * down.
 */
#include "game/levels/LV_6.h"

RR_REGISTER(LV_6)

void LV_6::Open() {
  LevelFrame::Open();
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_xgAnim, sw_sheAnim, sw_angeAnim});
  AtEnd(sw_zqAnim, [this] { DownHeZi(sw_lw); });
  AtEnd(sw_qiuAnim, [this] { DownHeZi(sw_lws); });
  CollectOnTap({xg_dj, pg_dj, hlb_dj, qiu_dj, zq_dj, ykq_dj});
  OnTap(sw_hua, [this] { Play(sw_angeAnim); });
}

void LV_6::DownHeZi(const Obj& go) {
  engine::SceneObject* box = go.get();
  // Leaves before the lock: with no box there is no slide whose end would unlock input.
  if (!box) return;
  SetInput(false);
  const engine::Vector3 p = box->transform()->localPosition();
  // x is kept: a box at x 40 lands at (40, -150, 0).
  Slide(go, {p.x, kFloorY, 0}, [] { SetInput(true); });
}

void LV_6::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (Is(goodsName, xg_dj)) Play(sw_xgAnim);
  else if (Is(goodsName, qiu_dj)) Play(sw_qiuAnim);
  else if (Is(goodsName, zq_dj)) Play(sw_zqAnim);
  else if (IsRemote(goodsName)) Play(sw_dsAnim);
}
