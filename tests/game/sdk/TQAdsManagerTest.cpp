/*
 * Drives the ad manager against a recording plug-in system, so that tests can compare plug-in
 * calls and result codes. ShowAds and its siblings go from the manager to the unit of that name
 * and on to the system, which notes them in `log` and answers from its `ready` and `permission`
 * tables. Callbacks travel the other way: they wait in the main-thread queue until Frame or RunFor
 * lets them reach a unit, so a test runs a frame before it checks their effect. Reload timers and
 * show spans are measured in the time that RunFor passes.
 */
#include "game/sdk/TQAdsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Camera.h"
#include "tests/game/sdk/SdkTestSupport.h"

using namespace TQPluginSDK;
using rrtest::RecordingSystem;

namespace {

// Collects the first argument of each event. The handler is built on its address, so it has to
// stay alive through the Frame that fires the event.
struct VideoEnds {
  std::vector<bool> values;
  void On(const std::string&, const Tanquil::TQEventArgs& args) { values.push_back(Tanquil::TQEventArgBool(args, 0)); }
};

class TQAdsManagerTest : public rrtest::SdkTest {
protected:
  void SetUp() override { sys = &InstallRecordingSystem(); }

  // The four units of the game, created and loaded.
  void InitGameUnits(float interstitialSpan = -1) {
    std::vector<std::unique_ptr<TQAdsUnit>> list;
    list.push_back(std::make_unique<TQBannerUnit>("banner"));
    list.push_back(std::make_unique<TQBannerUnit>("rect"));
    auto inter = std::make_unique<TQInterstitialUnit>("interstitial");
    // False turns self-showing off, so this unit waits for ShowAds; the default span of -1 leaves
    // its shows without a time limit.
    inter->Init(false, interstitialSpan);
    list.push_back(std::move(inter));
    list.push_back(std::make_unique<TQRewardedvideoUnit>("rewardedvideo"));
    // The manager takes over the units, so tests reach them afterwards through Unit(name).
    TQAdsManager::SP().Init(std::move(list), "cfg", 2.f);
  }
  TQAdsManager& mgr() { return TQAdsManager::SP(); }
  RecordingSystem* sys = nullptr;
};

TEST_F(TQAdsManagerTest, InitialisesThePluginThenCreatesAndLoadsEveryUnitInOrder) {
  InitGameUnits();
  std::vector<std::string> expected{"InitADS cfg 2.000000", "Create banner",        "LoadAds banner",
                                    "Create rect",          "LoadAds rect",         "Create interstitial",
                                    "LoadAds interstitial", "Create rewardedvideo", "LoadAds rewardedvideo"};
  EXPECT_EQ(sys->log, expected);
  EXPECT_EQ(TQPluginSDKMgr::ADSListener(), &mgr());
  EXPECT_EQ(mgr().UnitCount(), 4u);
}

TEST_F(TQAdsManagerTest, CallbacksReachUnitsOnlyWhenTheMainThreadQueueRuns) {
  InitGameUnits();
  // The join ends the sending thread before the check, so a unit that is not yet failed shows that
  // the callback was queued, not merely late.
  std::thread t(
      [] { TQPluginSDKMgr::ForwardToListener([](ITQADSListener& l) { l.onAdFailedToLoad("banner", "x"); }); });
  t.join();
  EXPECT_FALSE(mgr().Unit("banner")->IsFailed());
  Frame();
  EXPECT_TRUE(mgr().Unit("banner")->IsFailed());
  // A callback for a name without a unit is dropped quietly.
  mgr().onAdLoaded("nosuchad");
  Frame();
}

TEST_F(TQAdsManagerTest, AUnitFailingTwiceKeepsOneReloadTimerCountedFromTheLastFailure) {
  InitGameUnits();
  TQAdsUnit* banner = mgr().Unit("banner");
  mgr().onAdFailedToLoad("banner", "no fill");
  Frame();
  RunFor(20);
  // This failure comes some 20 s into the first one's 45 s wait and has to restart it. With two
  // timers the banner would also reload about 25 s from here.
  mgr().onAdFailedToLoad("banner", "no fill");
  Frame();  // second failure lands here, 20.5 s after the first
  ASSERT_NE(sched.TargetList(banner), nullptr);
  EXPECT_EQ(sched.TargetList(banner)->size(), 1u);

  // The one load counted here is the one from Init.
  RunFor(44.5);
  EXPECT_EQ(sys->Count("LoadAds banner"), 1u) << "no reload 45 s after the first failure";
  RunFor(0.5);
  EXPECT_EQ(sys->Count("LoadAds banner"), 2u) << "reload 45 s after the last failure";
  RunFor(45);
  EXPECT_EQ(sys->Count("LoadAds banner"), 3u) << "and every 45 s until it loads";

  mgr().onAdLoaded("banner");
  Frame();
  EXPECT_FALSE(banner->IsFailed());
  // 90 s are two full reload periods, so a timer that outlived the successful load would show.
  RunFor(90);
  EXPECT_EQ(sys->Count("LoadAds banner"), 3u);
}

TEST_F(TQAdsManagerTest, FullScreenAdsPauseWhileOpenAndReloadWhenClosed) {
  InitGameUnits();
  sys->log.clear();
  mgr().onAdOpened("interstitial");
  mgr().onAdClosed("interstitial");
  // The interstitial pauses on its opened report, the rewarded video on its started one. On close
  // the pause is lifted before the next ad is loaded.
  mgr().onAdStarted("rewardedvideo");
  mgr().onAdClosed("rewardedvideo");
  mgr().onAdClosed("banner");  // banners do not reload on close
  Frame();
  std::vector<std::string> expected{"Pause on", "Pause off", "LoadAds interstitial",
                                    "Pause on", "Pause off", "LoadAds rewardedvideo"};
  EXPECT_EQ(sys->log, expected);
}

TEST_F(TQAdsManagerTest, InterstitialWithoutTimeLimitShowsWheneverReady) {
  InitGameUnits();
  EXPECT_EQ(mgr().ShowAds("interstitial"), TQAdsCode::NoReady);
  sys->ads->ready["interstitial"] = true;
  EXPECT_EQ(mgr().ShowAds("interstitial"), TQAdsCode::OK);
  EXPECT_EQ(sys->Count("ShowAds interstitial"), 1u);
}

TEST_F(TQAdsManagerTest, InterstitialTimeSpanAllowsOneShowPerSpan) {
  InitGameUnits(60);
  sys->ads->ready["interstitial"] = true;
  // The span also counts from Init, so even a ready ad is held back at first: None at 59.75 s, OK
  // at 60 s. That show spends the allowance, and the next one comes 60 s later.
  EXPECT_EQ(mgr().ShowAds("interstitial"), TQAdsCode::None);
  RunFor(59.75);
  EXPECT_EQ(mgr().ShowAds("interstitial"), TQAdsCode::None);
  RunFor(0.25);
  EXPECT_EQ(mgr().ShowAds("interstitial"), TQAdsCode::OK);
  EXPECT_EQ(mgr().ShowAds("interstitial"), TQAdsCode::None);
  RunFor(59.75);
  EXPECT_EQ(mgr().ShowAds("interstitial"), TQAdsCode::None);
  RunFor(0.25);
  EXPECT_EQ(mgr().ShowAds("interstitial"), TQAdsCode::OK);
  EXPECT_EQ(sys->Count("ShowAds interstitial"), 2u);
}

TEST_F(TQAdsManagerTest, InterstitialSpanNotReadyKeepsTheAllowance) {
  InitGameUnits(10);
  RunFor(10);
  // The span has passed but the ad is not loaded. If NoReady spent the allowance, the second call
  // would return None and wait another 10 s.
  EXPECT_EQ(mgr().ShowAds("interstitial"), TQAdsCode::NoReady);
  sys->ads->ready["interstitial"] = true;
  EXPECT_EQ(mgr().ShowAds("interstitial"), TQAdsCode::OK);
}

TEST_F(TQAdsManagerTest, AutoShowInterstitialShowsEachSpanOnceLoaded) {
  auto unit = std::make_unique<TQInterstitialUnit>("interstitial");
  unit->Init(true, 5);
  std::vector<std::unique_ptr<TQAdsUnit>> list;
  list.push_back(std::move(unit));
  mgr().Init(std::move(list), "cfg", 1);
  EXPECT_EQ(mgr().ShowAds("interstitial"), TQAdsCode::None) << "it shows by itself";
  RunFor(6);
  EXPECT_EQ(sys->Count("ShowAds interstitial"), 0u) << "not loaded: it keeps trying";
  sys->ads->ready["interstitial"] = true;
  Frame();
  EXPECT_EQ(sys->Count("ShowAds interstitial"), 1u);
  // The next span counts from the actual show, not from the missed due time: shown just after 6 s,
  // the ad is not repeated at 10 s but just after 11 s.
  RunFor(4.75);
  EXPECT_EQ(sys->Count("ShowAds interstitial"), 1u);
  RunFor(0.5);
  EXPECT_EQ(sys->Count("ShowAds interstitial"), 2u);
}

TEST_F(TQAdsManagerTest, RewardedVideoChecksPermissionBeforeReadiness) {
  InitGameUnits();
  sys->ads->permission["rewardedvideo"] = false;
  sys->log.clear();
  EXPECT_EQ(mgr().ShowAds("rewardedvideo"), TQAdsCode::NoPermission);
  // A single IsPermission entry means that a refusal ends the call before readiness is asked.
  EXPECT_EQ(sys->log, std::vector<std::string>{"IsPermission rewardedvideo"});

  sys->ads->permission["rewardedvideo"] = true;
  EXPECT_EQ(mgr().ShowAds("rewardedvideo"), TQAdsCode::NoReady);
  sys->ads->ready["rewardedvideo"] = true;
  EXPECT_EQ(mgr().ShowAds("rewardedvideo"), TQAdsCode::OK);
  EXPECT_EQ(sys->Count("ShowAds rewardedvideo"), 1u);
  EXPECT_TRUE(mgr().AdsIsReady("rewardedvideo"));
  EXPECT_TRUE(mgr().AdsIsPermission("rewardedvideo"));
}

TEST_F(TQAdsManagerTest, RewardReportsWhetherTheVideoWasWatchedToTheEnd) {
  InitGameUnits();
  VideoEnds ends;
  bus.AddEvent(TQAdsManager::RewardedVideoOver_ADS, Tanquil::TQEventHandler::From<&VideoEnds::On>(&ends), &ends);
  // Of these four types just the exact text "complete" counts as watched; the comparison minds
  // upper case, and the other three still raise the event with false.
  for (const char* type : {"complete", "skipped", "", "Complete"}) mgr().onAdRewarded("rewardedvideo", type, 1);
  Frame();
  EXPECT_EQ(ends.values, (std::vector<bool>{true, false, false, false}));
}

TEST_F(TQAdsManagerTest, NamesWithoutAUnitAnswerNull) {
  InitGameUnits();
  EXPECT_EQ(mgr().ShowAds("never"), TQAdsCode::Null);
  EXPECT_EQ(mgr().ShowAds("never", {1, 2, 0}, nullptr), TQAdsCode::Null);
  EXPECT_FALSE(mgr().AdsIsReady("never"));
  EXPECT_FALSE(mgr().AdsIsPermission("never"));
  mgr().HideAds("never");
  mgr().ForceUpdatePosition("never", 1, 2);
  // None comes from a unit that exists, whereas Null above means that no unit has the name.
  EXPECT_EQ(mgr().ShowAds("banner"), TQAdsCode::None);
}

TEST_F(TQAdsManagerTest, RemoveAdsDropsEverythingButTheRewardedVideo) {
  InitGameUnits();
  mgr().onAdFailedToLoad("banner", "x");  // its reload timer must go with it
  Frame();
  sys->log.clear();
  bus.ExecuteEvent(TQAdsManager::Remove_ADS);
  EXPECT_EQ(sys->Count("Destory banner") + sys->Count("Destory rect") + sys->Count("Destory interstitial"), 3u);
  EXPECT_EQ(sys->Count("Destory rewardedvideo"), 0u);
  EXPECT_EQ(mgr().ShowAds("banner"), TQAdsCode::Null);
  EXPECT_EQ(mgr().ShowAds("interstitial"), TQAdsCode::Null);
  sys->ads->ready["rewardedvideo"] = true;
  EXPECT_EQ(mgr().ShowAds("rewardedvideo"), TQAdsCode::OK);
  // 50 s is past the due time of the banner's 45 s reload, so a timer left behind would show in
  // the count.
  RunFor(50);
  EXPECT_EQ(sys->Count("LoadAds banner"), 0u);
}

TEST_F(TQAdsManagerTest, AfterRemoveAdsOnlyRewardedVideosAreCreated) {
  mgr();  // the manager listens from its creation on
  // No unit exists yet, so the removal has to be remembered until Init, which then skips the other
  // three.
  bus.ExecuteEvent(TQAdsManager::Remove_ADS);
  InitGameUnits();
  EXPECT_EQ(mgr().UnitCount(), 1u);
  EXPECT_EQ(sys->Count("Create banner"), 0u);
  EXPECT_EQ(sys->Count("Create rewardedvideo"), 1u);
}

TEST_F(TQAdsManagerTest, BannerAtAScenePositionGoesToTopLeftPixels) {
  engine::Application::SetScreenSize(1280, 720);
  // Screen y grows upwards and plug-in y downwards: 720 - 50 = 670. Fractions are cut towards zero
  // (669.5 to 669, -0.5 to 0), and 720 - 1e20, far out of range, ends at INT32_MIN.
  EXPECT_EQ(TQPluginSDKUtils::GetCustomBannerPosition({100, 50, 0}, nullptr), (TQIntPair{100, 670}));
  EXPECT_EQ(TQPluginSDKUtils::ScreenToPluginPosition({99.9f, 50.5f, 0}, 720), (TQIntPair{99, 669}));
  EXPECT_EQ(TQPluginSDKUtils::ScreenToPluginPosition({-0.5f, 1e20f, 0}, 720), (TQIntPair{0, INT32_MIN}));

  // Through a camera, a world position goes to its screen pixel first (world 1 unit = 72 px here).
  auto* cam = rt.CreateRoot("Main Camera")->AddComponent<engine::Camera>();
  EXPECT_EQ(TQPluginSDKUtils::GetCustomBannerPosition({0, 0, 0}, cam), (TQIntPair{640, 360}));
  // One unit to the right adds 72 px, 640 + 72 = 712; the depth of 7 changes nothing.
  EXPECT_EQ(TQPluginSDKUtils::GetCustomBannerPosition({1, 0, 7}, cam), (TQIntPair{712, 360}));

  InitGameUnits();
  sys->log.clear();
  EXPECT_EQ(mgr().ShowAds("rect", {100, 50, 0}, nullptr), TQAdsCode::None);
  EXPECT_EQ(sys->log, (std::vector<std::string>{"ShowAds rect", "ForceUpdatePosition rect 100 670"}));
}

TEST_F(TQAdsManagerTest, ManagerLeavesTheListenerSlotWhenItGoes) {
  InitGameUnits();
  ASSERT_EQ(TQPluginSDKMgr::ADSListener(), &mgr());
  // Dropping the manager has to empty the slot, or later reports would go to an object that is
  // gone.
  rt.Drop<TQAdsManager>();
  EXPECT_EQ(TQPluginSDKMgr::ADSListener(), nullptr);
  Frame();  // nothing queued may reach the gone manager
}

}  // namespace
