/*
 * Recomputes the whole row each frame from LateUpdate, so showing or hiding a child closes or
 * opens its gap without any notification.
 */
#include "game/play/GoodsBarLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

RR_REGISTER(GoodsBarLayout)

void GoodsBarLayout::Bind(engine::ClassBinder<GoodsBarLayout>& b) {
  b.field("step", &GoodsBarLayout::step).field("paddingLeft", &GoodsBarLayout::paddingLeft);
}

void GoodsBarLayout::Arrange() {
  int slot = 0;
  for (const auto& child : gameObject()->children()) {
    engine::RectTransform* rt = child->rectTransform();
    if (!rt || !child->activeSelf()) continue;
    rt->anchorMin = rt->anchorMax = {0, 0.5f};
    // With the defaults, the third active child sits at 60 + 110 * 2 = 280.
    rt->anchoredPosition = {paddingLeft + step * static_cast<float>(slot), 0};
    ++slot;
  }
}
