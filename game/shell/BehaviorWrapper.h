#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

// Base of the openable UI pieces that are not frames: popup nodes and the in-level HUD.
class BehaviorWrapper : public engine::Component {
  RR_COMPONENT(BehaviorWrapper)

public:
  virtual void Open() {}
  virtual void Close() {}
};
