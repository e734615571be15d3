/*
 * Takes the parents through separate chains that meet in AllAnimEnd. For father and grandmother,
 * FreeOnTap starts the fade-in and WakeUp makes them tappable once it ends; mother's tap is set
 * directly in Open.
 */
#include "game/levels/LV_29.h"

RR_REGISTER(LV_29)

void LV_29::Open() {
  LevelFrame::Open();
  PlayMusic(AudioSoundType::BG2);
  for (const Clip& parent : {sw_baAnim, sw_maAnim, sw_naiAnim}) AtEnd(parent, [this] { AllAnimEnd(); });
  AtEnd(sw_jsAnim, [this] {
    PassLevel("sw29_cg");
    FoundSecretStep(2);
  });
  AtFadeEnd(sw_ba, [this] { WakeUp(sw_ba, sw_baAnim); });
  AtFadeEnd(sw_nai, [this] { WakeUp(sw_nai, sw_naiAnim); });
  FreeOnTap(sw_vrAnim, sw_ba);
  FreeOnTap(sw_ejAnim, sw_nai);
  CollectOnTap({d_sf, d_bqg});
  OnTap(sw_ma, [this] { Play(sw_maAnim); });
  OnTap(sw_men, [this] { ClickMen(); });
  Show(sw_meng);
  Hide(sw_menk);
  Play(sw_zjAnim);
}

void LV_29::WakeUp(const Anim& parent, const Clip& clip) {
  SetInput(true);
  OnTap(parent, [this, clip] { Play(clip); });
}

void LV_29::FreeOnTap(const Clip& distraction, const Anim& parent) {
  OnTap(distraction, [this, distraction, parent] {
    Hide(distraction);
    Play(parent);
    SetInput(false);
  });
}

void LV_29::ClickMen() {
  if (Shown(d_bqg)) return;
  Show(sw_menk, !Shown(sw_menk));
  Show(sw_meng, !Shown(sw_meng));
  StopTaps(sw_men);
}

void LV_29::AllAnimEnd() {
  // Checked at the end of each parent's clip, so their order is free. A finished clip has to stay
  // shown, or a later check would miss it.
  if (Shown(sw_baAnim) && Shown(sw_maAnim) && Shown(sw_naiAnim)) Play(sw_jsAnim);
}
