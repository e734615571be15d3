#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/shell/Node.h"

namespace engine {
class Image;
}

// A popup showing one goods picture. Nothing in the game opens it.
class ShowNode : public Node {
  RR_COMPONENT(ShowNode)

public:
  engine::Ref<engine::Image> icon;

  // Shows "Goods/" + goodsName at its native size; a missing picture leaves the icon as it is.
  void SetIcon(const std::string& goodsName);
};
