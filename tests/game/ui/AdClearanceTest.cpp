// Where a popup goes when an ad slot overlaps it: beside the slot, as large as fits, as near as
// possible to where it was drawn, and never off the screen.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "game/ui/AdClearance.h"

namespace {

using engine::Rect;

bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST(AdClearancePlace, MovesBesideTheSlotAndShrinksOnlyAsFarAsItMust) {
  struct Case {
    const char* what;
    Rect box;
    engine::Vector2 screen;
    Rect slot;
    float wantScale;  // of the box's size
  };
  const Case cases[] = {
      // Clear of the slot: untouched.
      {"clear", {100, 300, 200, 100}, {1136, 640}, {328, 0, 480, 75}, 1},
      // Under the banner: moves down, same size.
      {"under the banner", {268, 40, 600, 300}, {1136, 640}, {328, 0, 480, 75}, 1},
      // A dialog over the boxed ad right of centre, with room on the left at full size.
      {"room on the left", {663, 270, 1012, 540}, {2340, 1080}, {1114, 181, 900, 750}, 1},
      // Less room on the left than the dialog is wide: shrinks to the band, keeps its aspect.
      {"shrinks", {241, 239, 541, 288}, {1024, 768}, {422, 143, 600, 500}, (422 - 16) / 541.f},
  };
  for (const Case& c : cases) {
    const Rect placed = AdClearance::Place(c.box, c.screen, &c.slot, 1, 8);
    EXPECT_NEAR(placed.width / c.box.width, c.wantScale, 1e-3) << c.what;
    EXPECT_NEAR(placed.height / c.box.height, c.wantScale, 1e-3) << c.what << ": the aspect is kept";
    EXPECT_FALSE(Overlaps(placed, c.slot)) << c.what;
    EXPECT_GE(placed.xMin(), 0) << c.what;
    EXPECT_GE(placed.yMin(), 0) << c.what;
    EXPECT_LE(placed.xMax(), c.screen.x) << c.what;
    EXPECT_LE(placed.yMax(), c.screen.y) << c.what;
  }
}

// Two slots: the band chosen beside one must not land on the other.
TEST(AdClearancePlace, ABandThatMeetsTheOtherSlotIsNotChosen) {
  const Rect slots[2] = {{328, 0, 480, 75}, {0, 500, 1136, 140}};
  const Rect box{268, 40, 600, 300};
  const Rect placed = AdClearance::Place(box, {1136, 640}, slots, 2, 8);
  for (const Rect& s : slots) EXPECT_FALSE(Overlaps(placed, s));
}

}  // namespace
