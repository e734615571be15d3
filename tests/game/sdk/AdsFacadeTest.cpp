/*
 * Checks the path of an ad request from the game's facades down to the plug-in, and the way a
 * video's end comes back. EXADSManager passes calls to whichever adapter is installed, the
 * production adapter hands them to the plug-in's ad units, and a recording system logs what
 * arrives there. On the way back, AdsManager turns a completed video into a hint or an answer for
 * the current level, while AdsUtils runs a waiting handler or explains in a dialog why no video
 * came. Level, hint store and dialogs are fakes owned by the fixture and reached through SdkHost
 * and TQDialogManager. Production tests must install the adapter before they request anything.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "game/sdk/AdsManager.h"
#include "game/sdk/AdsUtils.h"
#include "game/sdk/EXADSManager.h"
#include "game/sdk/SdkHost.h"
#include "game/sdk/TQAdsManager.h"
#include "game/sdk/TQDialogManager.h"
#include "tests/game/sdk/SdkTestSupport.h"

using TQPluginSDK::TQAdsCode;
using TQPluginSDK::TQAdsManager;
using V = std::vector<std::string>;

namespace {

class FakeDialogs : public ITQNativeDialogPlugin {
public:
  V log;
  // Each dialog takes the next id: the first gets 7, the second 8.
  int32_t next = 7;
  int32_t ShowDialog(const std::string& t, const std::string& m) override { return Log("dialog " + t + "|" + m); }
  int32_t ShowDialogClose(const std::string& t, const std::string& m, const std::string& c) override {
    return Log("dialog " + t + "|" + m + "|" + c);
  }
  int32_t ShowDialogOK(const std::string& t, const std::string& m, const std::string& ok,
                       const std::string& c) override {
    return Log("dialog " + t + "|" + m + "|" + ok + "|" + c);
  }
  void DissmissDialog(int32_t id) override { log.push_back("dismiss " + std::to_string(id)); }

private:
  // Returns the id from before the increment, so every dialog shown in a test has an id of its own
  // for DissmissDialog.
  int32_t Log(std::string line) {
    log.push_back(std::move(line));
    return next++;
  }
};

// The level store of the data layer, as far as the ads policy uses it.
struct Levels {
  std::map<int, std::pair<bool, bool>> hints;  // id → (hint, answer)
  // Counts writes, not changes: storing the same flags again still adds one.
  int saves = 0;
};

// Stands for the HUD, which opens the hint popup on every video end.
struct Hud {
  std::vector<bool> ends;
  void On(const std::string&, const Tanquil::TQEventArgs& a) { ends.push_back(Tanquil::TQEventArgBool(a, 0)); }
};

// The callbacks set up here capture the fixture and read its members when called, so a test may
// fill in hints after SetUp. They are valid only as long as the fixture lives.
class AdsFacadeTest : public rrtest::SdkTest {
protected:
  void SetUp() override {
    sys = &InstallRecordingSystem();
    dialogs = std::make_shared<FakeDialogs>();
    TQDialogManager::SetPlugin(dialogs);
    SdkHost& host = SdkHost::SP();
    host.curLevel = [this] { return level; };
    host.getLevelHint = [this](int id, bool& hint, bool& answer) {
      auto it = levels.hints.find(id);
      // An unknown level answers false and leaves both outputs untouched. Looking it up with find
      // also keeps the map from growing, which the test outside any known level relies on.
      if (it == levels.hints.end()) return false;
      hint = it->second.first;
      answer = it->second.second;
      return true;
    };
    host.setLevelHint = [this](int id, bool hint, bool answer) {
      levels.hints[id] = {hint, answer};
      ++levels.saves;
    };
  }
  std::shared_ptr<TQAdsToEXAdsAdpater> InstallProductionAds(bool isZh = false) {
    auto adapter = std::make_shared<TQAdsToEXAdsAdpater>();
    // The adapter is initialised before it is installed, since requests made through an
    // uninitialised one answer 5. It is returned so that a test can call Init again.
    adapter->Init("cfg", 1, isZh);
    EXADSManager::Init(adapter);
    return adapter;
  }
  void VideoEnds(const char* type) {
    // The reward is reported under the current video name, which can carry the "-zh" suffix. The
    // frame after it lets the result take effect before the test looks.
    TQAdsManager::SP().onAdRewarded(EXADSManager::RewardedvideoAdsID(), type, 1);
    Frame();
  }

  rrtest::RecordingSystem* sys = nullptr;
  std::shared_ptr<FakeDialogs> dialogs;
  Levels levels;
  int level = 3;
};

TEST_F(AdsFacadeTest, WithoutAdapterEverythingIsDroppedOrAnsweredNegatively) {
  EXADSManager::ShowBanner("banner");
  EXADSManager::HideBanner("banner");
  // With no adapter the answer is 0, which differs from the 5 of an adapter that is installed but
  // not initialised.
  EXPECT_EQ(EXADSManager::ShowInterstitial(), 0);
  EXPECT_EQ(EXADSManager::ShowRewardedVideo(), 0);
  EXPECT_FALSE(EXADSManager::AdsIsReady("banner"));
  EXPECT_FALSE(EXADSManager::AdsIsPermission("rewardedvideo"));
  EXPECT_TRUE(sys->log.empty());
}

TEST_F(AdsFacadeTest, AdapterBeforeItsInitAnswersError) {
  EXADSManager::Init(std::make_shared<TQAdsToEXAdsAdpater>());
  EXPECT_EQ(EXADSManager::ShowRewardedVideo(), 5);
  EXPECT_EQ(EXADSManager::ShowInterstitial(), 5);
  EXPECT_FALSE(EXADSManager::AdsIsReady("rewardedvideo"));
  EXADSManager::ShowBanner("banner");
  EXPECT_TRUE(sys->log.empty());
}

TEST_F(AdsFacadeTest, AdapterInitialisesOnceAndForwardsToTheUnits) {
  auto adapter = InstallProductionAds();
  adapter->Init("cfg", 1, false);
  EXPECT_EQ(sys->Count("InitADS cfg 1.000000"), 1u);
  // Drops the entries made by the set-up, so the list below holds only the calls that follow. The
  // preload adds no entry to it.
  sys->log.clear();
  EXADSManager::ShowBanner("banner");
  EXADSManager::HideBanner("banner");
  EXADSManager::PreLoadInterstitial();
  EXPECT_EQ(sys->log, (V{"ShowAds banner", "HideAds banner"}));
  sys->ads->ready["interstitial"] = true;
  // The interstitial was marked ready and answers 4; the video was not and answers 3.
  EXPECT_EQ(EXADSManager::ShowInterstitial(), 4);
  EXPECT_EQ(EXADSManager::ShowRewardedVideo(), 3);
}

TEST_F(AdsFacadeTest, ChineseAdNamesOnlyOffAndroidOnAChineseSystem) {
  struct Case {
    engine::SystemLanguage lang;
    bool isZh;
    const char* video;
  };
  for (const Case& c : {Case{engine::SystemLanguage::ChineseSimplified, true, "rewardedvideo-zh"},
                        Case{engine::SystemLanguage::Chinese, true, "rewardedvideo-zh"},
                        Case{engine::SystemLanguage::ChineseTraditional, true, "rewardedvideo"},
                        Case{engine::SystemLanguage::English, true, "rewardedvideo"},
                        Case{engine::SystemLanguage::ChineseSimplified, false, "rewardedvideo"}}) {
    // Each case gets a runtime of its own, so names chosen by one do not reach the next. The plain
    // name expected before Init checks this, and also shows that the system language alone changes
    // nothing until Init runs.
    engine::Runtime local;
    engine::Log::SetEcho(false);
    auto sysLocal = std::make_unique<rrtest::RecordingSystem>();
    // Ownership moves to the plug-in manager two lines down, so this plain pointer is kept for
    // reading the log.
    auto* s = sysLocal.get();
    TQPluginSDK::TQPluginSDKMgr::Init(std::move(sysLocal));
    engine::Application::setSystemLanguage(c.lang);
    EXPECT_EQ(EXADSManager::RewardedvideoAdsID(), "rewardedvideo");
    // The adapter is a temporary and is gone after this line; the names it chose stay with
    // EXADSManager.
    TQAdsToEXAdsAdpater().Init("cfg", 1, c.isZh);
    EXPECT_EQ(EXADSManager::RewardedvideoAdsID(), c.video);
    EXPECT_EQ(s->Count(std::string("Create ") + c.video), 1u);
    const bool zh = std::string(c.video).ends_with("-zh");
    EXPECT_EQ(EXADSManager::BannerAdsID(), zh ? "banner-zh" : "banner");
    EXPECT_EQ(EXADSManager::RectAdsID(), zh ? "rect-zh" : "rect");
    EXPECT_EQ(EXADSManager::InterstitialAdsID(), zh ? "interstitial-zh" : "interstitial");
  }
}

TEST_F(AdsFacadeTest, CompletedVideosUnlockTheHintThenTheAnswer) {
  InstallProductionAds();
  levels.hints[3] = {false, false};
  levels.hints[4] = {false, false};
  int shown = 0;
  AdsManager::Instance().showResultEvent = [&shown] { ++shown; };

  // Every video needs a request of its own. The flags of level 3 go from (false, false) to (true,
  // false) to (true, true) and then stay, while level 4 must remain untouched.
  AdsManager::Instance().ShowRewardedVideo();
  VideoEnds("complete");
  EXPECT_EQ(levels.hints[3], (std::pair{true, false}));
  AdsManager::Instance().ShowRewardedVideo();
  VideoEnds("complete");
  EXPECT_EQ(levels.hints[3], (std::pair{true, true}));
  AdsManager::Instance().ShowRewardedVideo();
  VideoEnds("complete");
  EXPECT_EQ(levels.hints[3], (std::pair{true, true}));
  EXPECT_EQ(levels.saves, 3) << "the third video still rewrites the save";
  EXPECT_EQ(levels.hints[4], (std::pair{false, false}));
  EXPECT_EQ(shown, 3) << "run after each unlock, and not cleared";
}

TEST_F(AdsFacadeTest, AbandonedVideoUnlocksNothingButStillReachesTheHud) {
  InstallProductionAds();
  levels.hints[3] = {false, false};
  Hud hud;
  // The last argument is the target under which the registration is filed. AdsManager files its
  // own in the same way, which is why TargetList can be asked about it below.
  bus.AddEvent(EXADSManager::RewardedVideoOver_ADS, Tanquil::TQEventHandler::From<&Hud::On>(&hud), &hud);
  AdsManager::Instance().ShowRewardedVideo();
  VideoEnds("skipped");
  EXPECT_EQ(levels.hints[3], (std::pair{false, false}));
  EXPECT_EQ(levels.saves, 0);
  EXPECT_EQ(hud.ends, std::vector<bool>{false});
  // The registration is looked up only after one more frame has passed.
  Frame();
  EXPECT_EQ(bus.TargetList(&AdsManager::Instance()), nullptr) << "its registration was removed";
  // A later completed video with no request pending unlocks nothing either.
  VideoEnds("complete");
  EXPECT_EQ(levels.saves, 0);
  EXPECT_EQ(hud.ends, (std::vector<bool>{false, true}));
}

TEST_F(AdsFacadeTest, VideoOutsideAnyKnownLevelUnlocksNothing) {
  InstallProductionAds();
  // The current level is 3 but the store is empty, so getLevelHint answers false and nothing may
  // be written.
  AdsManager::Instance().ShowRewardedVideo();
  VideoEnds("complete");
  EXPECT_EQ(levels.saves, 0);
  EXPECT_TRUE(levels.hints.empty());
}

TEST_F(AdsFacadeTest, AdsByType) {
  InstallProductionAds();
  sys->log.clear();
  AdsManager& ads = AdsManager::Instance();
  ads.AdsSHowHide(AdsType::cube, true);
  EXPECT_TRUE(sys->log.empty()) << "showing the boxed ad needs a position";
  ads.AdsSHowHide(AdsType::cube, false);
  ads.AdsSHowHide(AdsType::banner, true);
  ads.AdsSHowHide(AdsType::banner, false);
  // The flag false does not turn into a hide call here: the log shows a readiness query, and no
  // ShowAds follows because nothing was marked ready.
  ads.AdsSHowHide(AdsType::interestitial, false);
  // The height has to be set before the boxed ad is placed, because the plug-in's y is counted
  // from the other edge: 720 - 50 gives 670, while x stays 100.
  engine::Application::SetScreenSize(1280, 720);
  ads.ShowCubeADs({100, 50, 0});
  ads.HideCubeADs();
  V expected{"HideAds rect",   "ShowAds banner",
             "HideAds banner", "AdsIsReady interstitial",
             "ShowAds rect",   "ForceUpdatePosition rect 100 670",
             "HideAds rect"};
  EXPECT_EQ(sys->log, expected);
}

TEST_F(AdsFacadeTest, DebugAdapterCompletesVideosAtOnce) {
  EXADSManager::Init(std::make_shared<AdsDebug>());
  levels.hints[3] = {false, false};
  EXPECT_TRUE(EXADSManager::AdsIsReady("x"));
  EXPECT_EQ(EXADSManager::ShowInterstitial(), 4);
  // No VideoEnds call or frame is needed, because this adapter reports the completed video before
  // the request returns.
  AdsManager::Instance().ShowRewardedVideo();
  EXPECT_EQ(levels.hints[3], (std::pair{true, false}));
}

TEST_F(AdsFacadeTest, AdsUtilsExplainsAMissingVideo) {
  InstallProductionAds();
  engine::Application::setSystemLanguage(engine::SystemLanguage::English);
  int calls = 0;
  Tanquil::TQEventHandler handler = [&calls](const std::string&, const Tanquil::TQEventArgs& a) {
    // A completed video adds 1 and any other result 100, so a total of 1 proves a single call with
    // a positive result.
    calls += Tanquil::TQEventArgBool(a, 0) ? 1 : 100;
  };
  // Permission is asked before readiness: the first request stops at the missing permission, the
  // second gets past it and stops at the missing video. Neither reaches ShowAds.
  sys->ads->permission["rewardedvideo"] = false;
  AdsUtils::SP().ShowRewardedVideo(handler);
  sys->ads->permission["rewardedvideo"] = true;
  AdsUtils::SP().ShowRewardedVideo(handler);
  EXPECT_EQ(dialogs->log, (V{"dialog |No Permission!|close", "dialog |No RewardedVideo!|close"}));
  EXPECT_EQ(sys->Count("ShowAds rewardedvideo"), 0u);

  sys->ads->ready["rewardedvideo"] = true;
  AdsUtils::SP().ShowRewardedVideo(handler);
  EXPECT_EQ(sys->Count("ShowAds rewardedvideo"), 1u);
  // A skipped video does not use up the request, so the next completed one still runs the handler;
  // after that nothing is waiting.
  VideoEnds("skipped");
  EXPECT_EQ(calls, 0) << "an abandoned video keeps the request waiting";
  VideoEnds("complete");
  EXPECT_EQ(calls, 1);
  VideoEnds("complete");
  EXPECT_EQ(calls, 1) << "the handler runs once";
}

TEST_F(AdsFacadeTest, AdsUtilsSpeaksChineseOnAChineseSystem) {
  InstallProductionAds();
  engine::Application::setSystemLanguage(engine::SystemLanguage::ChineseSimplified);
  // No video is ready, so the request ends at the dialog and a null handler is enough.
  AdsUtils::SP().ShowRewardedVideo(nullptr);
  EXPECT_EQ(dialogs->log, V{"dialog |视频广告未填充!|关闭"});
}

}  // namespace
