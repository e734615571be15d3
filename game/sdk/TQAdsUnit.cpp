/*
 * Turns ad requests into plug-in calls under the unit's name and decides, by kind of ad, which
 * show requests go through. Create fetches the plug-in object; without one, the forwarding calls
 * do nothing and the readiness and permission queries answer false. Banners are shown without a
 * check, interstitials pass a time gate and a readiness check, and rewarded videos need permission
 * and readiness. Load results set the failed flag and start or stop the retry timer.
 */
#include "game/sdk/TQAdsUnit.h"

#include "game/framework/TQEventManager.h"
#include "game/framework/TQSchedule.h"
#include "game/sdk/TQAdsManager.h"

namespace TQPluginSDK {

using Tanquil::TQLoopHandler;
using Tanquil::TQSchedule;

namespace {
// Adding and removing the retry timer both build their handler here, so the two name the same
// method and target.
TQLoopHandler ReloadHandler(TQAdsUnit* u) { return TQLoopHandler::From<&TQAdsUnit::_timerLoadAds>(u); }
}  // namespace

TQAdsUnit::TQAdsUnit(std::string adsID, bool isRewardedvideo)
    : m_AdsID(std::move(adsID)), m_IsRewardedVideoAds(isRewardedvideo) {}

TQAdsUnit::~TQAdsUnit() {
  // The scheduler holds this unit as the target of its timers; a unit that goes (RemoveADS) must
  // not be called by them afterwards.
  if (TQSchedule* s = TQSchedule::Existing()) s->RemoveAllSchedule(this);
}

void TQAdsUnit::Create() {
  m_TQADSPlugin = TQPluginSDKMgr::TQADSPlugin();
  if (m_TQADSPlugin) m_TQADSPlugin->Create(m_AdsID);
}

void TQAdsUnit::Load() {
  if (m_TQADSPlugin) m_TQADSPlugin->LoadAds(m_AdsID);
}

TQAdsCode TQAdsUnit::ShowAds() { return TQAdsCode::None; }

void TQAdsUnit::HideAds() {
  if (m_TQADSPlugin) m_TQADSPlugin->HideAds(m_AdsID);
}

bool TQAdsUnit::AdsIsReady() { return m_TQADSPlugin && m_TQADSPlugin->AdsIsReady(m_AdsID); }

void TQAdsUnit::ForceUpdatePosition(int32_t x, int32_t y) {
  if (m_TQADSPlugin) m_TQADSPlugin->ForceUpdatePosition(m_AdsID, x, y);
}

void TQAdsUnit::Destory() {
  if (m_TQADSPlugin) m_TQADSPlugin->Destory(m_AdsID);
}

bool TQAdsUnit::IsPermission() { return m_TQADSPlugin && m_TQADSPlugin->IsPermission(m_AdsID); }

void TQAdsUnit::onAdLoaded() {
  m_IsFailed = false;
  // A loaded ad needs no more retries; left in place, the repeating timer would go on calling
  // Load.
  TQSchedule::SP().RemoveSchedule(ReloadHandler(this), this);
}

void TQAdsUnit::onAdFailedToLoad() {
  m_IsFailed = true;
  // Adding it again while it runs restarts the interval: one timer, 45 s after the last failure.
  TQSchedule::SP().AddScheduleTimer(ReloadHandler(this), this, m_ReLoadTime, 0.f, -1, 1000, false);
}

void TQAdsUnit::onAdOpened() {}
void TQAdsUnit::onAdClosed() {}
void TQAdsUnit::onAdLeftApplication() {}
void TQAdsUnit::onAdStarted() {}
void TQAdsUnit::onAdRewarded(const std::string&) {}
void TQAdsUnit::onAdCompleted() {}

void TQAdsUnit::_timerLoadAds(float) { Load(); }

// --- banner -----------------------------------------------------------------------------------------

TQAdsCode TQBannerUnit::ShowAds() {
  if (m_TQADSPlugin) m_TQADSPlugin->ShowAds(m_AdsID);
  // None, not OK: readiness was not checked, so there is no result to vouch for.
  return TQAdsCode::None;
}

// --- interstitial -----------------------------------------------------------------------------------

TQInterstitialUnit::~TQInterstitialUnit() = default;

void TQInterstitialUnit::Init(bool autoShow, float time) {
  m_TimeFullAuto = autoShow;
  m_FullTime = time;
  // With no positive span the frame step is never scheduled, and ShowAds lets manual requests
  // through on readiness alone.
  if (time > 0) {
    m_Timing = true;
    TQSchedule::SP().AddScheduleEntry(TQLoopHandler::From<&TQInterstitialUnit::_interstitialTime>(this), this, 500,
                                      false);
  }
}

TQAdsCode TQInterstitialUnit::_showInterstitial() {
  if (!AdsIsReady()) return TQAdsCode::NoReady;
  // Needs no null check: AdsIsReady has just answered true, which it does only with a plug-in
  // object.
  m_TQADSPlugin->ShowAds(m_AdsID);
  return TQAdsCode::OK;
}

TQAdsCode TQInterstitialUnit::ShowAds() {
  // In auto mode the frame step does the showing, so a manual request is refused.
  if (m_TimeFullAuto) return TQAdsCode::None;
  if (m_FullTime <= 0) return _showInterstitial();
  if (!m_TimeFull) return TQAdsCode::None;
  TQAdsCode code = _showInterstitial();
  // The span is used up only by an ad that was shown. With a span of 60, a request at 30 s gets
  // None; one at 70 s that finds no ad gets NoReady and may be repeated at once, while OK starts a
  // new 60 s wait.
  if (code == TQAdsCode::OK) {
    m_TimeFull = false;
    m_Timing = true;
  }
  return code;
}

void TQInterstitialUnit::_interstitialTime(float dlt) {
  if (!m_Timing) return;
  m_CurTime += dlt;
  if (m_CurTime < m_FullTime) return;
  if (!m_TimeFullAuto) {
    m_TimeFull = true;
    // Counting stops until ShowAds succeeds, so waiting time does not add up: a player who asks
    // late gets one ad and then waits a full span again.
    m_Timing = false;
    m_CurTime = 0;
    return;
  }
  // Auto-show: keep counting (and retry every frame) until an ad actually shows.
  if (!m_IsFailed && _showInterstitial() == TQAdsCode::OK) m_CurTime = 0;
}

void TQInterstitialUnit::onAdLoaded() { TQAdsUnit::onAdLoaded(); }
void TQInterstitialUnit::onAdFailedToLoad() { TQAdsUnit::onAdFailedToLoad(); }

void TQInterstitialUnit::onAdClosed() {
  // Undoes the setting made in onAdOpened; the Load that follows fetches the ad for the next show.
  TQPluginSDKMgr::SetAppPauseOnBackground(false);
  Load();
}

void TQInterstitialUnit::onAdOpened() { TQPluginSDKMgr::SetAppPauseOnBackground(true); }

// --- rewarded video ---------------------------------------------------------------------------------

TQAdsCode TQRewardedvideoUnit::ShowAds() {
  // Permission is tested first, so a unit lacking both reports NoPermission rather than NoReady.
  if (!IsPermission()) return TQAdsCode::NoPermission;
  if (!AdsIsReady()) return TQAdsCode::NoReady;
  m_TQADSPlugin->ShowAds(m_AdsID);
  return TQAdsCode::OK;
}

void TQRewardedvideoUnit::onAdLoaded() { TQAdsUnit::onAdLoaded(); }
void TQRewardedvideoUnit::onAdFailedToLoad() { TQAdsUnit::onAdFailedToLoad(); }

void TQRewardedvideoUnit::onAdClosed() {
  TQPluginSDKMgr::SetAppPauseOnBackground(false);
  Load();
}

// The pause setting goes on at the start of the video, not at its opening as for interstitials,
// and onAdClosed turns it off.
void TQRewardedvideoUnit::onAdStarted() { TQPluginSDKMgr::SetAppPauseOnBackground(true); }

// The match is exact and case-sensitive: "complete" sends true, any other type sends false.
// Listeners therefore hear of an unfinished video only if the plug-in reports a reward callback
// for it.
void TQRewardedvideoUnit::onAdRewarded(const std::string& type) { _rewardedVideoOver(type == "complete"); }

void TQRewardedvideoUnit::_rewardedVideoOver(bool isOK) {
  Tanquil::TQEventManager::SP().ExecuteEvent(TQAdsManager::RewardedVideoOver_ADS, {Tanquil::TQEventValue{isOK}});
}

}  // namespace TQPluginSDK
