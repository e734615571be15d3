/*
 * Puts a goods sprite loaded by name into a popup's icon, checking image and sprite first so that
 * native sizing works on the new picture.
 */
#include "game/shell/ShowNode.h"

#include "engine/ui/Image.h"
#include "game/base/ResourcesManager.h"

RR_REGISTER(ShowNode)

void ShowNode::Bind(engine::ClassBinder<ShowNode>& b) { b.base<Node>().field("icon", &ShowNode::icon); }

void ShowNode::SetIcon(const std::string& goodsName) {
  engine::Image* image = icon.get();
  if (!image) return;
  engine::SpritePtr sprite = ResourcesManager::Instance().GetSprite("Goods/" + goodsName);
  if (!sprite) return;
  image->sprite = sprite;
  image->SetNativeSize();
}
