#pragma once
// Owns the ad units by name and listens to the plug-in's ad callbacks. A callback may arrive on
// any thread; it is queued to the main thread (Loom) with its arguments, and the unit is looked up
// and called only there.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "game/framework/TQEventManager.h"
#include "game/framework/TQSingleton.h"
#include "game/sdk/TQAdsUnit.h"
#include "game/sdk/TQPluginSDK.h"

namespace TQPluginSDK {

class TQAdsManager : public Tanquil::TQSingleton<TQAdsManager>, public ITQADSListener {
public:
  static constexpr const char* Remove_ADS = "RemoveADS";
  static constexpr const char* RewardedVideoOver_ADS = "RewardedVideoOverADS";

  ~TQAdsManager() override;

  // Initialises the plug-in's ads, becomes its listener, makes sure the main-thread queue exists,
  // then creates and loads each unit in list order (all of them, or only rewarded videos once ads
  // have been removed).
  void Init(std::vector<std::unique_ptr<TQAdsUnit>> list, const std::string& adsConfig, float scaleFactor);

  TQAdsCode ShowAds(const std::string& adsID);
  // Shows the unit, then moves it to the plug-in position of a scene position.
  TQAdsCode ShowAds(const std::string& adsID, engine::Vector3 pos, const engine::Camera* camera);
  void HideAds(const std::string& adsID);
  void ForceUpdatePosition(const std::string& adsID, int32_t x, int32_t y);
  bool AdsIsReady(const std::string& adsID);
  bool AdsIsPermission(const std::string& adsID);
  void Empty() {}

  // ITQADSListener: any thread.
  void onAdLoaded(const std::string& adsID) override;
  void onAdFailedToLoad(const std::string& adsID, const std::string& errorReason) override;
  void onAdStarted(const std::string& adsID) override;
  void onAdOpened(const std::string& adsID) override;
  void onAdClosed(const std::string& adsID) override;
  void onAdLeftApplication(const std::string& adsID) override;
  void onAdRewarded(const std::string& adsID, const std::string& type, float amount) override;
  void onAdCompleted(const std::string& adsID) override;

  // Read-only views.
  TQAdsUnit* Unit(const std::string& adsID) const;
  size_t UnitCount() const { return m_ADSUnits.size(); }
  bool RemoveAds() const { return m_removeAds; }

private:
  friend class Tanquil::TQSingleton<TQAdsManager>;
  TQAdsManager();

  TQAdsUnit* Find(const std::string& adsID);
  void _onRemoveADS(const std::string& tag, const Tanquil::TQEventArgs& args);
  // Queues `call` to run on the main thread with the unit named adsID, if it exists then.
  static void OnMain(const std::string& adsID, void (*call)(TQAdsUnit&, const std::string&), std::string arg = {});

  std::unordered_map<std::string, std::unique_ptr<TQAdsUnit>> m_ADSUnits;
  bool m_removeAds = false;
  TQAdsUnit* m_TQAdsUnit = nullptr;
};

}  // namespace TQPluginSDK
