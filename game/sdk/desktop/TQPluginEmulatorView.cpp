/*
 * Draws the emulated ads and dialogs as overlays on one root canvas and feeds taps on them back to
 * the emulator. Ensure builds the root once and Awake creates the overlays. After that, Update
 * steps the emulator and LateUpdate runs Sync, which copies the emulator's state onto the scene
 * objects. State flows one way: a button handler calls the emulator or the dialog list and then
 * Sync, and never changes an overlay directly. The ads and the dialogs therefore stay the only
 * record of what is open, and the view can be rebuilt from them.
 */
#include "game/sdk/desktop/TQPluginEmulatorView.h"

#include "game/sdk/AdsManager.h"

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Camera.h"
#include "game/sdk/AdsManager.h"
#include "game/sdk/SdkHost.h"
#include "game/sdk/desktop/TQPluginEmulator.h"

namespace TQPluginSDK {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

RR_REGISTER(TQPluginEmulatorView)

void TQPluginEmulatorView::Bind(engine::ClassBinder<TQPluginEmulatorView>&) {}

namespace {

// With takesTaps the image is a raycast target and stops taps from reaching what lies under it.
// Without it, taps pass through, as they do for the banner and the boxed ad.
SceneObject* Box(SceneObject* parent, const std::string& name, Color color, bool takesTaps) {
  SceneObject* o = parent->CreateChild(name);
  auto* img = o->AddComponent<engine::Image>();
  img->color = color;
  img->raycastTarget = takesTaps;
  return o;
}

// Both anchors are set to the same point, so sizeDelta is the object's actual size rather than a
// difference from its parent's.
void Place(SceneObject* o, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
  engine::RectTransform* rt = o->rectTransform();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
}

// Fills its parent; callers that want a fixed box call Place afterwards, which replaces the
// stretched anchors. The text is no raycast target, so a tap on a button's words still lands on
// the button.
engine::Text* Label(SceneObject* parent, const std::string& name, const std::string& text, int size) {
  SceneObject* o = parent->CreateChild(name);
  o->rectTransform()->Stretch();
  auto* t = o->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->color = Color::white();
  t->raycastTarget = false;
  return t;
}

// The handler is a template argument, so each button is tied to one member function of the view
// when compiled.
template <void (TQPluginEmulatorView::*M)()>
SceneObject* MakeButton(SceneObject* parent, TQPluginEmulatorView* view, const std::string& name,
                        const std::string& text, Color color) {
  SceneObject* o = Box(parent, name, color, true);
  o->AddComponent<engine::Button>()->onClick.AddListener(view, M);
  Label(o, "Label", text, 24);
  return o;
}

}  // namespace

// The game's layout makes room for the same sizes (AdsManager::SlotsOnScreen).
float EmulatedAdDensity(int width, int height) { return AdsManager::Density(width, height); }

Vector2 EmulatedAdSize(EmulatedAdKind kind, int width, int height) {
  switch (kind) {
    case EmulatedAdKind::Banner: return AdsManager::BannerSize(width, height);
    case EmulatedAdKind::Rect: return AdsManager::BoxSize(width, height);
    default: return Vector2{static_cast<float>(width), static_cast<float>(height)};
  }
}

// Returns the live root if there is one, so repeated calls do not stack canvases. A root already
// waiting to be destroyed does not count, and a new one is built beside it.
SceneObject* TQPluginEmulatorView::Ensure() {
  engine::Runtime& rt = engine::Runtime::Current();
  if (SceneObject* existing = rt.FindRoot("TQPluginEmulator"); existing && !existing->IsDestroyPending())
    return existing;
  // Built outside the scene and attached whole, so that Awake sees the canvas components.
  auto root = std::make_unique<SceneObject>("TQPluginEmulator");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  // One canvas unit is one screen pixel, which lets Sync use the plug-in's pixel positions and
  // sizes unconverted.
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->constantScaleFactor = 1;
  root->AddComponent<engine::GraphicRaycaster>();
  root->AddComponent<TQPluginEmulatorView>();
  return rt.AdoptRoot(std::move(root));
}

void TQPluginEmulatorView::Awake() { Build(); }

void TQPluginEmulatorView::Build() {
  SceneObject* root = gameObject();

  // The plug-in's own words follow the game's language, as a phone's plug-in follows the system's.
  const SdkHost& host = SdkHost::SP();
  SceneObject* banner = Box(root, "Banner", Color{0.08f, 0.40f, 0.75f, 0.92f}, false);
  m_bannerLabel = Label(banner, "Label", host.Text("ui_ad_banner", "Banner ad"), 28);
  m_banner = banner;

  SceneObject* rect = Box(root, "Rect", Color{0.42f, 0.11f, 0.60f, 0.95f}, false);
  m_rectLabel = Label(rect, "Label", host.Text("ui_ad_rect", "Boxed ad"), 30);
  m_rect = rect;

  SceneObject* inter = Box(root, "Interstitial", Color{0, 0, 0, 0.85f}, true);
  inter->rectTransform()->Stretch();
  Label(inter, "Label", host.Text("ui_ad_interstitial", "Interstitial ad"), 44);
  SceneObject* close = MakeButton<&TQPluginEmulatorView::OnAdClose>(
      inter, this, "AdClose", host.Text("ui_ad_close", "Close"), Color{0.8f, 0.2f, 0.2f, 1});
  // Hangs from the top-right corner, 24 pixels in: on a 1280 by 720 screen the button covers x
  // 1116 to 1256 and 24 to 88 down from the top.
  Place(close, {1, 1}, {1, 1}, {-24, -24}, {140, 64});
  m_interstitial = inter;

  SceneObject* video = Box(root, "RewardedVideo", Color{0.05f, 0.05f, 0.08f, 0.96f}, true);
  video->rectTransform()->Stretch();
  Label(video, "Label", host.Text("ui_ad_video", "Rewarded video"), 44);
  SceneObject* track = Box(video, "ProgressTrack", Color{0.3f, 0.3f, 0.3f, 1}, false);
  Place(track, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {600, 24});
  SceneObject* bar = Box(track, "Progress", Color{0.96f, 0.76f, 0.1f, 1}, false);
  bar->rectTransform()->Stretch();
  auto* fill = bar->GetComponent<engine::Image>();
  // A filled image is cut to its fillAmount, so Sync moves the bar by setting one fraction and
  // leaves its rectangle alone.
  fill->type = engine::Image::Type::Filled;
  fill->fillMethod = engine::Image::FillMethod::Horizontal;
  m_progress = fill;
  engine::Text* countdown = Label(video, "Countdown", "", 36);
  Place(countdown->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -140}, {300, 60});
  m_countdown = countdown;
  SceneObject* skip = MakeButton<&TQPluginEmulatorView::OnAdSkip>(
      video, this, "AdSkip", host.Text("ui_ad_skip", "Skip"), Color{0.45f, 0.45f, 0.45f, 1});
  Place(skip, {1, 1}, {1, 1}, {-24, -24}, {140, 64});
  m_video = video;

  SceneObject* dialog = Box(root, "Dialog", Color{0, 0, 0, 0.6f}, true);
  dialog->rectTransform()->Stretch();
  SceneObject* panel = Box(dialog, "Panel", Color{0.95f, 0.95f, 0.95f, 1}, true);
  Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 300});
  engine::Text* title = Label(panel, "Title", "", 30);
  Place(title->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -16}, {520, 50});
  // Label makes white text, which would be lost on the nearly white panel.
  title->color = Color::black();
  engine::Text* message = Label(panel, "Message", "", 28);
  Place(message->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {520, 140});
  message->color = Color::black();
  // The words on both dialog buttons are placeholders; Sync overwrites them from the dialog on
  // top.
  SceneObject* ok =
      MakeButton<&TQPluginEmulatorView::OnDialogOK>(panel, this, "DialogOK", "OK", Color{0.2f, 0.55f, 0.25f, 1});
  Place(ok, {0.5f, 0}, {0.5f, 0}, {-120, 20}, {200, 64});
  SceneObject* no =
      MakeButton<&TQPluginEmulatorView::OnDialogClose>(panel, this, "DialogClose", "Close", Color{0.5f, 0.5f, 0.5f, 1});
  Place(no, {0.5f, 0}, {0.5f, 0}, {120, 20}, {200, 64});
  m_dialog = dialog;
  m_dialogTitle = title;
  m_dialogMessage = message;
  m_okButton = ok;
  // Relies on MakeButton naming its text child "Label"; renaming it there would make this lookup
  // fail.
  m_okLabel = ok->Find("Label")->GetComponent<engine::Text>();
  m_closeLabel = no->Find("Label")->GetComponent<engine::Text>();

  // Applies the current state at once, so the new overlays do not wait for the first LateUpdate to
  // be hidden or filled in.
  Sync();
}

void TQPluginEmulatorView::Update() {
  if (TQPluginEmulator* e = TQPluginEmulator::Current()) e->Step();
}

void TQPluginEmulatorView::LateUpdate() { Sync(); }

// Can be called at any time and as often as needed, since it only compares and copies. With no
// current emulator every ad overlay is hidden, while dialogs still show because they live in their
// own list.
void TQPluginEmulatorView::Sync() {
  TQPluginEmulator* e = TQPluginEmulator::Current();
  const engine::Vector2 screen = engine::ScreenPixelSize();
  const int sw = static_cast<int>(screen.x), sh = static_cast<int>(screen.y);
  const float density = EmulatedAdDensity(sw, sh);

  // Ad views are sized in dp times the screen's density, whatever the game's canvas does.
  auto placeAd = [&](SceneObject* o, engine::Text* label, EmulatedAdKind kind, Vector2 anchor, Vector2 pivot) {
    const EmulatedAd* ad = e ? e->Find(kind) : nullptr;
    const bool show = ad && ad->showing;
    if (o->activeSelf() != show) o->SetActive(show);
    const Vector2 size = EmulatedAdSize(kind, sw, sh);
    // Replaces the size given in Build: at density 2 the label is 32 pixels.
    if (label) label->fontSize = static_cast<int>(16 * density);
    if (!show) {
      // Kept at its size with its words drawn while hidden: the frame that first shows the banner
      // is a level's opening one, which has enough to do.
      o->rectTransform()->sizeDelta = size;
      if (label) label->UpdateTexture();
      return;
    }
    // The plug-in's position is the ad's centre in pixels from the top-left corner.
    if (ad->hasPosition) Place(o, {0, 1}, {0.5f, 0.5f}, {float(ad->x), -float(ad->y)}, size);
    else Place(o, anchor, pivot, {0, 0}, size);
  };
  // Without a position the banner sits flush with the top edge, centred, and the boxed ad in the
  // middle. A given position of (360, 100) becomes (360, -100) from the top-left anchor, because
  // canvas y grows upwards.
  if (SceneObject* b = m_banner.get()) placeAd(b, m_bannerLabel.get(), EmulatedAdKind::Banner, {0.5f, 1}, {0.5f, 1});
  if (SceneObject* r = m_rect.get()) placeAd(r, m_rectLabel.get(), EmulatedAdKind::Rect, {0.5f, 0.5f}, {0.5f, 0.5f});

  auto showing = [&](EmulatedAdKind kind) {
    const EmulatedAd* ad = e ? e->Find(kind) : nullptr;
    return ad && ad->showing;
  };
  if (SceneObject* i = m_interstitial.get(); i && i->activeSelf() != showing(EmulatedAdKind::Interstitial))
    i->SetActive(!i->activeSelf());
  if (SceneObject* v = m_video.get()) {
    const bool on = showing(EmulatedAdKind::RewardedVideo);
    if (v->activeSelf() != on) v->SetActive(on);
    if (on) {
      const double length = TQPluginEmulatorSettings::SP().videoLength;
      // The emulator cannot be null here: showing returns true only for an ad found through it.
      const double left = e->VideoRemaining();
      // The bar empties as the video plays: 1 second left of 4 gives 0.25. A length of zero gives
      // an empty bar instead of a division by zero.
      if (engine::Image* p = m_progress.get()) p->fillAmount = length > 0 ? static_cast<float>(left / length) : 0.f;
      // Rounded up, so 3.2 seconds left reads 4, and 0 appears only when nothing is left.
      if (engine::Text* c = m_countdown.get()) c->text = std::to_string(static_cast<int>(std::ceil(left)));
    }
  }

  if (SceneObject* d = m_dialog.get()) {
    // Only the most recently opened dialog is drawn; once it is answered, the one beneath takes
    // over the same panel.
    const EmulatedDialog* top = EmulatedDialogs::SP().Top();
    if (d->activeSelf() != (top != nullptr)) d->SetActive(top != nullptr);
    if (top) {
      m_dialogTitle->text = top->title;
      m_dialogMessage->text = top->msg;
      m_okLabel->text = top->ok;
      m_closeLabel->text = top->close;
      // The two sides are equal exactly when the button's state is wrong: visible with no text, or
      // hidden with some. A dialog with empty ok text thus offers only the other button.
      if (m_okButton->activeSelf() == top->ok.empty()) m_okButton->SetActive(!top->ok.empty());
    }
  }
}

// Syncing straight after the call makes the overlay follow the tap without waiting for LateUpdate.
void TQPluginEmulatorView::OnAdClose() {
  if (TQPluginEmulator* e = TQPluginEmulator::Current()) e->CloseInterstitial();
  Sync();
}

void TQPluginEmulatorView::OnAdSkip() {
  if (TQPluginEmulator* e = TQPluginEmulator::Current()) e->SkipVideo();
  Sync();
}

void TQPluginEmulatorView::OnDialogOK() {
  // Top points into the list of open dialogs, which answering may change, so the pointer is not
  // used again after the call. Sync asks for the top dialog afresh.
  if (const EmulatedDialog* top = EmulatedDialogs::SP().Top()) EmulatedDialogs::SP().Answer(top->id, true);
  Sync();
}

void TQPluginEmulatorView::OnDialogClose() {
  if (const EmulatedDialog* top = EmulatedDialogs::SP().Top()) EmulatedDialogs::SP().Answer(top->id, false);
  Sync();
}

}  // namespace TQPluginSDK
