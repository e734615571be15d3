#pragma once
// Cycles an image through a list of sprites, one per tap; reaching the last sprite calls `call`.
// Without `loop`, taps past the end show nothing new.
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Selectable.h"
#include "game/framework/CallBack.h"

namespace engine {
class Image;
}

class SwapButton : public engine::Selectable {
  RR_COMPONENT(SwapButton)

public:
  engine::Ref<engine::Image> img;
  std::vector<engine::SpritePtr> spriteList;
  bool loop = false;
  CallBack<> call;

  int curFrame() const { return m_curFrame; }
  void Start() override;

private:
  void OnTap();
  int m_curFrame = 0;
};
