#pragma once
// The platform plug-in on desktops: an in-process emulator that behaves like the phone's plug-in
// as far as the game can tell. Ads load after a short delay and report from a worker thread (so
// the main-thread queue is exercised for real); shown ads are overlays above everything (see
// TQPluginEmulatorView); analytics events are appended as JSON lines to "analytics.jsonl" in the
// persistent data folder; the store channel and whether ads fill come from the command line.
//
// Time is the engine clock's real time, so a headless run with its virtual clock is exact.
// Main thread only, apart from the reporting worker it owns.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Object.h"
#include "game/sdk/TQDialogManager.h"
#include "game/sdk/TQPluginSDK.h"

namespace TQPluginSDK {

// Command-line settings of the emulator, per Runtime. Set them before the plug-in starts.
struct TQPluginEmulatorSettings {
  bool adsFill = true;     // --ads fill|fail: whether loads succeed
  std::string channel;     // --channel: the store channel the plug-in reports
  double loadDelay = 0.5;  // seconds from LoadAds to its report
  double interstitialAutoClose = 5;
  double videoLength = 4;  // seconds a rewarded video plays before it completes

  static TQPluginEmulatorSettings& SP();
  // "fill" or "fail"; anything else is refused with a logged error. Returns whether it was taken.
  static bool SetAdsOption(const std::string& value);
  static void SetChannel(std::string channel);
};

enum class EmulatedAdKind { Banner, Rect, Interstitial, RewardedVideo, Unknown };
// By the name's stem ("banner", "rect", "interstitial", "rewardedvideo", with or without "-zh").
EmulatedAdKind EmulatedAdKindOf(const std::string& name);

struct EmulatedAd {
  std::string name;
  EmulatedAdKind kind = EmulatedAdKind::Unknown;
  bool loading = false;
  bool loaded = false;
  bool showing = false;
  bool wantShown = false;  // banners asked for before they have loaded show once they have
  double loadDue = 0;
  double shownAt = 0;
  bool hasPosition = false;
  int32_t x = 0, y = 0;  // screen pixels, origin top-left
};

// The emulated dialogs: the plug-in's quit question and the native dialog plug-in's boxes.
struct EmulatedDialog {
  int32_t id = 0;
  std::string title;
  std::string msg;
  std::string ok;     // empty: no confirming button
  std::string close;  // the other button
  std::function<void(bool)> answer;
};

class EmulatedDialogs {
public:
  static EmulatedDialogs& SP();
  int32_t Show(EmulatedDialog d);
  // The button of dialog `id`: true confirms. Unknown ids do nothing. Returns whether it was open.
  bool Answer(int32_t id, bool ok);
  bool Dismiss(int32_t id);
  bool IsOpen(int32_t id) const;
  const std::vector<EmulatedDialog>& open() const { return m_open; }
  const EmulatedDialog* Top() const { return m_open.empty() ? nullptr : &m_open.back(); }

private:
  std::vector<EmulatedDialog> m_open;
  int32_t m_nextId = 1;
};

// The native dialog plug-in on desktops: a dialog overlay answering through TQDialogManager's
// OnSubmit / OnCancel, the way the phone's plug-in answers.
std::shared_ptr<ITQNativeDialogPlugin> MakeEmulatedDialogPlugin();

class TQPluginEmulator : public TQSystem {
public:
  TQPluginEmulator();
  ~TQPluginEmulator() override;

  // The emulator the plug-in facade holds, if that is what it holds.
  static TQPluginEmulator* Current();

  void InitADS(const std::string& adsCfg, float scaleFactor) override;
  void InitAnalysis(const std::string& analysisCfg) override;
  void InitOtherSDK(const std::string& otherSDKCfg) override;
  void SetAppPauseOnBackground(bool pause) override { m_pauseOnBackground = pause; }
  // Asks whether to quit and quits the application on confirmation; while the question is open,
  // cancels it instead.
  void ExiteGame() override;
  std::string ChannelName() override;
  ::TQPluginSDK::TQADSPlugin* TQADSPlugin() override { return m_ads.get(); }
  ::TQPluginSDK::TQAnalysisPlugin* TQAnalysisPlugin() override { return m_analysis.get(); }
  ::TQPluginSDK::TQOtherSDKPlugin* TQOtherSDKPlugin() override { return m_other.get(); }

  // --- the ads side, as the plug-in objects and the overlays see it ---------------------------
  void Create(const std::string& name);
  void LoadAds(const std::string& name);
  void ShowAds(const std::string& name);
  void HideAds(const std::string& name);
  bool AdsIsReady(const std::string& name) const;
  void ForceUpdatePosition(const std::string& name, int32_t x, int32_t y);
  void Destory(const std::string& name);

  // Closes the interstitial on show (its "AdClose" button).
  void CloseInterstitial();
  // Leaves the rewarded video on show before its end (its "AdSkip" button).
  void SkipVideo();
  // Seconds left of the video on show; 0 when none.
  double VideoRemaining() const;

  // Per frame, from the emulator's scene object: due loads report, the interstitial closes by
  // itself, a video that has played to its end completes.
  void Step();

  const std::map<std::string, EmulatedAd>& ads() const { return m_adsState; }
  const EmulatedAd* Find(EmulatedAdKind kind) const;
  bool pauseOnBackground() const { return m_pauseOnBackground; }
  float scaleFactor() const { return m_scaleFactor; }
  const std::string& analyticsPath() const { return m_analyticsPath; }
  void AppendAnalytics(const std::string& eventID, const TQAnalysisParams* parameters);

private:
  class Ads;
  class Analysis;
  class Other;

  double Now() const;
  // Hands the calls to the reporting worker, which makes them as the plug-in would from a thread
  // of its own, and waits until it has: the listener has then queued them, so what the game sees
  // does not depend on how the threads happen to be scheduled.
  void Report(std::vector<std::function<void(ITQADSListener&)>> calls);
  void Worker();
  void EnsureDriver();

  std::unique_ptr<::TQPluginSDK::TQADSPlugin> m_ads;
  std::unique_ptr<::TQPluginSDK::TQAnalysisPlugin> m_analysis;
  std::unique_ptr<::TQPluginSDK::TQOtherSDKPlugin> m_other;
  std::map<std::string, EmulatedAd> m_adsState;
  bool m_pauseOnBackground = false;
  float m_scaleFactor = 1;
  std::string m_analyticsPath;
  static constexpr double kBackKeyDebounce = 0.3;  // seconds
  int32_t m_quitDialog = 0;                        // the quit question last shown, 0 when none
  double m_quitShownAt = 0;
  engine::Ref<engine::Object> m_driver;

  std::mutex m_jobsMutex;
  std::condition_variable m_jobsCv;
  std::deque<std::function<void()>> m_jobs;
  bool m_stop = false;
  std::thread m_worker;
};

}  // namespace TQPluginSDK
