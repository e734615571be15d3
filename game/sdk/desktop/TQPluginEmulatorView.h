#pragma once
// The emulator's scene object "TQPluginEmulator": a root canvas drawn above every other (highest
// sorting order) on which the plug-in's ads and dialogs appear, the way a phone's plug-in lays its
// own views over the game. It also steps the emulator every frame.
//
// Its canvas has one unit per screen pixel, so the plug-in's pixel positions map straight onto it;
// ads are sized as a phone's ad views are, in dp times the screen's density (EmulatedAdSize), and
// a banner shown without a position sits at the top centre. Objects, for scripts and tests:
//   Banner, Rect                   labelled rectangles; they do not take taps
//   Interstitial/AdClose           full-screen; closes with the button or after 5 s
//   RewardedVideo/Progress, /Countdown, /AdSkip
//   Dialog/Title, /Message, /DialogOK, /DialogClose
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Math.h"
#include "game/sdk/desktop/TQPluginEmulator.h"

namespace engine {
class SceneObject;
class Image;
class Text;
class Button;
}  // namespace engine

namespace TQPluginSDK {

// Screen pixels per dp for a screen of width × height pixels: 1, 1.5, 2, 3 or 4.
float EmulatedAdDensity(int width, int height);
// The on-screen size in pixels of an ad view of `kind` (banner 320 × 50 dp, boxed ad 300 × 250 dp;
// full-screen ads the whole screen).
engine::Vector2 EmulatedAdSize(EmulatedAdKind kind, int width, int height);

class TQPluginEmulatorView : public engine::Component {
  RR_COMPONENT(TQPluginEmulatorView)

public:
  static constexpr int kSortingOrder = 30000;

  // The root object "TQPluginEmulator" with this view, made once per Runtime.
  static engine::SceneObject* Ensure();

  void Awake() override;
  void Update() override;
  // After the game's own work, so that what shows matches this frame's state.
  void LateUpdate() override;
  int ExecutionOrder() const override { return 900; }

  void OnAdClose();
  void OnAdSkip();
  void OnDialogOK();
  void OnDialogClose();

private:
  void Build();
  void Sync();

  engine::Ref<engine::SceneObject> m_banner, m_rect, m_interstitial, m_video, m_dialog;
  engine::Ref<engine::Image> m_progress;
  engine::Ref<engine::Text> m_bannerLabel, m_rectLabel, m_countdown, m_dialogTitle, m_dialogMessage, m_okLabel,
      m_closeLabel;
  engine::Ref<engine::SceneObject> m_okButton;
};

}  // namespace TQPluginSDK
