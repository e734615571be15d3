#pragma once
// What the result popup shows, for the level tests of levels 6 to 10.
#include <string>

#include "engine/assets/Texture.h"
#include "engine/ui/Image.h"
#include "game/play/OverNode.h"
#include "game/shell/NodeManager.h"

namespace leveltest {

// The name of the picture on the result popup without its language suffix ("sw7_sb0" for
// "sw7_sb0@en"), or "" while no popup is up.
inline std::string OverPicture() {
  Node* node = NodeManager::GetNode("OverNode");
  auto* over = node ? dynamic_cast<OverNode*>(node) : nullptr;
  if (!over || !over->icon || !over->icon->sprite) return "";
  const std::string& name = over->icon->sprite->name;
  return name.substr(0, name.find('@'));
}

}  // namespace leveltest
