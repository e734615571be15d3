/*
 * Recomputes the whole grid from the fields and the current children on each call, keeping nothing
 * in between, so added or hidden tiles are picked up by the next pass.
 */
#include "game/menu/TileGridLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

RR_REGISTER(TileGridLayout)

void TileGridLayout::Bind(engine::ClassBinder<TileGridLayout>& b) {
  b.field("cellSize", &TileGridLayout::cellSize)
      .field("spacing", &TileGridLayout::spacing)
      .field("columns", &TileGridLayout::columns)
      .field("paddingTop", &TileGridLayout::paddingTop)
      .field("paddingLeft", &TileGridLayout::paddingLeft);
}

void TileGridLayout::Apply() {
  // At least one column, as cols is a divisor below.
  const int cols = std::max(1, columns);
  int index = 0;
  for (const auto& child : gameObject()->children()) {
    if (!child->activeSelf() || child->IsDestroyPending()) continue;
    engine::RectTransform* rt = child->rectTransform();
    if (!rt) continue;
    const int col = index % cols, row = index / cols;
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = cellSize;
    // The pivot is the cell's centre, hence the half cell: with the default fields, index 7 is
    // column 1, row 1, centred at (160, -160).
    rt->anchoredPosition = {paddingLeft + col * (cellSize.x + spacing.x) + cellSize.x / 2,
                            -(paddingTop + row * (cellSize.y + spacing.y) + cellSize.y / 2)};
    ++index;
  }
  if (engine::RectTransform* self = rectTransform()) {
    // Rounds up: 7 tiles in 6 columns make 2 rows, 210 high by default.
    const int rows = (index + cols - 1) / cols;
    const float height = paddingTop * 2 + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    // Only the height follows the rows; anchored at the top, the content grows downwards.
    if (self->anchorMin.y == self->anchorMax.y) self->sizeDelta.y = height;
  }
}
