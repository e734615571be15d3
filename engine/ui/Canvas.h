#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

class Camera;

// Marks a scene root as a UI render root. Its subtree is drawn and hit-tested in sibling order;
// roots with a higher sortingOrder are drawn later (on top), equal orders keep root order.
// A Canvas below a root is accepted and ignored (it neither starts a new root nor re-sorts).
class Canvas : public Component {
  RR_COMPONENT(Canvas)
public:
  int sortingOrder = 0;
  Ref<Camera> worldCamera;  // empty: the main camera

  bool isRootCanvas() const;
  // Screen pixels per canvas unit (the scaler's factor; 1 without a scaler).
  float scaleFactor() const;

  // Enabled root canvases of the current runtime in drawing order (bottom first). Applies each
  // canvas's scaler first, so layouts read the current screen size.
  static void RootCanvases(std::vector<Canvas*>& out, Vector2 screenSize);
};

// Sizes the root canvas for the screen. With ScaleWithScreenSize the canvas is the reference
// resolution scaled to the screen's aspect: the scale factor (screen pixels per canvas unit) is
// the logarithmic blend of the width and height ratios by matchWidthOrHeight (0 = match width,
// 1 = match height), so a blend of 0.5 splits an aspect change evenly between the two axes.
// The canvas's size delta becomes screen / factor, and its local scale turns canvas units into
// world units of a camera whose view is 2 × orthographicSize (10) units high.
class CanvasScaler : public Component {
  RR_COMPONENT(CanvasScaler)
public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1136, 640};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  float constantScaleFactor = 1;  // ConstantPixelSize

  // Screen pixels per canvas unit for a screen size (pure; no side effects).
  float ComputeScaleFactor(Vector2 screenSize) const;
  // The factor last applied.
  float scaleFactor() const { return m_scaleFactor; }
  // Applies the current screen size (Application::SetScreenSize) to the canvas rectangle. Runs on
  // enable, every Update, and whenever the event system or the renderer is about to use the canvas.
  void Refresh();
  void Refresh(Vector2 screenSize);

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
  // Before the listeners below the canvas read its size.
  void OnScreenChanged() override { Refresh(); }

private:
  float m_scaleFactor = 1;
};

}  // namespace engine
