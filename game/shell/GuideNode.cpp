#include "game/shell/GuideNode.h"

RR_REGISTER(GuideNode)

void GuideNode::Bind(engine::ClassBinder<GuideNode>& b) { b.base<Node>(); }
