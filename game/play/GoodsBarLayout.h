#pragma once
// Lays the active children of the goods bar out in a row from the left, in sibling order, each
// `step` canvas units after the previous one; hidden slots (free or used up) take no place.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class GoodsBarLayout : public engine::Component {
  RR_COMPONENT(GoodsBarLayout)

public:
  float step = 110;
  float paddingLeft = 60;

  void Arrange();
  void LateUpdate() override { Arrange(); }
};
