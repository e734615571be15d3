#include "game/anim/ClickEffects.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/framework/CallBack.h"

// The rings are driven by the keyframe animation component. Until that component is part of the
// build the template's rings cannot be loaded, nothing would ever end an effect, and the
// controller's pool would grow by one effect per tap; so an effect then stays hidden and free.
#if __has_include("game/anim/CommonAnimation.h")
#include "game/anim/CommonAnimation.h"
#define RR_CLICK_EFFECT_RINGS 1
#else
#define RR_CLICK_EFFECT_RINGS 0
#endif

void ClickEffects::Bind(engine::ClassBinder<ClickEffects>& b) {
#if RR_CLICK_EFFECT_RINGS
  b.field("anim", &ClickEffects::anim).field("anim1", &ClickEffects::anim1);
#endif
  b.field("isPlaying", &ClickEffects::isPlaying).field("vector", &ClickEffects::vector);
  b.method("Play", &ClickEffects::Play).method("AnimEnd", &ClickEffects::AnimEnd).method("PlayEnd", &ClickEffects::PlayEnd);
}
RR_REGISTER(ClickEffects)

void ClickEffects::Awake() {
#if RR_CLICK_EFFECT_RINGS
  // An end callback set in the asset (or by a script before the effect woke) is kept.
  if (CommonAnimation* a = anim.get(); a && !a->sizeEndAction) a->sizeEndAction = MakeCallBack<&ClickEffects::AnimEnd>(this);
  if (CommonAnimation* a = anim1.get(); a && !a->sizeEndAction)
    a->sizeEndAction = MakeCallBack<&ClickEffects::PlayEnd>(this);
#endif
}

void ClickEffects::Play() {
#if RR_CLICK_EFFECT_RINGS
  // The first ring's object goes on while the effect is still off (when reused), so that both
  // rings' auto-play starts from their first keys as the effect's own object goes on.
  if (CommonAnimation* a = anim.get()) a->gameObject()->SetActive(true);
  gameObject()->SetActive(true);
  isPlaying = false;
#else
  PlayEnd();
#endif
}

void ClickEffects::AnimEnd() {
#if RR_CLICK_EFFECT_RINGS
  if (CommonAnimation* a = anim.get()) {
    a->gameObject()->SetActive(false);
    if (engine::RectTransform* rt = a->rectTransform()) rt->sizeDelta = {0, 0};
  }
#endif
}

void ClickEffects::PlayEnd() {
  isPlaying = true;
  gameObject()->SetActive(false);
#if RR_CLICK_EFFECT_RINGS
  if (CommonAnimation* a = anim1.get())
    if (engine::RectTransform* rt = a->rectTransform()) rt->sizeDelta = {0, 0};
#endif
}
