#pragma once
// Keeps what a popup shows clear of the ad views the game has asked for (AdsManager::SlotsOnScreen):
// when an ad slot overlaps the listed items, they move together, as one group, into the largest
// free part of the screen beside the slot, shrunk only as far as they must be to fit there. The ad
// keeps its size and its place; it is the popup that makes room.
//
// Runs in LateUpdate, after the popup's own scripts have placed things for the frame, so that it
// measures the frame's real layout (an opening animation, a resized window) before drawing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {
class SceneObject;
}

class AdClearance : public engine::Component {
  RR_COMPONENT(AdClearance)

public:
  // What a player taps or reads; empty: the object itself.
  std::vector<engine::Ref<engine::SceneObject>> items;
  float margin = 8;  // canvas units kept between the group and a slot or the screen edge

  void LateUpdate() override;
  void OnDisable() override;

  // Moves the items of every AdClearance below `root`, switched off ones included, as they will
  // stand once a level is on show (AdsManager::SlotsInLevel). For a copy laid out ahead from the
  // grid, switched off and never updated: the renderer then prepares its pictures at the size
  // the level's first frame draws them, not at the authored size (which it stretched again in
  // that frame).
  static void LayOutForLevel(engine::SceneObject& root);

  // Where a group whose window-pixel box is `box` goes on a `screen` of free space around the
  // `slots` (window pixels, y down): the new box (same aspect), or `box` itself when nothing
  // overlaps. Public for its test.
  static engine::Rect Place(engine::Rect box, engine::Vector2 screen, const engine::Rect* slots, int count,
                            float marginPx);

private:
  struct Applied {
    engine::Vector2 authoredPos{};
    engine::Vector3 authoredScale{1, 1, 1};
    engine::Vector2 pos{};
    engine::Vector3 scale{1, 1, 1};
    bool valid = false;
  };
  void Restore();
  void Apply(const engine::Rect* slots, int count);
  std::vector<Applied> m_applied;
};
