#pragma once
// The scene check: is everything a player taps, drops goods on or reads in view on this screen?
// It looks at one moment of a running scene and names each fault with the object's path and how
// much of it is hidden. It knows nothing of the game: the caller says which objects are ad views,
// which subtree is the HUD, and which colliders are drop zones (tests/game/check/GameScreens.h does
// that for the game).
//
// Screen geometry comes from the engine's own helpers (SceneFacts::ScreenRect, the graphics'
// meshes, the camera view), so pivots, scale, rotation and preserveAspect are those the renderer
// draws with. Coverage of tap targets is sampled through the event system's raycast: a point counts
// for an object where the pointer would reach it with the ads out of the way.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
class Graphic;
struct Sprite;
}  // namespace engine

namespace scenecheck {

// Window pixels, origin top-left, y down; [x0, x1) × [y0, y1).
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float w() const { return x1 > x0 ? x1 - x0 : 0; }
  float h() const { return y1 > y0 ? y1 - y0 : 0; }
  float area() const { return w() * h(); }
  bool empty() const { return w() <= 0 || h() <= 0; }
  Box Intersect(const Box& o) const;
  bool Contains(engine::Vector2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
};

enum class FaultKind {
  UnderAd,        // an ad view hides part of a tap target, a drop zone or a label
  LabelsOverlap,  // the ink of two labels intersects
  OffScreen,      // a label's ink runs past the screen's edge
  ShownTwice,     // the same words are on show twice
  HudOverScene,   // a HUD control lies over a scene object the player taps or drops on
  HudCovered,     // something of the scene lies over a HUD control
  WordsCut,       // a label's box is too low for its words: its last lines are not drawn
};
const char* KindName(FaultKind k);

struct Fault {
  FaultKind kind;
  std::string path;   // the object at fault, from its scene root
  std::string other;  // the ad, the other label, the HUD control… ("" for OffScreen)
  float percent = 0;  // of the object's on-screen (reachable) area that is hidden, off or covered
  std::string what;   // "tap target", "drop zone", "label \"…\""
  Box at;             // where the object (a label: its words) is on this screen
};

// What the caller knows of the scene. Every object pointer must be alive for the call.
struct Scene {
  engine::Vector2 screen{1136, 640};
  // The subtree whose objects are checked (the game canvas for a level, a popup for a popup).
  const engine::SceneObject* scope = nullptr;
  // Ad views on show. Their own roots are left out of raycasts: the check asks what the pointer
  // would reach were the ads not there, then how much of that the ads hide.
  std::vector<const engine::SceneObject*> ads;
  // The HUD's root, or nullptr. Its controls are checked against the scene under them.
  const engine::SceneObject* hud = nullptr;
  // Names of the colliders goods are dropped on; any trigger collider counts as a zone too.
  std::set<std::string> zoneNames;
};

class SceneCheck {
public:
  // Faults of less than this much are tolerated: an ad may touch an object's edge.
  static constexpr float kMaxHiddenPercent = 5;

  std::vector<Fault> Check(const Scene& scene) const;

  // The on-screen ink of the labels below `scope` that are showing, in drawing order: for tests
  // and for finding what a fault names.
  struct Label {
    const engine::SceneObject* object;
    std::string text;
    Box ink;
    bool cut = false;  // lines left out for want of height
  };
  std::vector<Label> Labels(const Scene& scene) const;
};

// "Canvas/Lv_7/Back/sw_pz": the names from the scene root down.
std::string PathOf(const engine::SceneObject* o);

// One line per fault, for a person fixing it:
// "<where>: <path>: <kind> <percent>% (<what> at x,y w×h; <other>)", in window pixels.
std::string Describe(const Fault& f, const std::string& where);

}  // namespace scenecheck
