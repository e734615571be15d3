#pragma once
// Lays the active children of its object out in rows of a fixed number of cells, left to right
// and top to bottom from the top-left corner, and grows the object's height to hold them all (so
// a scroll view over it scrolls exactly as far as there are rows). Inactive children — the tile
// template kept inside the container — take no cell.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

class TileGridLayout : public engine::Component {
  RR_COMPONENT(TileGridLayout)

public:
  engine::Vector2 cellSize{100, 100};
  engine::Vector2 spacing{10, 10};
  int columns = 6;
  float paddingTop = 0;
  float paddingLeft = 0;

  // Places the children now (also done every frame before the scroll views read the bounds).
  void Apply();

  int ExecutionOrder() const override { return -100; }
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
};
