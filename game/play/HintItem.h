#pragma once
// One answer picture with its caption in the answer popup.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/data/Records.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class HintItem : public engine::Component {
  RR_COMPONENT(HintItem)

public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> text;

  // "Hint/" + TipImg at the image's set size; the caption is the text of the hint's number.
  void Init(const HintData& hint);
};
