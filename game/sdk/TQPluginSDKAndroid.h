#pragma once
// The plug-in system on Android: every call becomes a call on the Java plug-in through the
// engine's Java bridge, and the plug-in's ad callbacks arrive through a Java-interface proxy.
//
// As on the Java side, the plug-in objects keep what they were handed in shared slots: the latest
// Java object created is the one every instance uses. The slots belong to the current Runtime.
#include <memory>
#include <string>

#include "engine/platform/JavaBridge.h"
#include "game/sdk/TQPluginSDK.h"

namespace TQPluginSDK {

struct Utils {
  static constexpr const char* TQPluginSDKClassName = "com.tanquil.tqpluginsdk.TQPluginSDK";
  static constexpr const char* TQADSListenerClassName = "com.tanquil.tqpluginsdk.TQADSListener";
};

// Receives the plug-in's ad callbacks (on the plug-in's threads) and hands each one, arguments
// unchanged, to TQPluginSDKMgr's listener.
class TQADSListener : public engine::JavaProxy {
public:
  TQADSListener();

  engine::JavaValue Invoke(const std::string& method, const engine::JavaArgs& args) override;

  void onAdLoaded(const std::string& adsID);
  void onAdFailedToLoad(const std::string& adsID, const std::string& errorReason);
  void onAdStarted(const std::string& adsID);
  void onAdOpened(const std::string& adsID);
  void onAdClosed(const std::string& adsID);
  void onAdLeftApplication(const std::string& adsID);
  void onAdRewarded(const std::string& adsID, const std::string& type, float amount);
  void onAdCompleted(const std::string& adsID);
};

class TQADSPluginAndroid : public ::TQPluginSDK::TQADSPlugin {
public:
  // `wrapper` becomes the Java ads object of every instance.
  explicit TQADSPluginAndroid(engine::JavaObjectRef wrapper);
  static engine::JavaObjectRef m_TQADSWarpper();

  void Create(const std::string& name) override;
  void LoadAds(const std::string& name) override;
  void ShowAds(const std::string& name) override;
  void HideAds(const std::string& name) override;
  bool AdsIsReady(const std::string& name) override;
  void ForceUpdatePosition(const std::string& name, int32_t x, int32_t y) override;
  void Destory(const std::string& name) override;
  bool IsPermission(const std::string& name) override;
};

class TQAnalysisPluginAndroid : public ::TQPluginSDK::TQAnalysisPlugin {
public:
  explicit TQAnalysisPluginAndroid(engine::JavaObjectRef wrapper);
  static engine::JavaObjectRef m_TQAnalysisWrapper();

  // Parameters go over as a java.util.HashMap of java.lang.String keys to java.lang.String or
  // java.lang.Double values; no (or no) parameters as null.
  void CustomEvent(const std::string& eventID, const TQAnalysisParams* parameters) override;
};

class TQOtherSDKPluginAndroid : public ::TQPluginSDK::TQOtherSDKPlugin {
public:
  explicit TQOtherSDKPluginAndroid(engine::JavaObjectRef wrapper);
  static engine::JavaObjectRef m_TQOtherSDKWrapper();

  void CustomMethod(const std::string& sdkName, const std::string& methodName) override;
};

class TQPluginSDKAndroid : public TQSystem {
public:
  // Opens the plug-in's Java class. Needs an installed Java bridge (JavaException otherwise).
  TQPluginSDKAndroid();

  void InitADS(const std::string& adsCfg, float scaleFactor) override;
  void InitAnalysis(const std::string& analysisCfg) override;
  void InitOtherSDK(const std::string& otherSDKCfg) override;
  void ExiteGame() override;
  std::string ChannelName() override;
  ::TQPluginSDK::TQADSPlugin* TQADSPlugin() override;
  ::TQPluginSDK::TQAnalysisPlugin* TQAnalysisPlugin() override;
  ::TQPluginSDK::TQOtherSDKPlugin* TQOtherSDKPlugin() override;

  static engine::JavaObjectRef m_TQPluginSDKJavaClass();
  static std::shared_ptr<TQADSListener> m_TQADSListener();
};

// Text of a number as the Java side parses it back ("0.5", "3", "-1e+21").
std::string JavaDecimalText(double v);

}  // namespace TQPluginSDK
