#pragma once
// Taps as the level scripts wire them: the object's pointer adapter, no click sound, the handler
// replacing any earlier one. A bound object missing from a broken scene is skipped (the template
// reader has already logged it), so that the rest of the level still works.
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/framework/CallBack.h"
#include "game/play/LevelFrame.h"
#include "game/play/MenuFrame.h"
#include "game/ui/UIEventListener.h"

namespace levels {

inline void OnTap(engine::SceneObject* go, const CallBack<>& handler) {
  if (UIEventListener* listener = UIEventListener::Get(go, AudioSoundType::None)) listener->onClick = handler;
}

// A tap on `go` collects it: hidden at once, shown on the goods-received panel, into the goods bar
// on confirmation, with `level`'s UseGoods as its use.
inline void CollectOnTap(LevelFrame* level, engine::SceneObject* go) {
  if (!go || !level) return;
  OnTap(go, [lv = engine::Ref<LevelFrame>(level), obj = engine::Ref<engine::SceneObject>(go)] {
    if (MenuFrame* hud = MenuFrame::Instance(); hud && lv && obj) hud->AddGoods(obj.get(), lv->UseGoodsCall());
  });
}

}  // namespace levels
