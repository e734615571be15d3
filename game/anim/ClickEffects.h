#pragma once
// The tap feedback the game controller shows where the player taps empty background: two rings
// that grow through the size channel of their CommonAnimation (configured, auto-playing, in the
// template "Effect/ClickEffects"). The controller pools the effects and reuses a free one.
//
// Cycle: free (isPlaying true, object inactive) → Play → both rings grow; the first hides itself
// at its end (AnimEnd) → the end of the second frees the effect (PlayEnd). A freshly loaded effect
// counts as playing until its second ring ends. Note the flag's sense: isPlaying is TRUE when the
// effect has finished and may be reused.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

class CommonAnimation;

class ClickEffects : public engine::Component {
  RR_COMPONENT(ClickEffects)
public:
  engine::Ref<CommonAnimation> anim;   // first ring, on its own child object
  engine::Ref<CommonAnimation> anim1;  // second ring; its end ends the effect
  bool isPlaying = false;              // true: finished, free for the next tap
  engine::Vector2 vector{};            // set in the asset; read by nothing

  // Gives each ring without a size end callback its end handler.
  void Awake() override;

  // Shows the effect from the rings' first keys: the first ring's object is switched on before
  // the effect's own object, so both rings start when the effect becomes active.
  void Play();
  // End of the first ring: it hides, at size (0, 0).
  void AnimEnd();
  // End of the second ring: the effect is free again and hidden, the second ring at size (0, 0).
  void PlayEnd();
};
