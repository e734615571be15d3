/*
 * Makes the animator and CloseNode reachable by name, so the asset can call it.
 */
#include "game/shell/BeginNode.h"

#include "engine/anim/Animator.h"

RR_REGISTER(BeginNode)

void BeginNode::Bind(engine::ClassBinder<BeginNode>& b) {
  b.base<Node>().field("anim", &BeginNode::anim).method("CloseNode", &BeginNode::CloseNode);
}
