/*
 * Starts the plug-in from encrypted configuration assets: the platform system first, then the
 * other SDKs and analytics, and the ads after a delay. Init stores the key that LoadConfig uses
 * for each asset, including the ads asset read later by the coroutine. A configuration that cannot
 * be loaded skips its own part and leaves the rest running. The key and an optional system factory
 * belong to the current Runtime, while the desktop factory is shared by the process.
 */
#include "game/sdk/EXPluginSDKUtil.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/JavaBridge.h"
#include "game/framework/TQEncrypt.h"
#include "game/sdk/EXADSManager.h"
#include "game/sdk/EXAnalysis.h"
#include "game/sdk/Loom.h"
#include "game/sdk/SdkAssets.h"
#include "game/sdk/SdkHost.h"
#include "game/sdk/TQPluginSDKAndroid.h"

using TQPluginSDK::TQPluginSDKMgr;

RR_REGISTER(EXPluginSDKRunner)
void EXPluginSDKRunner::Bind(engine::ClassBinder<EXPluginSDKRunner>&) {}

namespace {

struct SdkUtilState {
  std::vector<uint8_t> key;
  EXPluginSDKUtil::SystemFactory factory;
};

SdkUtilState& State() { return engine::Runtime::Current().Get<SdkUtilState>(); }

engine::Routine InitAdsLater() {
  co_await engine::WaitForSeconds(EXPluginSDKUtil::AdsDelay);
  EXPluginSDKUtil::InitAds();
}

}  // namespace

const std::vector<uint8_t>& EXPluginSDKUtil::m_Key() { return State().key; }

void EXPluginSDKUtil::SetSystemFactory(SystemFactory factory) { State().factory = std::move(factory); }

// An installed factory wins on every platform, and its result is returned as it is, even null.
// Android without a Java bridge falls through to the desktop factory.
std::unique_ptr<TQPluginSDK::TQSystem> EXPluginSDKUtil::CreatePlatformSystem() {
  if (SystemFactory& f = State().factory) return f();
  if (engine::Application::platform() == engine::RuntimePlatform::Android) {
    if (engine::JavaBridge::Current()) return std::make_unique<TQPluginSDK::TQPluginSDKAndroid>();
    Debug::LogError("[ERROR] no Java bridge on Android; the plug-in emulator stands in");
  }
  if (SystemFactory& desktop = DesktopSystem()) return desktop();
  Debug::LogError("[ERROR] no platform plug-in system is available");
  return nullptr;
}

EXPluginSDKUtil::SystemFactory& EXPluginSDKUtil::DesktopSystem() {
  static SystemFactory factory;  // process-wide: installed once, before main()
  return factory;
}

void EXPluginSDKUtil::SetDesktopSystem(SystemFactory factory) { DesktopSystem() = std::move(factory); }

// A missing asset gives nullopt silently, a failed decryption gives it with an error. An asset
// that decrypts to nothing gives an empty string, which callers treat as loaded because they test
// only the optional.
std::optional<std::string> EXPluginSDKUtil::LoadConfig(const std::string& path) {
  auto bytes = TQPluginSDK::SdkAssets::LoadBytes(path);
  if (!bytes) return std::nullopt;
  auto plain = Tanquil::TQEncrypt::Decrypt(*bytes, m_Key());
  if (!plain) {
    // A key that does not match the assets is a broken build; handing the plug-in garbage (or
    // nothing) as if it were its configuration would hide that.
    Debug::LogError("[ERROR] " + path + " does not decrypt with the build's key; skipped");
    return std::nullopt;
  }
  return std::string(plain->begin(), plain->end());
}

void EXPluginSDKUtil::Init(const std::string& key) {
  // Must come before the first LoadConfig, which decrypts with this key.
  State().key.assign(key.begin(), key.end());
  TQPluginSDKMgr::Init(CreatePlatformSystem());
  // Queue first: a plug-in may answer from its own threads as soon as it is initialised.
  Tanquil::Loom::Initialize();

  if (auto other = LoadConfig(OtherSDKCfgPath)) {
    TQPluginSDKMgr::InitOtherSDK(*other);
    // The exit handler is added only when the other SDKs have a configuration and the host
    // supplies a way to add one.
    if (auto& add = SdkHost::SP().addEscapeHandler) add(MakeCallBack<&TQPluginSDKMgr::ExiteGame>());
  }
  if (auto analytics = LoadConfig(AnalyticsCfgPath)) {
    TQPluginSDKMgr::InitAnalysis(*analytics);
    EXAnalysis::Init(std::make_shared<EXAnalysisAdpater>());
  }

  engine::SceneObject* host = engine::Runtime::Current().FindRoot("TQPluginSDK");
  if (!host) host = engine::Runtime::Current().CreateRoot("TQPluginSDK");
  // The delayed start needs a component to run its coroutine, so an existing runner is reused or a
  // new one added.
  auto* runner = host->GetComponent<EXPluginSDKRunner>();
  if (!runner) runner = host->AddComponent<EXPluginSDKRunner>();
  runner->StartCoroutine(InitAdsLater());
}

void EXPluginSDKUtil::InitAds() {
  auto ads = LoadConfig(ADSCfgPath);
  if (!ads) return;
  float uiScale = SdkHost::SP().UIScale();
  // Written as a negation so that NaN is caught along with zero and negative values. A scale of 2
  // gives the adapter a factor of 0.5.
  if (!(uiScale > 0)) uiScale = 1;  // not computed yet: one pixel per unit rather than infinity
  auto adapter = std::make_shared<TQAdsToEXAdsAdpater>();
  const bool isZhAds = engine::Application::platform() != engine::RuntimePlatform::Android;
  adapter->Init(*ads, 1.f / uiScale, isZhAds);
  // Installed only after its Init, so until then the facade keeps answering as it did before.
  EXADSManager::Init(adapter);
}
