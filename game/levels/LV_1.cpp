#include "game/levels/LV_1.h"

#include "engine/platform/PlayerPrefs.h"
#include "game/levels/LevelTaps.h"
#include "game/shell/GuideNode.h"
#include "game/shell/NodeManager.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(LV_1)

void LV_1::Bind(engine::ClassBinder<LV_1>& b) {
  b.base<LevelFrame>()
      .field("d_ykq", &LV_1::d_ykq)
      .field("xyjBtn", &LV_1::xyjBtn)
      .field("lzBtn", &LV_1::lzBtn)
      .field("yf_xyAnim", &LV_1::yf_xyAnim)
      .field("yf_lzAnim", &LV_1::yf_lzAnim)
      .field("sw_dsAnim", &LV_1::sw_dsAnim)
      .field("xyjImg", &LV_1::xyjImg)
      .field("lzImg", &LV_1::lzImg)
      .field("xyjList", &LV_1::xyjList)
      .field("lzList", &LV_1::lzList);
}

namespace {

// The first garment of the list that is on show.
engine::Image* FirstShown(const std::vector<engine::Ref<engine::Image>>& list) {
  for (const auto& img : list)
    if (img && img->gameObject()->activeSelf()) return img.get();
  return nullptr;
}

// The garment's image in the other container: the one with the same object name.
engine::Image* SameNamed(const std::vector<engine::Ref<engine::Image>>& list, const engine::Image* garment) {
  if (!garment) return nullptr;
  for (const auto& img : list)
    if (img && img->gameObject()->name() == garment->gameObject()->name()) return img.get();
  return nullptr;
}

}  // namespace

void LV_1::Open() {
  LevelFrame::Open();
  if (sw_dsAnim) sw_dsAnim->onEndPlayEvent = CallBack<>::From<&LV_1::Pass>(this);
  levels::OnTap(lzBtn.get(), CallBack<>::From<&LV_1::LzBtnOnClick>(this));
  levels::OnTap(xyjBtn.get(), CallBack<>::From<&LV_1::XyBtnOnClick>(this));
  if (!engine::PlayerPrefs::HasKey("lv1")) {
    engine::PlayerPrefs::SetInt("lv1", 1);
    // Written at once: the guide is shown on the very first opening only, even if the game does
    // not get to shut down cleanly afterwards.
    engine::PlayerPrefs::Save();
    NodeManager::OpenNode<GuideNode>(false, true);
  }
}

void LV_1::LzBtnOnClick() {
  m_curYiFu = FirstShown(lzList);
  engine::Image* garment = m_curYiFu.get();
  if (!garment) return;
  if (lzImg) lzImg->sprite = garment->sprite;
  garment->gameObject()->SetActive(false);
  if (!FirstShown(lzList) && d_ykq)
    levels::CollectOnTap(this, d_ykq.get());
  if (yf_lzAnim) {
    yf_lzAnim->onEndPlayEvent = CallBack<>::From<&LV_1::LzAnimEnd>(this);
    yf_lzAnim->Play();
  }
}

void LV_1::LzAnimEnd() {
  if (engine::Image* there = SameNamed(xyjList, m_curYiFu.get())) {
    there->gameObject()->SetActive(true);
    m_curYiFu = nullptr;
  }
}

void LV_1::XyBtnOnClick() {
  m_curYiFu = FirstShown(xyjList);
  engine::Image* garment = m_curYiFu.get();
  if (!garment) return;
  if (xyjImg) xyjImg->sprite = garment->sprite;
  garment->gameObject()->SetActive(false);
  // The remote cannot be picked up again until the basket is emptied anew. Only an adapter the
  // arming added is touched: giving the remote an inert one would swallow taps meant for the
  // basket.
  if (d_ykq)
    if (auto* listener = d_ykq->GetComponent<UIEventListener>()) listener->onClick = nullptr;
  if (yf_xyAnim) {
    yf_xyAnim->onEndPlayEvent = CallBack<>::From<&LV_1::XyAnimEnd>(this);
    yf_xyAnim->Play();
  }
}

void LV_1::XyAnimEnd() {
  if (engine::Image* there = SameNamed(lzList, m_curYiFu.get())) {
    there->gameObject()->SetActive(true);
    m_curYiFu = nullptr;
  }
}

void LV_1::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (d_ykq && goodsName == d_ykq->name() && sw_dsAnim) sw_dsAnim->Play();
}

void LV_1::Pass() { OverFrame(true, "sw_cg", 1, false); }
