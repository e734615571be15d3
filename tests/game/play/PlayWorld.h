#pragma once
// A booted game for the level-play tests: the shell's test world (headless backend, own data
// folder, silent audio) with an extra asset root in front of the shipped ones, where a test puts
// level scenes of its own; an ads adapter that answers every request at once (a rewarded video
// is watched to the end unless told otherwise) and a recording analytics adapter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneObject.h"
#include "game/data/DataManage.h"
#include "game/framework/TQEventManager.h"
#include "game/play/LevelFrame.h"
#include "game/menu/MainFrame.h"
#include "game/play/MenuFrame.h"
#include "game/sdk/EXADSManager.h"
#include "game/sdk/EXAnalysis.h"
#include "game/shell/FrameManager.h"
#include "game/base/GameController.h"
#include "game/shell/NodeManager.h"
#include "tests/engine/assets/TempAssets.h"
#include "tests/game/shell/GameWorld.h"

namespace playtest {

class InstantAds : public IADSAdapter {
public:
  bool watched = true;  // what the next rewarded videos report
  int videos = 0, interstitials = 0, cubeShows = 0, cubeHides = 0;
  void ShowBanner(const std::string&) override {}
  void ShowBanner(const std::string&, engine::Vector3, const engine::Camera*) override { ++cubeShows; }
  void HideBanner(const std::string& id) override {
    if (id == EXADSManager::RectAdsID()) ++cubeHides;
  }
  void ForceUpdatePosition(const std::string&, int32_t, int32_t) override {}
  void PreLoadInterstitial() override {}
  void PreLoadRewardedVideo() override {}
  int ShowInterstitial() override { return ++interstitials, 0; }
  int ShowRewardedVideo() override {
    ++videos;
    Tanquil::TQEventManager::SP().ExecuteEvent(EXADSManager::RewardedVideoOver_ADS, {Tanquil::TQEventValue{watched}});
    return 0;
  }
  bool AdsIsPermission(const std::string&) override { return true; }
  bool AdsIsReady(const std::string&) override { return true; }
};

class RecordingAnalytics : public IAnalysisAdapter {
public:
  std::vector<std::string> events;
  void CustomEvent(const std::string& eventID, const TQPluginSDK::TQAnalysisParams*) override {
    events.push_back(eventID);
  }
};

// A test level: records the goods it is handed; `onUse` may act on top.
class ProbeLevel : public LevelFrame {
  RR_COMPONENT(ProbeLevel)

public:
  struct Use {
    std::string goods;
    std::string zone;
  };
  std::vector<Use> uses;
  std::function<void(const std::string&)> onUse;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override {
    uses.push_back({goodsName, zoneGo ? zoneGo->name() : std::string()});
    if (onUse) onUse(goodsName);
  }
};

class PlayWorld {
public:
  PlayWorld() : w(shelltest::World::Options{false, 1136, 640, {}, {}}) {
    auto roots = engine::AssetDatabase::DefaultRoots();
    roots.insert(roots.begin(), assets.root);
    engine::AssetDatabase::Current().SetRoots(roots);
    w.Boot();
    w.Frames(12);  // main frame open; the plug-in bridge has set up its ads
    ads = std::make_shared<InstantAds>();
    EXADSManager::Init(ads);
    analytics = std::make_shared<RecordingAnalytics>();
    EXAnalysis::Init(analytics);
  }

  // A level scene "Frames/Levels/<name>": Back of the given width, Mask, and `children` (JSON
  // object texts) in between.
  void WriteLevel(const std::string& name, float backWidth, const std::string& children = "",
                  const std::string& script = "ProbeLevel") const {
    std::string json = "{\"name\": \"" + name + "\", \"rect\": {\"stretch\": true}, \"components\": [{\"type\": \"" +
                       script + "\"}], \"children\": [" + "{\"name\": \"Back\", \"rect\": {\"sizeDelta\": [" +
                       std::to_string(backWidth) +
                       ", 640]}, \"components\": [{\"type\": \"Image\", \"color\": \"#d0e0f0\"}]}";
    if (!children.empty()) json += ", " + children;
    json +=
        ", {\"name\": \"Mask\", \"active\": false, \"rect\": {\"stretch\": true}, \"components\": "
        "[{\"type\": \"Image\", \"color\": \"#00000000\"}]}]}";
    assets.Write("Templates/Frames/Levels/" + name + ".json", json);
  }

  LevelFrame* Open(const std::string& name) {
    FrameManager::Instance()->OpenFrame(name, true);
    w.Frames(1);
    return FrameManager::Instance()->CurrentFrame();
  }
  ProbeLevel* OpenProbe(const std::string& name) { return dynamic_cast<ProbeLevel*>(Open(name)); }

  std::string Run(const std::string& script) { return w.Run(script); }
  void Frames(int n) { w.Frames(n); }
  bool Active(const std::string& path) {
    engine::SceneObject* o = engine::Runtime::Current().Find(path);
    return o && o->activeInHierarchy();
  }
  static MenuFrame* Hud() { return MenuFrame::Instance(); }
  static LevelData& Record(int level) { return *DataManage::Instance().FindLevel(level); }

  shelltest::World w;
  rrtest::TempAssets assets;
  std::shared_ptr<InstantAds> ads;
  std::shared_ptr<RecordingAnalytics> analytics;
};

}  // namespace playtest
