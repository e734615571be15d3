#pragma once
#include "game/shell/Node.h"

// The how-to-play popup.
class GuideNode : public Node {
  RR_COMPONENT(GuideNode)

public:
  using Node::Close;
  void Close() override { Close(false); }

  // The guide opens by itself on the first opening of level 1 only; the preference records that
  // it has been shown.
  static constexpr const char* kShownKey = "lv1";
  static bool OpensWithLevel(int level);
};
