#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

// Base of every full-screen frame (the main frame, the level frames). Subclasses extend Open and
// Close and call these.
class Frame : public engine::Component {
  RR_COMPONENT(Frame)

public:
  virtual void Open();   // activates the frame's object
  virtual void Close();  // deactivates it
};
