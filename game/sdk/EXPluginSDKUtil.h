#pragma once
// Start-up of the plug-in: decrypts the three configuration assets with the game's key and
// initialises the plug-in in a fixed order — other SDKs and analytics at once, ads a tenth of a
// second (game time) later, followed by the ad units.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/sdk/TQPluginSDK.h"

class EXPluginSDKUtil {
public:
  static constexpr const char* OtherSDKCfgPath = "TQOtherSDKCfg";
  static constexpr const char* AnalyticsCfgPath = "TQAnalyticsCfg";
  static constexpr const char* ADSCfgPath = "TQADSCfg";
  static constexpr float AdsDelay = 0.1f;

  // Once, from the game controller's start-up, after SdkHost has been filled. A missing
  // configuration asset skips its step; one that does not decrypt with the key is logged and
  // skipped the same way.
  static void Init(const std::string& key);

  // The key bytes (UTF-8 of the key text).
  static const std::vector<uint8_t>& m_Key();

  // The platform's system: the Java plug-in on Android (when a Java bridge is installed), the
  // in-process emulator elsewhere. Tests replace the choice; an empty function restores it.
  using SystemFactory = std::function<std::unique_ptr<TQPluginSDK::TQSystem>()>;
  static void SetSystemFactory(SystemFactory factory);
  static std::unique_ptr<TQPluginSDK::TQSystem> CreatePlatformSystem();
  // The system of platforms without a plug-in of their own. The desktop emulator, which sits
  // above this folder, installs itself here when the program starts.
  static void SetDesktopSystem(SystemFactory factory);

  // The configuration text of an encrypted asset, or nothing when it is missing or does not
  // decrypt with the key.
  static std::optional<std::string> LoadConfig(const std::string& path);

  // The delayed step (also reachable for tests that drive it by hand).
  static void InitAds();

private:
  static SystemFactory& DesktopSystem();
};

// Carries the delayed ads step: a hidden, persistent object "TQPluginSDK".
class EXPluginSDKRunner : public engine::Component {
  RR_COMPONENT(EXPluginSDKRunner)
};
