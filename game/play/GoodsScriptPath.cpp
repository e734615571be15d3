// Automation: "goods:NAME" names the goods-bar slot that holds the goods NAME, so that a script can
// use a goods as a player would ("drag goods:d_ykq sw_pm").
#include "engine/automation/ScriptRunner.h"
#include "engine/core/SceneObject.h"
#include "game/play/MenuFrame.h"
#include "game/play/MenuGoodsItem.h"

namespace {

engine::SceneObject* ResolveGoods(const std::string& name, std::string& whyNot) {
  MenuFrame* hud = MenuFrame::Instance();
  if (!hud) {
    whyNot = "no HUD (not in a level)";
    return nullptr;
  }
  // A used-up slot keeps its goods while hidden; a goods handed back later sits in another slot,
  // and that live one is what a player would drag.
  for (const auto& ref : hud->goodsItems())
    if (MenuGoodsItem* slot = ref.get();
        slot && slot->goodsData() && slot->goodsData()->IconID == name && slot->gameObject()->activeInHierarchy())
      return slot->gameObject();
  if (MenuGoodsItem* slot = hud->FindGoods(name)) return slot->gameObject();
  whyNot = "the goods bar holds no " + name;
  return nullptr;
}

const bool kRegistered [[maybe_unused]] = [] {
  engine::ScriptRunner::RegisterPathResolver("goods", &ResolveGoods);
  return true;
}();

}  // namespace
