#pragma once
// The draggable goods picture inside a goods-bar slot. Its 2D trigger shape is tested against the
// scene's zones by the engine's physics: over a zone that the goods lists (and while the goods'
// IsUse holds) it highlights (animator bool "trigger", scale × 1.2) and remembers the zone.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "game/data/Records.h"

namespace engine {
class Animator;
}

class MenuGoods : public engine::Component, public engine::ITriggerHandler2D {
  RR_COMPONENT(MenuGoods)

public:
  engine::Vector3 initScale{1, 1, 1};
  bool isTrigger = false;
  engine::Ref<engine::SceneObject> triggerGo;

  // Shows the goods `goodsData` and adds its use zones to the targets.
  void Init(const std::shared_ptr<GoodsData>& goodsData);
  // No goods, no zone, no targets, normal scale.
  void Clear();
  // The zone stops being a target (its first occurrence).
  void RemoveTarget(const std::string& tarName);

  const std::vector<std::string>& targets() const { return triggers; }
  const GoodsData* data() const { return m_data.get(); }

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

private:
  void Highlight(bool on);

  engine::Ref<engine::Animator> anim;
  std::shared_ptr<GoodsData> m_data;
  std::vector<std::string> triggers;
};
