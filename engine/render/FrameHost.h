#pragma once
#include <string>

namespace engine {

class Renderer;

// What runs frames for the program: the window backend or the headless one. The app's run loop
// and the script runner drive the game through it, so a script runs unchanged in both.
class FrameHost {
public:
  virtual ~FrameHost() = default;

  // Runs one whole frame: platform events into the input state, the runtime's frame (drawing
  // included), presenting, and pacing. False once the program should stop (window closed or
  // Runtime::quitRequested); the frame that asked to quit has run by then.
  virtual bool StepFrame() = 0;
  // Writes a PNG of what the player sees now (the last presented frame).
  virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
  // Asks for a new screen size in pixels, as a player resizing the window would: the off-screen
  // surface headless, the window otherwise. The size reaches the game the way a window resize
  // does (ScreenOutput::SetScreenSize), so the next frame lays out at it. False with `error` when
  // the size cannot be had.
  virtual bool Resize(int width, int height, std::string& error) = 0;
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  virtual Renderer& renderer() = 0;
  virtual bool headless() const = 0;
};

}  // namespace engine
