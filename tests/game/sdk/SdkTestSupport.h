#pragma once
// Shared pieces of the plug-in and ads tests: a recording plug-in system, and a fixture that runs
// frames the way the game controller does (the frame, then the bus clean-up and the scheduler).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/framework/TQEventManager.h"
#include "game/framework/TQSchedule.h"
#include "game/sdk/Loom.h"
#include "game/sdk/TQPluginSDK.h"

namespace rrtest {

class RecordingAdsPlugin : public TQPluginSDK::TQADSPlugin {
public:
  std::vector<std::string>& log;
  std::map<std::string, bool> ready, permission;  // absent: ready false, permission true
  explicit RecordingAdsPlugin(std::vector<std::string>& l) : log(l) {}

  void Create(const std::string& n) override { log.push_back("Create " + n); }
  void LoadAds(const std::string& n) override { log.push_back("LoadAds " + n); }
  void ShowAds(const std::string& n) override { log.push_back("ShowAds " + n); }
  void HideAds(const std::string& n) override { log.push_back("HideAds " + n); }
  bool AdsIsReady(const std::string& n) override {
    log.push_back("AdsIsReady " + n);
    auto it = ready.find(n);
    return it != ready.end() && it->second;
  }
  void ForceUpdatePosition(const std::string& n, int32_t x, int32_t y) override {
    log.push_back("ForceUpdatePosition " + n + " " + std::to_string(x) + " " + std::to_string(y));
  }
  void Destory(const std::string& n) override { log.push_back("Destory " + n); }
  bool IsPermission(const std::string& n) override {
    log.push_back("IsPermission " + n);
    auto it = permission.find(n);
    return it == permission.end() || it->second;
  }
};

class RecordingSystem : public TQPluginSDK::TQSystem {
public:
  std::vector<std::string> log;
  std::unique_ptr<RecordingAdsPlugin> ads;

  void InitADS(const std::string& cfg, float scale) override {
    log.push_back("InitADS " + cfg + " " + std::to_string(scale));
    ads = std::make_unique<RecordingAdsPlugin>(log);
  }
  void InitAnalysis(const std::string& cfg) override { log.push_back("InitAnalysis " + cfg); }
  void InitOtherSDK(const std::string& cfg) override { log.push_back("InitOtherSDK " + cfg); }
  void SetAppPauseOnBackground(bool pause) override { log.push_back(pause ? "Pause on" : "Pause off"); }
  std::string ChannelName() override { return "test"; }
  TQPluginSDK::TQADSPlugin* TQADSPlugin() override { return ads.get(); }
  TQPluginSDK::TQAnalysisPlugin* TQAnalysisPlugin() override { return nullptr; }
  TQPluginSDK::TQOtherSDKPlugin* TQOtherSDKPlugin() override { return nullptr; }

  size_t Count(const std::string& line) const {
    size_t n = 0;
    for (auto& l : log) n += l == line;
    return n;
  }
};

class SdkTest : public ::testing::Test {
protected:
  SdkTest() {
    engine::Log::SetEcho(false);
    Tanquil::Loom::Initialize();
  }
  ~SdkTest() override { engine::Log::SetEcho(true); }

  // Installs a recording system with the plug-in facade and returns it.
  RecordingSystem& InstallRecordingSystem() {
    auto sys = std::make_unique<RecordingSystem>();
    RecordingSystem& ref = *sys;
    TQPluginSDK::TQPluginSDKMgr::Init(std::move(sys));
    return ref;
  }

  // One frame as the game runs it: components (the main-thread queue among them), then the
  // controller's after-frame work.
  void Frame(double dt = 0.25) {
    rt.RunFrame(dt);
    bus.FlushRemovedEvent();
    sched.RunSchedule(static_cast<float>(rt.clock().deltaTime));
  }
  void RunFor(double seconds, double dt = 0.25) {
    const double end = rt.clock().realtimeSinceStartup + seconds;
    while (rt.clock().realtimeSinceStartup + 1e-9 < end) Frame(dt);
  }

  engine::Runtime rt;
  Tanquil::TQEventManager& bus = Tanquil::TQEventManager::Create();
  Tanquil::TQSchedule& sched = Tanquil::TQSchedule::Create();
};

}  // namespace rrtest
