#include "game/anim/ClickEffects.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/anim/CommonAnimation.h"
#include "game/framework/CallBack.h"

void ClickEffects::Bind(engine::ClassBinder<ClickEffects>& b) {
  b.field("anim", &ClickEffects::anim).field("anim1", &ClickEffects::anim1);
  b.field("isPlaying", &ClickEffects::isPlaying).field("vector", &ClickEffects::vector);
  b.method("Play", &ClickEffects::Play)
      .method("AnimEnd", &ClickEffects::AnimEnd)
      .method("PlayEnd", &ClickEffects::PlayEnd);
}
RR_REGISTER(ClickEffects)

void ClickEffects::Awake() {
  // An end callback set in the asset (or by a script before the effect woke) is kept.
  if (CommonAnimation* a = anim.get(); a && !a->sizeEndAction)
    a->sizeEndAction = MakeCallBack<&ClickEffects::AnimEnd>(this);
  if (CommonAnimation* a = anim1.get(); a && !a->sizeEndAction)
    a->sizeEndAction = MakeCallBack<&ClickEffects::PlayEnd>(this);
}

void ClickEffects::Play() {
  // The first ring's object goes on while the effect is still off (when reused), so that both
  // rings' auto-play starts from their first keys as the effect's own object goes on.
  if (CommonAnimation* a = anim.get()) a->gameObject()->SetActive(true);
  gameObject()->SetActive(true);
  isPlaying = false;
}

void ClickEffects::AnimEnd() {
  if (CommonAnimation* a = anim.get()) {
    a->gameObject()->SetActive(false);
    if (engine::RectTransform* rt = a->rectTransform()) rt->sizeDelta = {0, 0};
  }
}

void ClickEffects::PlayEnd() {
  isPlaying = true;
  gameObject()->SetActive(false);
  if (CommonAnimation* a = anim1.get())
    if (engine::RectTransform* rt = a->rectTransform()) rt->sizeDelta = {0, 0};
}
