/*
 * Each meal puts the food's picture into the eating clip and plays it; when that clip ends,
 * MealCheck picks what follows from the meal count and the elixir flag, both set in UseGoods.
 */
#include "game/levels/LV_5.h"

RR_REGISTER(LV_5)

void LV_5::Open() {
  LevelFrame::Open();
  CollectOnTap({d_xg, d_pg, d_hlb, d_ykq, d_xd});
  OnTap(sw_shi, [this] { Play(sw_shiAnim); });
  OnToggle(dyx_dj, [this] {
    if (dyx_dj) CollectByName(dyx_dj->gameObject()->name());
  });
  FailAtEnd({sw_shiAnim, sw_ecAnim}, "sw5_sb");
  PassAtEnd(sw_dsAnim);
  FailOnToggle({sw_ma});
  AtEnd(sw_zhuAnim, [this] { MealCheck(); });
}

void LV_5::Feed(const Obj& food) {
  engine::Image* bite = shiwu.get();
  if (!bite || !food) return;
  // A food without an Image leaves the previous picture in place.
  if (auto* picture = food->GetComponent<engine::Image>()) bite->sprite = picture->sprite;
  bite->SetNativeSize();
}

void LV_5::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (Is(goodsName, d_xg) || Is(goodsName, d_pg) || Is(goodsName, d_hlb)) {
    Feed(Is(goodsName, d_xg) ? d_xg : Is(goodsName, d_pg) ? d_pg : d_hlb);
    Play(sw_zhuAnim);
    ++eatNum;
  } else if (Is(goodsName, d_xd)) {
    isEatXd = true;
    Feed(d_xd);
    // The elixir as the first meal: from now on every meal ends in Zhu Bajie, never in the check.
    if (eatNum == 0 && sw_zbjAnim) AtEnd(sw_zhuAnim, [this] { Play(sw_zbjAnim); });
    Play(sw_zhuAnim);
    ++eatNum;
  } else if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  } else if (Is(goodsName, dyx_dj)) {
    Show(sw_pm);
    Show(sw_dyx);
  }
}

void LV_5::MealCheck() {
  // Counts 1 and 2 bring the idle pig back and hide the clip; at 3 the test 3 < 3 fails and
  // isEatXd picks the ending.
  if (eatNum < kFullAfter) {
    Show(sw_zhu);
    Hide(sw_zhuAnim);
  } else if (isEatXd) {
    Show(sw_shi);
  } else {
    Play(sw_ecAnim);
  }
}
