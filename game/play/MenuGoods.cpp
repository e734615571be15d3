/*
 * Tracks whether a goods picture is over one of its use zones. Init takes the goods row and
 * collects its zone names, and the trigger callbacks compare them with the name of the object that
 * the picture overlaps. The result stays in isTrigger and triggerGo, which the slot reads when the
 * drag ends.
 */
#include "game/play/MenuGoods.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"

RR_REGISTER(MenuGoods)

void MenuGoods::Bind(engine::ClassBinder<MenuGoods>& b) { b.field("initScale", &MenuGoods::initScale); }

void MenuGoods::Init(const std::shared_ptr<GoodsData>& goodsData) {
  m_data = goodsData;
  gameObject()->SetActive(true);
  anim = gameObject()->GetComponent<engine::Animator>();
  // Appends to the targets instead of replacing them: without a Clear in between, the zones of the
  // earlier goods would still match.
  if (goodsData) triggers.insert(triggers.end(), goodsData->UseTarget.begin(), goodsData->UseTarget.end());
}

void MenuGoods::Clear() {
  m_data.reset();
  triggerGo.reset();
  isTrigger = false;
  triggers.clear();
  transform()->setLocalScale(initScale);
}

void MenuGoods::RemoveTarget(const std::string& tarName) {
  if (auto it = std::find(triggers.begin(), triggers.end(), tarName); it != triggers.end()) triggers.erase(it);
}

void MenuGoods::Highlight(bool on) {
  if (engine::Animator* a = anim.get()) a->SetBool("trigger", on);
  // Computed from initScale, not from the current scale, so repeated calls don't build up: 1
  // becomes 1.2 and then 1 again.
  transform()->setLocalScale(on ? initScale * 1.2f : initScale);
}

void MenuGoods::OnTriggerEnter2D(engine::Collider2D* other) {
  if (isTrigger || !other || !m_data || !m_data->IsUse) return;
  engine::SceneObject* zone = other->gameObject();
  if (std::find(triggers.begin(), triggers.end(), zone->name()) == triggers.end()) return;
  isTrigger = true;
  triggerGo = zone;
  Highlight(true);
}

// A zone entered while another overlap still held the flag, or a goods switched to IsUse while
// over its zone, is picked up on the next step.
void MenuGoods::OnTriggerStay2D(engine::Collider2D* other) { OnTriggerEnter2D(other); }

void MenuGoods::OnTriggerExit2D(engine::Collider2D*) {
  isTrigger = false;
  triggerGo.reset();
  Highlight(false);
}
