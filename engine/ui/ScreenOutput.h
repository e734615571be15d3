#pragma once

namespace engine {

class Renderer;
class Runtime;

// The runtime's screen: the renderer that frames are drawn with and the screen size in pixels.
// Backends attach their renderer and publish size changes (window resizes). While a renderer is
// attached, the render step of every frame clears it with the main camera's background colour
// and draws the canvases into it.
class ScreenOutput {
public:
  static void Attach(Runtime& rt, Renderer* renderer);
  // Forgets the renderer, if it is still the attached one (backends may be replaced).
  static void Detach(Runtime& rt, Renderer* renderer);
  // The current runtime's renderer; nullptr when no backend is attached.
  static Renderer* Current();

  // A frame is drawn only when it would draw something other than what the screen shows (see
  // CanvasRenderer::DrawIfChanged): graphics of the canvas need nothing to be drawn when they
  // change. MarkChanged is the one way to say that the screen must be drawn at the next render
  // step for a reason the canvas cannot see: a picture changed in place without a new Texture
  // version, or drawing onto the renderer around the canvas (call it on every frame that draws).
  static void MarkChanged();
  // Every frame drawn in full whether or not anything changed: for measuring what a moving
  // frame costs (--draw-all).
  static void SetDrawEveryFrame(Runtime& rt, bool on);

  // The one way a new screen size comes in: input coordinates and the application's facts take
  // it at once, and a size other than the last one is announced to the scene at the start of
  // the next frame (Runtime::ScreenChanged, Component::OnScreenChanged).
  static void SetScreenSize(Runtime& rt, int width, int height);
};

}  // namespace engine
