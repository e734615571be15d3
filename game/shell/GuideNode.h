#pragma once
#include "game/shell/Node.h"

// The how-to-play popup.
class GuideNode : public Node {
  RR_COMPONENT(GuideNode)

public:
  using Node::Close;
  void Close() override { Close(false); }
};
