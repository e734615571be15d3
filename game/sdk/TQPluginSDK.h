#pragma once
// The game's side of the platform plug-in: an abstract platform system handing out three plug-in
// objects (ads, analytics, other SDKs), the ad callback interface, and the static facade the rest
// of the game goes through.
//
// Threads: everything here is main-thread only except the ad listener, which the plug-in calls on
// threads of its own. The listener slot is therefore guarded, and reaching the listener from such a
// thread goes through ForwardToListener so that the listener cannot be destroyed mid-call.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace TQPluginSDK {

// A value of an analytics parameter: a text, a number, or nothing.
using TQAnalysisValue = std::variant<std::monostate, std::string, double, int64_t>;
using TQAnalysisParams = std::map<std::string, TQAnalysisValue>;

class TQADSPlugin {
public:
  virtual ~TQADSPlugin() = default;
  virtual void Create(const std::string& name) = 0;
  virtual void LoadAds(const std::string& name) = 0;
  virtual void ShowAds(const std::string& name) = 0;
  virtual void HideAds(const std::string& name) = 0;
  virtual bool AdsIsReady(const std::string& name) = 0;
  // Screen pixels, origin at the top-left.
  virtual void ForceUpdatePosition(const std::string& name, int32_t x, int32_t y) = 0;
  virtual void Destory(const std::string& name) = 0;
  virtual bool IsPermission(const std::string& name) = 0;
};

class TQAnalysisPlugin {
public:
  virtual ~TQAnalysisPlugin() = default;
  // `parameters` null: an event without parameters.
  virtual void CustomEvent(const std::string& eventID, const TQAnalysisParams* parameters) = 0;
};

class TQOtherSDKPlugin {
public:
  virtual ~TQOtherSDKPlugin() = default;
  virtual void CustomMethod(const std::string& sdkName, const std::string& methodName);
};

// The ad callbacks. The plug-in may call them on any thread.
class ITQADSListener {
public:
  virtual ~ITQADSListener() = default;
  virtual void onAdLoaded(const std::string& adsID) = 0;
  virtual void onAdFailedToLoad(const std::string& adsID, const std::string& errorReason) = 0;
  virtual void onAdStarted(const std::string& adsID) = 0;
  virtual void onAdOpened(const std::string& adsID) = 0;
  virtual void onAdClosed(const std::string& adsID) = 0;
  virtual void onAdLeftApplication(const std::string& adsID) = 0;
  virtual void onAdRewarded(const std::string& adsID, const std::string& type, float amount) = 0;
  virtual void onAdCompleted(const std::string& adsID) = 0;
};

// A platform's plug-in. The plug-in objects belong to the system and stay null until the matching
// initialisation has run.
class TQSystem {
public:
  virtual ~TQSystem() = default;
  virtual void InitADS(const std::string& adsCfg, float scaleFactor) = 0;
  virtual void InitAnalysis(const std::string& analysisCfg) = 0;
  virtual void InitOtherSDK(const std::string& otherSDKCfg) = 0;
  virtual void SetAppPauseOnBackground(bool pause);
  virtual void ExiteGame();
  virtual std::string ChannelName() = 0;
  // (Qualified: inside the class the member names hide the type names.)
  virtual ::TQPluginSDK::TQADSPlugin* TQADSPlugin() = 0;
  virtual ::TQPluginSDK::TQAnalysisPlugin* TQAnalysisPlugin() = 0;
  virtual ::TQPluginSDK::TQOtherSDKPlugin* TQOtherSDKPlugin() = 0;
};

// The static facade. The system belongs to the current Runtime (each test starts without one).
class TQPluginSDKMgr {
public:
  // Takes the system; a null system throws std::invalid_argument("System is Null").
  static void Init(std::unique_ptr<TQSystem> system);
  // The stored system, or null before Init.
  static TQSystem* System();

  static void InitADS(const std::string& adsCfg, float scaleFactor);
  static void InitAnalysis(const std::string& analysisCfg);
  static void InitOtherSDK(const std::string& otherSDKCfg);
  static void ExiteGame();
  static void SetAppPauseOnBackground(bool pause);
  // "" and null plug-ins before Init.
  static std::string ChannelName();
  static ::TQPluginSDK::TQADSPlugin* TQADSPlugin();
  static ::TQPluginSDK::TQAnalysisPlugin* TQAnalysisPlugin();
  static ::TQPluginSDK::TQOtherSDKPlugin* TQOtherSDKPlugin();

  // The ad listener. Whoever installs a listener removes it (sets null) before it is destroyed.
  static ITQADSListener* ADSListener();
  static void ADSListener(ITQADSListener* listener);
  // Calls `call` with the listener, if there is one, while holding the listener slot, so that the
  // listener cannot be removed and destroyed during the call. Safe from any thread; `call` must be
  // short, and must neither install or remove listeners nor call into the plug-in (a plug-in that
  // reports from its own thread and waits for it would then wait forever).
  static void ForwardToListener(const std::function<void(ITQADSListener&)>& call);
};

struct TQIntPair {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TQIntPair&) const = default;
};

class TQPluginSDKUtils {
public:
  // The plug-in's banner position (screen pixels, origin top-left) for a scene position: through
  // the camera's projection when there is a camera, else the position taken as screen pixels.
  static TQIntPair GetCustomBannerPosition(engine::Vector3 worldPos, const engine::Camera* camera);
  // The arithmetic of the above, for a position already in screen pixels (origin bottom-left).
  static TQIntPair ScreenToPluginPosition(engine::Vector3 screenPos, float screenHeight);
};

}  // namespace TQPluginSDK
