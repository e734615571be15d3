#pragma once
#include "engine/core/Object.h"
#include "game/shell/Node.h"

namespace engine {
class Animator;
}

// The introduction popup. Its asset closes it: the close button, and an event at the end of its
// clip calling CloseNode.
class BeginNode : public Node {
  RR_COMPONENT(BeginNode)

public:
  engine::Ref<engine::Animator> anim;

  void CloseNode() { Close(false); }
};
