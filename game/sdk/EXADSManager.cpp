/*
 * Routes ad calls from a static facade through the installed adapter to the ad manager. The ad
 * names live beside the adapter in per-Runtime state, and the production adapter both renames them
 * and reads them back when it builds its units and shows full-screen ads. Its Init has to run
 * before its other calls have any effect; until then they are dropped or answer Error or false.
 * The debug adapter bypasses the manager and reports a finished video straight on the event bus.
 */
#include "game/sdk/EXADSManager.h"

#include "engine/core/Runtime.h"
#include "game/framework/TQEventManager.h"
#include "game/sdk/EXHelpUtils.h"
#include "game/sdk/TQAdsManager.h"

using TQPluginSDK::TQAdsCode;
using TQPluginSDK::TQAdsManager;
using TQPluginSDK::TQAdsUnit;

namespace {

// The facade's state belongs to the current Runtime: a renamed ad name or an installed adapter
// never leaks into the next one.
struct EXADSState {
  std::string banner = "banner";
  std::string rect = "rect";
  std::string interstitial = "interstitial";
  std::string rewardedvideo = "rewardedvideo";
  std::shared_ptr<IADSAdapter> adapter;
};

EXADSState& State() { return engine::Runtime::Current().Get<EXADSState>(); }
// The pointer is borrowed: the state holds the shared_ptr, and installing another adapter can
// destroy this one. Fetch it for each call rather than keeping it.
IADSAdapter* Adapter() { return State().adapter.get(); }

int Code(TQAdsCode c) { return static_cast<int>(c); }

}  // namespace

const std::string& EXADSManager::BannerAdsID() { return State().banner; }
const std::string& EXADSManager::RectAdsID() { return State().rect; }
const std::string& EXADSManager::InterstitialAdsID() { return State().interstitial; }
const std::string& EXADSManager::RewardedvideoAdsID() { return State().rewardedvideo; }
// A rename belongs before the units are built, since each unit is constructed with the name
// current at that moment, while later show calls look the name up again. The two must agree for
// the manager to find the ad.
void EXADSManager::BannerAdsID(std::string id) { State().banner = std::move(id); }
void EXADSManager::RectAdsID(std::string id) { State().rect = std::move(id); }
void EXADSManager::InterstitialAdsID(std::string id) { State().interstitial = std::move(id); }
void EXADSManager::RewardedvideoAdsID(std::string id) { State().rewardedvideo = std::move(id); }

void EXADSManager::Init(std::shared_ptr<IADSAdapter> adapter) { State().adapter = std::move(adapter); }
IADSAdapter* EXADSManager::m_ADSAdapter() { return Adapter(); }

void EXADSManager::ShowBanner(const std::string& adsID) {
  if (IADSAdapter* a = Adapter()) a->ShowBanner(adsID);
}
void EXADSManager::ShowBanner(const std::string& adsID, engine::Vector3 pos, const engine::Camera* camera) {
  if (IADSAdapter* a = Adapter()) a->ShowBanner(adsID, pos, camera);
}
void EXADSManager::HideBanner(const std::string& adsID) {
  if (IADSAdapter* a = Adapter()) a->HideBanner(adsID);
}
void EXADSManager::ForceUpdatePosition(const std::string& adsID, int32_t x, int32_t y) {
  if (IADSAdapter* a = Adapter()) a->ForceUpdatePosition(adsID, x, y);
}
void EXADSManager::PreLoadInterstitial() {
  if (IADSAdapter* a = Adapter()) a->PreLoadInterstitial();
}
void EXADSManager::PreLoadRewardedVideo() {
  if (IADSAdapter* a = Adapter()) a->PreLoadRewardedVideo();
}
// None is the answer without an adapter; a production adapter that is installed but not
// initialised answers Error.
int EXADSManager::ShowInterstitial() {
  IADSAdapter* a = Adapter();
  return a ? a->ShowInterstitial() : Code(TQAdsCode::None);
}
int EXADSManager::ShowRewardedVideo() {
  IADSAdapter* a = Adapter();
  return a ? a->ShowRewardedVideo() : Code(TQAdsCode::None);
}
bool EXADSManager::AdsIsPermission(const std::string& adsID) {
  IADSAdapter* a = Adapter();
  return a && a->AdsIsPermission(adsID);
}
bool EXADSManager::AdsIsReady(const std::string& adsID) {
  IADSAdapter* a = Adapter();
  return a && a->AdsIsReady(adsID);
}

// --- production adapter -----------------------------------------------------------------------------

void TQAdsToEXAdsAdpater::Init(const std::string& adsConfig, float scaleFactor, bool isZhAds) {
  // Besides sparing the manager a second start, this keeps one adapter from running
  // createTQAdsUnit twice, which would turn "banner-zh" into "banner-zh-zh".
  if (m_Init) return;
  TQAdsManager::SP().Init(createTQAdsUnit(isZhAds), adsConfig, scaleFactor);
  // Set last, so the methods below do not forward anything until the manager has its units and
  // configuration.
  m_Init = true;
}

std::vector<std::unique_ptr<TQAdsUnit>> TQAdsToEXAdsAdpater::createTQAdsUnit(bool isZhAds) {
  // Both conditions must hold: with isZhAds true, a system language of "en" or "zh-hk" still keeps
  // the plain names. On "zh-cn", "rect" becomes "rect-zh". The renaming comes before the create
  // calls because they read the names from the facade.
  if (isZhAds && EXHelpUtils::SystemLanguage() == "zh-cn") {
    EXADSManager::BannerAdsID(EXADSManager::BannerAdsID() + "-zh");
    EXADSManager::RectAdsID(EXADSManager::RectAdsID() + "-zh");
    EXADSManager::InterstitialAdsID(EXADSManager::InterstitialAdsID() + "-zh");
    EXADSManager::RewardedvideoAdsID(EXADSManager::RewardedvideoAdsID() + "-zh");
  }
  std::vector<std::unique_ptr<TQAdsUnit>> list;
  list.push_back(createBanner());
  list.push_back(createRect());
  list.push_back(createInterstitial());
  list.push_back(createRewardedvideo());
  return list;
}

std::unique_ptr<TQAdsUnit> TQAdsToEXAdsAdpater::createBanner() {
  auto u = std::make_unique<TQPluginSDK::TQBannerUnit>(EXADSManager::BannerAdsID());
  u->SetReLoadTime(45);
  return u;
}

// The boxed ad is a banner unit under another name, so ShowBanner and HideBanner serve both and
// adsID tells them apart.
std::unique_ptr<TQAdsUnit> TQAdsToEXAdsAdpater::createRect() {
  auto u = std::make_unique<TQPluginSDK::TQBannerUnit>(EXADSManager::RectAdsID());
  u->SetReLoadTime(45);
  return u;
}

std::unique_ptr<TQAdsUnit> TQAdsToEXAdsAdpater::createInterstitial() {
  auto u = std::make_unique<TQPluginSDK::TQInterstitialUnit>(EXADSManager::InterstitialAdsID());
  u->Init(false, -1);
  u->SetReLoadTime(45);
  return u;
}

std::unique_ptr<TQAdsUnit> TQAdsToEXAdsAdpater::createRewardedvideo() {
  auto u = std::make_unique<TQPluginSDK::TQRewardedvideoUnit>(EXADSManager::RewardedvideoAdsID());
  u->SetReLoadTime(45);
  return u;
}

void TQAdsToEXAdsAdpater::ShowBanner(const std::string& adsID) {
  if (m_Init) TQAdsManager::SP().ShowAds(adsID);
}
void TQAdsToEXAdsAdpater::ShowBanner(const std::string& adsID, engine::Vector3 pos, const engine::Camera* camera) {
  if (m_Init) TQAdsManager::SP().ShowAds(adsID, pos, camera);
}
void TQAdsToEXAdsAdpater::HideBanner(const std::string& adsID) {
  if (m_Init) TQAdsManager::SP().HideAds(adsID);
}
void TQAdsToEXAdsAdpater::ForceUpdatePosition(const std::string& adsID, int32_t x, int32_t y) {
  if (m_Init) TQAdsManager::SP().ForceUpdatePosition(adsID, x, y);
}
int TQAdsToEXAdsAdpater::ShowInterstitial() {
  if (!m_Init) return Code(TQAdsCode::Error);
  // The name is read at call time, which picks up the suffix that createTQAdsUnit may have added.
  return Code(TQAdsManager::SP().ShowAds(EXADSManager::InterstitialAdsID()));
}
int TQAdsToEXAdsAdpater::ShowRewardedVideo() {
  if (!m_Init) return Code(TQAdsCode::Error);
  return Code(TQAdsManager::SP().ShowAds(EXADSManager::RewardedvideoAdsID()));
}
// Before Init this answers false without touching the manager, which AdsUtils reports to the
// player as a missing permission.
bool TQAdsToEXAdsAdpater::AdsIsPermission(const std::string& adsID) {
  return m_Init && TQAdsManager::SP().AdsIsPermission(adsID);
}
bool TQAdsToEXAdsAdpater::AdsIsReady(const std::string& adsID) {
  return m_Init && TQAdsManager::SP().AdsIsReady(adsID);
}

// --- development adapter ----------------------------------------------------------------------------

int AdsDebug::ShowRewardedVideo() {
  // Raised before this method returns, so listeners must already be registered. The single true
  // argument is what AdsUtils reads as watched to the end.
  Tanquil::TQEventManager::SP().ExecuteEvent(EXADSManager::RewardedVideoOver_ADS, {Tanquil::TQEventValue{true}});
  return Code(TQAdsCode::OK);
}
