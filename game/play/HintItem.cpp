/*
 * Fills one answer entry from a hint record; the caption is looked up under the bare Id, so Id 12
 * reads key "12" of the text table.
 */
#include "game/play/HintItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/UtilPath.h"
#include "game/play/LTLocalization.h"
#include "game/ui/GameTool.h"

RR_REGISTER(HintItem)

void HintItem::Bind(engine::ClassBinder<HintItem>& b) {
  b.field("image", &HintItem::image).field("text", &HintItem::text);
}

void HintItem::Init(const HintData& hint) {
  GameTool::SetImageSprite(image.get(), UtilPath::hint + hint.TipImg, false);
  if (engine::Text* t = text.get()) t->text = LTLocalization::GetText(std::to_string(hint.Id));
}
