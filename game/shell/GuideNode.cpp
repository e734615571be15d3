/*
 * Decides whether level 1 brings up the guide; asking only reads the preference, so a prefetch can
 * ask too.
 */
#include "game/shell/GuideNode.h"

#include "engine/platform/PlayerPrefs.h"

RR_REGISTER(GuideNode)

void GuideNode::Bind(engine::ClassBinder<GuideNode>& b) { b.base<Node>(); }

bool GuideNode::OpensWithLevel(int level) { return level == 1 && !engine::PlayerPrefs::HasKey(kShownKey); }
