/*
 * Chains fades through their end actions: sw_zhu gives way to sw_hyj, which gives way to sw_hz
 * once enough goods have been used.
 */
#include "game/levels/LV_4.h"

#include "engine/physics/Collider2D.h"
#include "engine/ui/CanvasGroup.h"

RR_REGISTER(LV_4)

void LV_4::Open() {
  LevelFrame::Open();
  PassAtEnd(sw_dsAnim);
  AtFadeEnd(sw_zhu, [this] {
    Hide(sw_zhu);
    Play(sw_hyj);
  });
  // The monkey's drop zone opens only once it has faded in.
  AtFadeEnd(sw_hyj, [this] {
    if (engine::SceneObject* hyj = ObjectOf(sw_hyj))
      if (auto* zone = hyj->GetComponent<engine::Collider2D>()) zone->setEnabled(true);
  });
  AtFadeEnd(sw_hz, [this] {
    if (engine::CanvasGroup* cg = sw_hz ? sw_hz->cg.get() : nullptr) {
      cg->blocksRaycasts = true;
      cg->interactable = true;
    }
  });
  FailOnToggle({sw_yg});
  CollectOnTap({hsq_dj, lsy_dj, nw_dj, fb_dj, ysz_dj, ykq_dj});
  OnTap(sw_zhu, [this] { Play(sw_zhu); });
}

void LV_4::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
    return;
  }
  // Goods other than the remote all count alike; which one was used is not checked.
  ++getGoodsNun;
  if (getGoodsNun < kGoodsWanted) return;
  Show(sw_hyj_xiao);
  if (CommonAnimation* hyj = sw_hyj.get()) {
    hyj->alphaDelayTime = 1;
    // The same animation now has to fade out, from 1 to 0 after a delay. Without the clear, its
    // earlier alpha values would still come first.
    hyj->alphaList.clear();
    hyj->alphaList.push_back(1);
    hyj->alphaList.push_back(0);
    AtFadeEnd(sw_hyj, [this] {
      Hide(sw_hyj);
      Play(sw_hz);
    });
    hyj->Play();
  }
}
