#include "game/levels/LV_5.h"

#include "game/levels/LevelTaps.h"
#include "game/play/MenuFrame.h"

RR_REGISTER(LV_5)

void LV_5::Bind(engine::ClassBinder<LV_5>& b) {
  b.base<LevelFrame>()
      .field("shiwu", &LV_5::shiwu)
      .field("d_xg", &LV_5::d_xg)
      .field("d_pg", &LV_5::d_pg)
      .field("d_hlb", &LV_5::d_hlb)
      .field("d_ykq", &LV_5::d_ykq)
      .field("d_xd", &LV_5::d_xd)
      .field("sw_zhu", &LV_5::sw_zhu)
      .field("sw_shi", &LV_5::sw_shi)
      .field("sw_pm", &LV_5::sw_pm)
      .field("sw_dyx", &LV_5::sw_dyx)
      .field("sw_ma", &LV_5::sw_ma)
      .field("dyx_dj", &LV_5::dyx_dj)
      .field("sw_zhuAnim", &LV_5::sw_zhuAnim)
      .field("sw_zbjAnim", &LV_5::sw_zbjAnim)
      .field("sw_shiAnim", &LV_5::sw_shiAnim)
      .field("sw_ecAnim", &LV_5::sw_ecAnim)
      .field("sw_dsAnim", &LV_5::sw_dsAnim);
}

namespace {
bool Named(const engine::Ref<engine::SceneObject>& go, const std::string& name) { return go && go->name() == name; }
}  // namespace

void LV_5::Open() {
  LevelFrame::Open();
  for (engine::SceneObject* go : {d_xg.get(), d_pg.get(), d_hlb.get(), d_ykq.get(), d_xd.get()})
    levels::CollectOnTap(this, go);
  levels::OnTap(sw_shi.get(), CallBack<>::From<&LV_5::PlayShi>(this));
  if (dyx_dj) dyx_dj->onValueChange = CallBack<bool>::From<&LV_5::CordTaken>(this);
  if (sw_shiAnim) sw_shiAnim->onEndPlayEvent = CallBack<>::From<&LV_5::Sick>(this);
  if (sw_ecAnim) sw_ecAnim->onEndPlayEvent = CallBack<>::From<&LV_5::Sick>(this);
  if (sw_dsAnim) sw_dsAnim->onEndPlayEvent = CallBack<>::From<&LV_5::Pass>(this);
  if (sw_ma) sw_ma->onValueChange = CallBack<bool>::From<&LV_5::MotherDisturbed>(this);
  if (sw_zhuAnim) sw_zhuAnim->onEndPlayEvent = CallBack<>::From<&LV_5::MealCheck>(this);
}

void LV_5::PlayShi() {
  if (sw_shiAnim) sw_shiAnim->Play();
}

void LV_5::CordTaken(bool) {
  if (MenuFrame* hud = MenuFrame::Instance(); hud && dyx_dj)
    hud->AddGoods(dyx_dj->gameObject()->name(), UseGoodsCall());
}

void LV_5::MotherDisturbed(bool) { OverFrame(false, "sw_sb", 1, false); }

void LV_5::Sick() { OverFrame(false, "sw5_sb", 1, false); }

void LV_5::Pass() { OverFrame(true, "sw_cg", 1, false); }

void LV_5::Feed(engine::SceneObject* food) {
  engine::Image* bite = shiwu.get();
  if (!bite || !food) return;
  if (auto* picture = food->GetComponent<engine::Image>()) bite->sprite = picture->sprite;
  bite->SetNativeSize();
}

void LV_5::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (Named(d_xg, goodsName) || Named(d_pg, goodsName) || Named(d_hlb, goodsName)) {
    engine::SceneObject* food = Named(d_xg, goodsName) ? d_xg.get() : Named(d_pg, goodsName) ? d_pg.get() : d_hlb.get();
    Feed(food);
    if (sw_zhuAnim) sw_zhuAnim->Play();
    ++eatNum;
  } else if (Named(d_xd, goodsName)) {
    isEatXd = true;
    Feed(d_xd.get());
    // The elixir as the first meal: from now on every meal ends in Zhu Bajie, never in the check.
    if (eatNum == 0 && sw_zhuAnim && sw_zbjAnim)
      sw_zhuAnim->onEndPlayEvent = CallBack<>::From<&MyAnimEvent::Play>(sw_zbjAnim.get());
    if (sw_zhuAnim) sw_zhuAnim->Play();
    ++eatNum;
  } else if (Named(d_ykq, goodsName)) {
    if (sw_dsAnim) sw_dsAnim->Play();
  } else if (dyx_dj && goodsName == dyx_dj->gameObject()->name()) {
    if (sw_pm) sw_pm->SetActive(true);
    if (sw_dyx) sw_dyx->SetActive(true);
  }
}

void LV_5::MealCheck() {
  if (eatNum < kFullAfter) {
    if (sw_zhu) sw_zhu->SetActive(true);
    if (sw_zhuAnim) sw_zhuAnim->Hide();
  } else if (isEatXd) {
    if (sw_shi) sw_shi->SetActive(true);
  } else if (sw_ecAnim) {
    sw_ecAnim->Play();
  }
}
