/*
 * Routes ad requests from the game to units found by name, and plug-in callbacks back to the same
 * units. Requests run directly and answer at once; callbacks go through OnMain, which queues them
 * and does the lookup when they run. Both paths tolerate a unit that has gone, as happens when the
 * RemoveADS event destroys the units that are not rewarded videos. That event also sets a flag
 * which Init reads, so the two may come in either order.
 */
#include "game/sdk/TQAdsManager.h"

#include "game/sdk/Loom.h"

namespace TQPluginSDK {

using Tanquil::TQEventHandler;
using Tanquil::TQEventManager;

TQAdsManager::TQAdsManager() {
  m_ADSUnits.reserve(4);
  TQEventManager::SP().AddEvent(Remove_ADS, TQEventHandler::From<&TQAdsManager::_onRemoveADS>(this), this);
}

TQAdsManager::~TQAdsManager() {
  // The plug-in's threads reach this object through the listener slot: leave it first (this
  // waits for a callback in progress), then nothing can call in any more.
  if (TQPluginSDKMgr::ADSListener() == this) TQPluginSDKMgr::ADSListener(nullptr);
  if (TQEventManager* bus = TQEventManager::Existing()) bus->RemoveAllEvent(this);
}

void TQAdsManager::Init(std::vector<std::unique_ptr<TQAdsUnit>> list, const std::string& adsConfig, float scaleFactor) {
  TQPluginSDKMgr::InitADS(adsConfig, scaleFactor);
  TQPluginSDKMgr::ADSListener(this);
  Tanquil::Loom::Initialize();
  for (auto& unit : list) {
    if (!unit) continue;
    // A unit skipped here is not moved out of `list`, so it is destroyed with the list and Create
    // is not called on it.
    if (!unit->IsRewardedVideoAds() && m_removeAds) continue;
    unit->Create();
    unit->Load();
    std::string id = unit->AdsID();
    // A later unit with the same name takes the place of the earlier one, which the assignment
    // destroys.
    m_ADSUnits[id] = std::move(unit);
  }
}

TQAdsUnit* TQAdsManager::Find(const std::string& adsID) {
  auto it = m_ADSUnits.find(adsID);
  // Unlike Unit(), this also remembers the result, so a miss sets m_TQAdsUnit to null.
  m_TQAdsUnit = it == m_ADSUnits.end() ? nullptr : it->second.get();
  return m_TQAdsUnit;
}

TQAdsUnit* TQAdsManager::Unit(const std::string& adsID) const {
  auto it = m_ADSUnits.find(adsID);
  return it == m_ADSUnits.end() ? nullptr : it->second.get();
}

TQAdsCode TQAdsManager::ShowAds(const std::string& adsID) {
  TQAdsUnit* u = Find(adsID);
  return u ? u->ShowAds() : TQAdsCode::Null;
}

TQAdsCode TQAdsManager::ShowAds(const std::string& adsID, engine::Vector3 pos, const engine::Camera* camera) {
  TQAdsUnit* u = Find(adsID);
  if (!u) return TQAdsCode::Null;
  TQIntPair p = TQPluginSDKUtils::GetCustomBannerPosition(pos, camera);
  TQAdsCode code = u->ShowAds();
  // The move follows whatever code ShowAds returned, and only that code is reported.
  u->ForceUpdatePosition(p.x, p.y);
  return code;
}

void TQAdsManager::HideAds(const std::string& adsID) {
  if (TQAdsUnit* u = Find(adsID)) u->HideAds();
}

void TQAdsManager::ForceUpdatePosition(const std::string& adsID, int32_t x, int32_t y) {
  if (TQAdsUnit* u = Find(adsID)) u->ForceUpdatePosition(x, y);
}

bool TQAdsManager::AdsIsReady(const std::string& adsID) {
  TQAdsUnit* u = Find(adsID);
  return u && u->AdsIsReady();
}

bool TQAdsManager::AdsIsPermission(const std::string& adsID) {
  TQAdsUnit* u = Find(adsID);
  return u && u->IsPermission();
}

void TQAdsManager::_onRemoveADS(const std::string&, const Tanquil::TQEventArgs&) {
  m_removeAds = true;
  for (auto it = m_ADSUnits.begin(); it != m_ADSUnits.end();) {
    if (it->second->IsRewardedVideoAds()) {
      ++it;
      continue;
    }
    it->second->Destory();
    // The remembered pointer must be cleared before erase frees the unit, or it would dangle.
    if (m_TQAdsUnit == it->second.get()) m_TQAdsUnit = nullptr;
    it = m_ADSUnits.erase(it);
  }
}

// --- callbacks ------------------------------------------------------------------------------------

void TQAdsManager::OnMain(const std::string& adsID, void (*call)(TQAdsUnit&, const std::string&), std::string arg) {
  // Name and argument are captured by value because the caller's strings may be gone when the
  // action runs. The manager is looked up then, not captured: if it has gone, or RemoveADS has
  // erased the unit since the callback, the call is dropped.
  Tanquil::Loom::QueueOnMainThread([adsID, call, arg = std::move(arg)](const std::any&) {
    TQAdsManager* m = TQAdsManager::Existing();
    if (!m) return;
    if (TQAdsUnit* u = m->Find(adsID)) call(*u, arg);
  });
}

void TQAdsManager::onAdLoaded(const std::string& adsID) {
  OnMain(adsID, [](TQAdsUnit& u, const std::string&) { u.onAdLoaded(); });
}
void TQAdsManager::onAdFailedToLoad(const std::string& adsID, const std::string&) {
  OnMain(adsID, [](TQAdsUnit& u, const std::string&) { u.onAdFailedToLoad(); });
}
void TQAdsManager::onAdStarted(const std::string& adsID) {
  OnMain(adsID, [](TQAdsUnit& u, const std::string&) { u.onAdStarted(); });
}
void TQAdsManager::onAdOpened(const std::string& adsID) {
  OnMain(adsID, [](TQAdsUnit& u, const std::string&) { u.onAdOpened(); });
}
void TQAdsManager::onAdClosed(const std::string& adsID) {
  OnMain(adsID, [](TQAdsUnit& u, const std::string&) { u.onAdClosed(); });
}
void TQAdsManager::onAdLeftApplication(const std::string& adsID) {
  OnMain(adsID, [](TQAdsUnit& u, const std::string&) { u.onAdLeftApplication(); });
}
void TQAdsManager::onAdRewarded(const std::string& adsID, const std::string& type, float) {
  // Only the reward type travels on; the amount is ignored.
  OnMain(
      adsID, [](TQAdsUnit& u, const std::string& t) { u.onAdRewarded(t); }, type);
}
void TQAdsManager::onAdCompleted(const std::string& adsID) {
  OnMain(adsID, [](TQAdsUnit& u, const std::string&) { u.onAdCompleted(); });
}

}  // namespace TQPluginSDK
