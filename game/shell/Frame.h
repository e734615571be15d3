#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class LevelFrame;

// Base of every full-screen frame (the main frame, the level frames). Subclasses extend Open and
// Close and call these. The frame manager sits below the frames it manages and tells them apart
// through the two questions at the end.
class Frame : public engine::Component {
  RR_COMPONENT(Frame)

public:
  virtual void Open();   // activates the frame's object
  virtual void Close();  // deactivates it

  // This frame as a level frame, or null for any other frame.
  virtual LevelFrame* AsLevel() { return nullptr; }
  // The level's number (LevelFrame::GetLevel) for a level frame; 0 for any other frame.
  virtual int LevelNumber() const { return 0; }
  // Whether this is the main frame (title and level grid).
  virtual bool IsMainFrame() const { return false; }
};
