#pragma once
// The ads API of the game screens: a static facade over one exchangeable adapter. Until an adapter
// is installed every call is dropped and every query answers 0 or false.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/sdk/TQAdsUnit.h"

namespace engine {
class Camera;
}

class IADSAdapter {
public:
  virtual ~IADSAdapter() = default;
  virtual void ShowBanner(const std::string& adsID) = 0;
  virtual void ShowBanner(const std::string& adsID, engine::Vector3 pos, const engine::Camera* camera) = 0;
  virtual void HideBanner(const std::string& adsID) = 0;
  virtual void ForceUpdatePosition(const std::string& adsID, int32_t x, int32_t y) = 0;
  virtual void PreLoadInterstitial() = 0;
  virtual void PreLoadRewardedVideo() = 0;
  // TQAdsCode values.
  virtual int ShowInterstitial() = 0;
  virtual int ShowRewardedVideo() = 0;
  virtual bool AdsIsPermission(const std::string& adsID) = 0;
  virtual bool AdsIsReady(const std::string& adsID) = 0;
};

class EXADSManager {
public:
  static constexpr const char* RewardedVideoOver_ADS = "RewardedVideoOverADS";

  // The four ad names. The production adapter may append "-zh" to all of them once, for the rest
  // of the run (of the current Runtime).
  static const std::string& BannerAdsID();
  static const std::string& RectAdsID();
  static const std::string& InterstitialAdsID();
  static const std::string& RewardedvideoAdsID();
  static void BannerAdsID(std::string id);
  static void RectAdsID(std::string id);
  static void InterstitialAdsID(std::string id);
  static void RewardedvideoAdsID(std::string id);

  // Installs (replaces) the adapter; null removes it.
  static void Init(std::shared_ptr<IADSAdapter> adapter);
  static IADSAdapter* m_ADSAdapter();

  static void ShowBanner(const std::string& adsID);
  static void ShowBanner(const std::string& adsID, engine::Vector3 pos, const engine::Camera* camera);
  static void HideBanner(const std::string& adsID);
  static void ForceUpdatePosition(const std::string& adsID, int32_t x, int32_t y);
  static void PreLoadInterstitial();
  static void PreLoadRewardedVideo();
  static int ShowInterstitial();
  static int ShowRewardedVideo();
  static bool AdsIsPermission(const std::string& adsID);
  static bool AdsIsReady(const std::string& adsID);
};

// The production adapter: creates the four units and drives the ad manager.
class TQAdsToEXAdsAdpater : public IADSAdapter {
public:
  // Once; later calls do nothing. isZhAds: name the ads for the Chinese ad networks (on a
  // Chinese-language system) — the start-up passes true exactly when not running on Android.
  void Init(const std::string& adsConfig, float scaleFactor, bool isZhAds);
  bool IsInit() const { return m_Init; }

  void ShowBanner(const std::string& adsID) override;
  void ShowBanner(const std::string& adsID, engine::Vector3 pos, const engine::Camera* camera) override;
  void HideBanner(const std::string& adsID) override;
  void ForceUpdatePosition(const std::string& adsID, int32_t x, int32_t y) override;
  void PreLoadInterstitial() override {}
  void PreLoadRewardedVideo() override {}
  int ShowInterstitial() override;
  int ShowRewardedVideo() override;
  bool AdsIsPermission(const std::string& adsID) override;
  bool AdsIsReady(const std::string& adsID) override;

private:
  std::vector<std::unique_ptr<TQPluginSDK::TQAdsUnit>> createTQAdsUnit(bool isZhAds);
  std::unique_ptr<TQPluginSDK::TQAdsUnit> createBanner();
  std::unique_ptr<TQPluginSDK::TQAdsUnit> createRect();
  std::unique_ptr<TQPluginSDK::TQAdsUnit> createInterstitial();
  std::unique_ptr<TQPluginSDK::TQAdsUnit> createRewardedvideo();

  bool m_Init = false;
};

// A development adapter that pretends every ad is there; a rewarded video completes at once.
class AdsDebug : public IADSAdapter {
public:
  void ShowBanner(const std::string&) override {}
  void ShowBanner(const std::string&, engine::Vector3, const engine::Camera*) override {}
  void HideBanner(const std::string&) override {}
  void ForceUpdatePosition(const std::string&, int32_t, int32_t) override {}
  void PreLoadInterstitial() override {}
  void PreLoadRewardedVideo() override {}
  int ShowInterstitial() override { return static_cast<int>(TQPluginSDK::TQAdsCode::OK); }
  int ShowRewardedVideo() override;
  bool AdsIsPermission(const std::string&) override { return true; }
  bool AdsIsReady(const std::string&) override { return true; }
};
