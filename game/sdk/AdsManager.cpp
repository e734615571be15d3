#include "game/sdk/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/sdk/EXADSManager.h"
#include "game/sdk/SdkHost.h"
#include "game/sdk/TQPluginSDK.h"

using Tanquil::TQEventHandler;
using Tanquil::TQEventManager;

AdsManager& AdsManager::Instance() { return engine::Runtime::Current().Get<AdsManager>(); }

AdsManager::~AdsManager() {
  if (TQEventManager* bus = TQEventManager::Existing()) bus->RemoveAllEvent(this);
}

void AdsManager::ShowCubeADs(engine::Vector3 pos) { CubeShowHide(true, pos); }

void AdsManager::HideCubeADs() { CubeShowHide(false, engine::Vector3{0, 0, 0}); }

void AdsManager::CubeShowHide(bool isOn, engine::Vector3 pos) {
  if (isOn) EXADSManager::ShowBanner(EXADSManager::RectAdsID(), pos, SdkHost::SP().MainCamera());
  else EXADSManager::HideBanner(EXADSManager::RectAdsID());
}

void AdsManager::MoveCubeADs(engine::Vector3 pos) {
  const TQPluginSDK::TQIntPair p = TQPluginSDK::TQPluginSDKUtils::GetCustomBannerPosition(pos, SdkHost::SP().MainCamera());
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
  if (isOn) EXADSManager::ShowBanner(EXADSManager::BannerAdsID());
  else EXADSManager::HideBanner(EXADSManager::BannerAdsID());
}

void AdsManager::ShowRewardedVideo() {
  TQEventManager::SP().AddEvent(EXADSManager::RewardedVideoOver_ADS,
                                TQEventHandler::From<&AdsManager::onRewardeVieoOver>(this), this);
  EXADSManager::ShowRewardedVideo();
}

void AdsManager::onRewardeVieoOver(const std::string& tag, const Tanquil::TQEventArgs& args) {
  TQEventManager::SP().RemoveEvent(tag, this);
  if (Tanquil::TQEventArgBool(args, 0)) FinishedRewardedAds();
}

void AdsManager::FinishedRewardedAds() {
  SdkHost& host = SdkHost::SP();
  const int level = host.CurLevel();
  bool hint = false, answer = false;
  if (host.getLevelHint && host.getLevelHint(level, hint, answer)) {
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
