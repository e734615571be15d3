/*
 * Turns the game's ad requests into EXADSManager calls and remembers which views were asked for.
 * The banner and box flags and the box position record requests, not delivered ads, and the slot
 * methods compute screen rectangles from them. A rewarded video takes a longer path: a one-time
 * handler is registered on the event bus, the video is requested, and its end event unlocks the
 * level's hint or answer and then runs showResultEvent.
 */
#include "game/sdk/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/sdk/EXADSManager.h"
#include "game/sdk/SdkHost.h"
#include "game/sdk/TQPluginSDK.h"
#include "engine/ui/Camera.h"

using Tanquil::TQEventHandler;
using Tanquil::TQEventManager;

AdsManager& AdsManager::Instance() { return engine::Runtime::Current().Get<AdsManager>(); }

// A video may still be pending, and its handler is bound to this object, so it must leave the bus
// first. Existing can return null when there is no bus to clean up.
AdsManager::~AdsManager() {
  if (TQEventManager* bus = TQEventManager::Existing()) bus->RemoveAllEvent(this);
}

void AdsManager::ShowCubeADs(engine::Vector3 pos) { CubeShowHide(true, pos); }

void AdsManager::HideCubeADs() { CubeShowHide(false, engine::Vector3{0, 0, 0}); }

void AdsManager::CubeShowHide(bool isOn, engine::Vector3 pos) {
  m_boxOn = isOn;
  // Stored only when showing, because HideCubeADs passes a zero vector that would otherwise
  // overwrite the last real position.
  if (isOn) m_boxPos = pos;
  if (isOn) EXADSManager::ShowBanner(EXADSManager::RectAdsID(), pos, SdkHost::SP().MainCamera());
  else EXADSManager::HideBanner(EXADSManager::RectAdsID());
}

// Leaves m_boxOn alone, so moving a hidden box does not reserve a slot for it.
void AdsManager::MoveCubeADs(engine::Vector3 pos) {
  m_boxPos = pos;  // the slot popups keep clear of moves with it
  const TQPluginSDK::TQIntPair p =
      TQPluginSDK::TQPluginSDKUtils::GetCustomBannerPosition(pos, SdkHost::SP().MainCamera());
  EXADSManager::ForceUpdatePosition(EXADSManager::RectAdsID(), p.x, p.y);
}

void AdsManager::AdsSHowHide(AdsType adsType, bool isOn) {
  switch (adsType) {
    case AdsType::interestitial: InterestitialShowHide(); break;
    case AdsType::banner: BannerShowHide(isOn); break;
    case AdsType::video: ShowRewardedVideo(); break;
    case AdsType::cube:
      if (!isOn) HideCubeADs();
      break;
  }
}

void AdsManager::InterestitialShowHide() { EXADSManager::ShowInterstitial(); }

void AdsManager::BannerShowHide(bool isOn) {
  m_bannerOn = isOn;
  if (isOn) EXADSManager::ShowBanner(EXADSManager::BannerAdsID());
  else EXADSManager::HideBanner(EXADSManager::BannerAdsID());
}

void AdsManager::ShowRewardedVideo() {
  // Registered before the video is requested, because an adapter may finish the video within the
  // call, as AdsDebug says it does, and the end event would then find no handler.
  TQEventManager::SP().AddEvent(EXADSManager::RewardedVideoOver_ADS,
                                TQEventHandler::From<&AdsManager::onRewardeVieoOver>(this), this);
  EXADSManager::ShowRewardedVideo();
}

void AdsManager::onRewardeVieoOver(const std::string& tag, const Tanquil::TQEventArgs& args) {
  // Removed whatever the result, so one request pays out at most once; an unfinished video uses up
  // the registration without unlocking anything.
  TQEventManager::SP().RemoveEvent(tag, this);
  if (Tanquil::TQEventArgBool(args, 0)) FinishedRewardedAds();
}

void AdsManager::FinishedRewardedAds() {
  SdkHost& host = SdkHost::SP();
  const int level = host.CurLevel();
  bool hint = false, answer = false;
  if (host.getLevelHint && host.getLevelHint(level, hint, answer)) {
    // A record with neither open becomes hint only; the next video makes it hint and answer. With
    // both already open the values stay as they are.
    if (hint) answer = true;
    else hint = true;
    if (host.setLevelHint) host.setLevelHint(level, hint, answer);
  } else {
    // A video watched outside a level (or for a level the store does not know) unlocks nothing.
    Debug::LogWarning("[ADS] no level record to unlock for level " + std::to_string(level));
  }
  if (showResultEvent) {
    CallBack<> run = showResultEvent;  // the callback may clear the field
    run();
  }
}

// The buckets ascend, so the last one that fits is the largest. A 1080 × 1920 screen gives 3, as
// 1080 / 3 is exactly 360 while 1080 / 4 is 270. Short sides under 540 pixels keep 1.
float AdsManager::Density(int width, int height) {
  const float shortSide = static_cast<float>(width < height ? width : height);
  float density = 1;
  for (float bucket : {1.5f, 2.f, 3.f, 4.f})
    if (shortSide / bucket >= 360.f) density = bucket;
  return density;
}

engine::Vector2 AdsManager::BannerSize(int width, int height) {
  return engine::Vector2{320, 50} * Density(width, height);
}

engine::Vector2 AdsManager::BoxSize(int width, int height) {
  return engine::Vector2{300, 250} * Density(width, height);
}

AdsManager::Slots AdsManager::SlotsOnScreen() const { return SlotsWith(m_bannerOn); }

AdsManager::Slots AdsManager::SlotsInLevel() const { return SlotsWith(true); }

// Fills at most two entries, banner first, matching the size of Slots::rect; callers must read
// only the first `count`. At 1080 × 1920 the density is 3, so the banner is 960 × 150 at x = 60, y
// = 0.
AdsManager::Slots AdsManager::SlotsWith(bool banner) const {
  Slots out;
  const engine::Vector2 screen = engine::ScreenPixelSize();
  const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
  if (banner) {
    const engine::Vector2 size = BannerSize(w, h);
    out.rect[out.count++] = {(screen.x - size.x) / 2, 0, size.x, size.y};
  }
  if (m_boxOn) {
    const engine::Vector2 size = BoxSize(w, h);
    const TQPluginSDK::TQIntPair c =
        TQPluginSDK::TQPluginSDKUtils::GetCustomBannerPosition(m_boxPos, SdkHost::SP().MainCamera());
    // Turns the centre into a top-left corner: a 900 × 750 box centred on (540, 960) starts at
    // (90, 585).
    out.rect[out.count++] = {float(c.x) - size.x / 2, float(c.y) - size.y / 2, size.x, size.y};
  }
  return out;
}
