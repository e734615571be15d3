#pragma once
// One ad unit per ad name. A unit keeps its ad loaded: it loads when created, retries on a
// scheduler timer after a failed load, and loads again after a full-screen ad has closed. Units
// live on the main thread (the ad manager moves every plug-in callback there first).
#include <string>

#include "game/sdk/TQPluginSDK.h"

namespace TQPluginSDK {

enum class TQAdsCode : int {
  None = 0,  // no result to report
  Null = 1,  // no unit with that name
  NoPermission = 2,
  NoReady = 3,  // not loaded
  OK = 4,       // the ad is being shown
  Error = 5,    // the ads side is not initialised
};

class TQAdsUnit {
public:
  TQAdsUnit(std::string adsID, bool isRewardedvideo);
  virtual ~TQAdsUnit();
  TQAdsUnit(const TQAdsUnit&) = delete;
  TQAdsUnit& operator=(const TQAdsUnit&) = delete;

  virtual TQAdsCode ShowAds();
  virtual void HideAds();
  virtual bool AdsIsReady();
  virtual void ForceUpdatePosition(int32_t x, int32_t y);
  virtual void Destory();
  virtual bool IsPermission();
  virtual void onAdLoaded();
  virtual void onAdFailedToLoad();
  virtual void onAdOpened();
  virtual void onAdClosed();
  virtual void onAdLeftApplication();
  virtual void onAdStarted();
  virtual void onAdRewarded(const std::string& type);
  virtual void onAdCompleted();

  // Takes the plug-in's ads object and creates the ad there.
  void Create();
  void Load();
  void SetReLoadTime(float time) { m_ReLoadTime = time; }

  bool IsRewardedVideoAds() const { return m_IsRewardedVideoAds; }
  const std::string& AdsID() const { return m_AdsID; }
  bool IsFailed() const { return m_IsFailed; }
  float ReLoadTime() const { return m_ReLoadTime; }

  // The reload timer (scheduler handler).
  void _timerLoadAds(float dlt);

protected:
  std::string m_AdsID;
  bool m_IsRewardedVideoAds;
  ::TQPluginSDK::TQADSPlugin* m_TQADSPlugin = nullptr;
  float m_ReLoadTime = 45;
  bool m_IsFailed = false;
};

class TQBannerUnit : public TQAdsUnit {
public:
  explicit TQBannerUnit(std::string adsID) : TQAdsUnit(std::move(adsID), false) {}
  TQAdsCode ShowAds() override;
};

class TQInterstitialUnit : public TQAdsUnit {
public:
  explicit TQInterstitialUnit(std::string adsID) : TQAdsUnit(std::move(adsID), false) {}
  ~TQInterstitialUnit() override;

  // autoShow: shows by itself each time the span has passed; time ≤ 0: no limit at all.
  void Init(bool autoShow, float time);

  TQAdsCode ShowAds() override;
  void onAdLoaded() override;
  void onAdFailedToLoad() override;
  void onAdClosed() override;
  void onAdOpened() override;

  void _interstitialTime(float dlt);

  bool TimeFullAuto() const { return m_TimeFullAuto; }
  float FullTime() const { return m_FullTime; }
  bool Timing() const { return m_Timing; }
  float CurTime() const { return m_CurTime; }
  bool TimeFull() const { return m_TimeFull; }

private:
  TQAdsCode _showInterstitial();

  bool m_TimeFullAuto = false;
  float m_FullTime = -1;
  bool m_Timing = false;
  float m_CurTime = 0;
  bool m_TimeFull = false;
};

class TQRewardedvideoUnit : public TQAdsUnit {
public:
  explicit TQRewardedvideoUnit(std::string adsID) : TQAdsUnit(std::move(adsID), true) {}

  TQAdsCode ShowAds() override;
  void onAdLoaded() override;
  void onAdFailedToLoad() override;
  void onAdClosed() override;
  void onAdStarted() override;
  void onAdRewarded(const std::string& type) override;

private:
  // Fires "RewardedVideoOverADS" with whether the video was watched to the end.
  void _rewardedVideoOver(bool isOK);
};

}  // namespace TQPluginSDK
