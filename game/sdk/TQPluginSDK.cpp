#include "game/sdk/TQPluginSDK.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "engine/core/Runtime.h"

namespace TQPluginSDK {

namespace {

// The system of the current Runtime. Made on first use; dropped with the Runtime, which also
// joins whatever threads the system runs.
struct PluginSDKState {
  std::unique_ptr<TQSystem> system;
};

PluginSDKState* State() {
  engine::Runtime* rt = engine::Runtime::CurrentOrNull();
  return rt ? &rt->Get<PluginSDKState>() : nullptr;
}

TQSystem* Sys() {
  PluginSDKState* s = State();
  return s ? s->system.get() : nullptr;
}

// The listener is read by the plug-in's own threads, so it lives outside the Runtime under a lock.
std::mutex g_listenerMutex;
ITQADSListener* g_listener = nullptr;

}  // namespace

void TQOtherSDKPlugin::CustomMethod(const std::string&, const std::string&) {}

void TQSystem::SetAppPauseOnBackground(bool) {}
void TQSystem::ExiteGame() {}

void TQPluginSDKMgr::Init(std::unique_ptr<TQSystem> system) {
  if (!system) throw std::invalid_argument("System is Null");
  engine::Runtime::Current().Get<PluginSDKState>().system = std::move(system);
}

TQSystem* TQPluginSDKMgr::System() { return Sys(); }

void TQPluginSDKMgr::InitADS(const std::string& adsCfg, float scaleFactor) {
  if (TQSystem* s = Sys()) s->InitADS(adsCfg, scaleFactor);
}
void TQPluginSDKMgr::InitAnalysis(const std::string& analysisCfg) {
  if (TQSystem* s = Sys()) s->InitAnalysis(analysisCfg);
}
void TQPluginSDKMgr::InitOtherSDK(const std::string& otherSDKCfg) {
  if (TQSystem* s = Sys()) s->InitOtherSDK(otherSDKCfg);
}
void TQPluginSDKMgr::ExiteGame() {
  if (TQSystem* s = Sys()) s->ExiteGame();
}
void TQPluginSDKMgr::SetAppPauseOnBackground(bool pause) {
  if (TQSystem* s = Sys()) s->SetAppPauseOnBackground(pause);
}
std::string TQPluginSDKMgr::ChannelName() {
  TQSystem* s = Sys();
  return s ? s->ChannelName() : std::string();
}
TQADSPlugin* TQPluginSDKMgr::TQADSPlugin() {
  TQSystem* s = Sys();
  return s ? s->TQADSPlugin() : nullptr;
}
TQAnalysisPlugin* TQPluginSDKMgr::TQAnalysisPlugin() {
  TQSystem* s = Sys();
  return s ? s->TQAnalysisPlugin() : nullptr;
}
TQOtherSDKPlugin* TQPluginSDKMgr::TQOtherSDKPlugin() {
  TQSystem* s = Sys();
  return s ? s->TQOtherSDKPlugin() : nullptr;
}

ITQADSListener* TQPluginSDKMgr::ADSListener() {
  std::lock_guard<std::mutex> lock(g_listenerMutex);
  return g_listener;
}

void TQPluginSDKMgr::ADSListener(ITQADSListener* listener) {
  // Waits for a call in progress on another thread to finish before the old listener can go.
  std::lock_guard<std::mutex> lock(g_listenerMutex);
  g_listener = listener;
}

void TQPluginSDKMgr::ForwardToListener(const std::function<void(ITQADSListener&)>& call) {
  std::lock_guard<std::mutex> lock(g_listenerMutex);
  if (g_listener) call(*g_listener);
}

TQIntPair TQPluginSDKUtils::ScreenToPluginPosition(engine::Vector3 screenPos, float screenHeight) {
  // Truncation toward zero, as the plug-in's integer pixels expect; out-of-range values are held
  // at the ends of the range instead of overflowing.
  auto toInt = [](double v) {
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (std::isnan(v)) return int32_t{0};
    v = std::trunc(v);
    return static_cast<int32_t>(v < lo ? lo : (v > hi ? hi : v));
  };
  return {toInt(screenPos.x), toInt(static_cast<double>(screenHeight) - screenPos.y)};
}

}  // namespace TQPluginSDK
