#include "game/levels/LV_1.h"

RR_REGISTER(LV_1)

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
  PassAtEnd(sw_dsAnim);
  OnTap(lzBtn, [this] {
    CarryGarment(lzList, lzImg, yf_lzAnim, xyjList);
    // The basket just emptied: the remote at its bottom can be picked up.
    if (m_curYiFu && !FirstShown(lzList)) CollectOnTap({d_ykq});
  });
  OnTap(xyjBtn, [this] {
    CarryGarment(xyjList, xyjImg, yf_xyAnim, lzList);
    // A garment back in the basket covers the remote again until the basket is emptied anew.
    if (m_curYiFu) StopTaps(d_ykq);
  });
  ShowGuideOnFirstPlay();
}

void LV_1::CarryGarment(const Imgs& from, const Img& carried, const Clip& clip, const Imgs& to) {
  m_curYiFu = FirstShown(from);
  engine::Image* garment = m_curYiFu.get();
  if (!garment) return;
  if (engine::Image* moving = carried.get()) moving->sprite = garment->sprite;
  garment->gameObject()->SetActive(false);
  AtEnd(clip, [this, &to] {
    if (engine::Image* there = SameNamed(to, m_curYiFu.get())) {
      there->gameObject()->SetActive(true);
      m_curYiFu = nullptr;
    }
  });
  Play(clip);
}

void LV_1::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (IsRemote(goodsName)) Play(sw_dsAnim);
}
