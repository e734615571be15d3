/*
 * Runs the emulated plug-in end to end, with the game's own managers on top and its ad and dialog
 * overlays looked up by path under the TQPluginEmulator root. Show calls change the emulator's
 * state and the overlays follow in a frame, so tests call Frame or RunFor between acting and
 * looking. Ad reports come back through the listener to the units and, for a watched video, on to
 * the hint state behind SdkHost. Further tests cover the analytics log in the data folder, the
 * dialogs, the ad sizes and how overlays share taps with the game.
 */
#include "game/sdk/desktop/TQPluginEmulator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <sstream>
#include <thread>

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/sdk/AdsManager.h"
#include "game/sdk/ChannelManager.h"
#include "game/sdk/EXADSManager.h"
#include "game/sdk/EXAnalysis.h"
#include "game/sdk/SdkHost.h"
#include "game/sdk/TQAdsManager.h"
#include "game/sdk/TQDialogManager.h"
#include "game/sdk/desktop/TQPluginEmulatorView.h"
#include "tests/engine/platform/HostileFiles.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/game/sdk/SdkTestSupport.h"

using namespace TQPluginSDK;

namespace {

class EmulatorTest : public rrtest::SdkTest {
protected:
  void SetUp() override {
    // Set ahead of the emulator, so that its files go to the test's own folder; the positions
    // expected below rest on 1136 x 640.
    engine::Application::SetPersistentDataPath(data.path());
    engine::Application::SetScreenSize(1136, 640);
    auto sys = std::make_unique<TQPluginEmulator>();
    // Kept as a plain pointer because Init takes ownership on the next line; it is good for as
    // long as the facade holds the system.
    emu = sys.get();
    TQPluginSDKMgr::Init(std::move(sys));
    SdkHost& host = SdkHost::SP();
    host.curLevel = [] { return 1; };
    // The hint state lives in two fields of the fixture, whatever level is asked for, so a test
    // reads directly what a reward has unlocked.
    host.getLevelHint = [this](int, bool& h, bool& a) {
      h = hint;
      a = answer;
      return true;
    };
    host.setLevelHint = [this](int, bool h, bool a) {
      hint = h;
      answer = a;
    };
  }
  // Puts the game's ad interface on top of TQAdsManager through the adapter. The first loads start
  // here and take about half a second, so tests run that long before they show an ad.
  void StartAds() {
    auto adapter = std::make_shared<TQAdsToEXAdsAdpater>();
    adapter->Init("cfg", 1, false);
    EXADSManager::Init(adapter);
  }
  engine::SceneObject* Overlay(const std::string& path) {
    engine::SceneObject* root = rt.FindRoot("TQPluginEmulator");
    // Null stands both for a root that is not there and for a path not found under it; Shown reads
    // either as not shown.
    return root ? root->Find(path) : nullptr;
  }
  bool Shown(const std::string& path) {
    engine::SceneObject* o = Overlay(path);
    return o && o->activeInHierarchy();
  }
  void Press(const std::string& path) {
    engine::SceneObject* o = Overlay(path);
    // A failed ASSERT leaves just this helper, not the test that called it. The press goes
    // straight to the button without a hit test, so it says nothing about what lies on top; the
    // test of overlays and taps sends pointer input for that.
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    o->GetComponent<engine::Button>()->Press();
  }
  TQAdsUnit* Unit(const std::string& id) { return TQAdsManager::SP().Unit(id); }

  rrtest::TempDir data;
  TQPluginEmulator* emu = nullptr;
  bool hint = false, answer = false;
};

TEST_F(EmulatorTest, AdsLoadAfterAShortDelay) {
  StartAds();
  EXPECT_FALSE(EXADSManager::AdsIsReady("rewardedvideo"));
  RunFor(0.25);
  EXPECT_FALSE(EXADSManager::AdsIsReady("rewardedvideo"));
  RunFor(0.5);
  for (const char* id : {"banner", "rect", "interstitial", "rewardedvideo"}) {
    EXPECT_TRUE(EXADSManager::AdsIsReady(id)) << id;
    EXPECT_FALSE(Unit(id)->IsFailed()) << id;
  }
}

TEST_F(EmulatorTest, ReportsComeFromAThreadOfThePlugin) {
  // Notes the thread on which a report arrives. It takes the place of TQAdsManager, whose queue
  // would move the effect to the main thread.
  struct ThreadProbe : ITQADSListener {
    std::vector<std::thread::id> threads;
    void onAdLoaded(const std::string&) override { threads.push_back(std::this_thread::get_id()); }
    void onAdFailedToLoad(const std::string&, const std::string&) override {}
    void onAdStarted(const std::string&) override {}
    void onAdOpened(const std::string&) override {}
    void onAdClosed(const std::string&) override {}
    void onAdLeftApplication(const std::string&) override {}
    void onAdRewarded(const std::string&, const std::string&, float) override {}
    void onAdCompleted(const std::string&) override {}
  } probe;
  TQPluginSDKMgr::InitADS("cfg", 1);
  TQPluginSDKMgr::ADSListener(&probe);
  emu->Create("banner");
  emu->LoadAds("banner");
  RunFor(0.5);
  // The probe lives on the stack, so it leaves the listener slot before the ASSERT below can end
  // the test early.
  TQPluginSDKMgr::ADSListener(nullptr);
  ASSERT_EQ(probe.threads.size(), 1u);
  EXPECT_NE(probe.threads[0], std::this_thread::get_id());
}

TEST_F(EmulatorTest, FailingLoadsAreRetriedEvery45Seconds) {
  // Chosen before the ads start, so that the very first loads already fail.
  ASSERT_TRUE(TQPluginEmulatorSettings::SetAdsOption("fail"));
  StartAds();
  RunFor(0.75);  // the failure is reported at 0.5 s and reaches the unit in the next frame
  EXPECT_TRUE(Unit("banner")->IsFailed());
  EXPECT_FALSE(emu->ads().at("banner").loading);
  RunFor(44.5);
  EXPECT_FALSE(emu->ads().at("banner").loading) << "no retry before 45 s";
  RunFor(0.25);
  EXPECT_TRUE(emu->ads().at("banner").loading) << "retried";
  // The retry is already under way here and still succeeds, so the outcome is taken from the
  // option when a load ends, not when it starts. Otherwise the banner would need another 45 s.
  ASSERT_TRUE(TQPluginEmulatorSettings::SetAdsOption("fill"));
  RunFor(0.75);
  EXPECT_FALSE(Unit("banner")->IsFailed());
  EXPECT_TRUE(EXADSManager::AdsIsReady("banner"));
  // A word that is not a known option is refused with false.
  EXPECT_FALSE(TQPluginEmulatorSettings::SetAdsOption("sometimes"));
}

TEST_F(EmulatorTest, InterstitialCoversTheGameAndClosesByItselfAfterFiveSeconds) {
  StartAds();
  RunFor(0.5);
  EXPECT_EQ(EXADSManager::ShowInterstitial(), 4);
  Frame();
  EXPECT_TRUE(Shown("Interstitial"));
  EXPECT_FALSE(EXADSManager::AdsIsReady("interstitial")) << "used up by showing";
  RunFor(4.5);
  EXPECT_TRUE(Shown("Interstitial"));
  RunFor(0.5);
  EXPECT_FALSE(Shown("Interstitial"));
  // The close sets off a new load, which takes the usual half second.
  RunFor(0.5);
  EXPECT_TRUE(EXADSManager::AdsIsReady("interstitial")) << "reloaded after closing";

  EXPECT_EQ(EXADSManager::ShowInterstitial(), 4);
  Frame();
  // Closing by hand has to end in the same state as the timeout, with the pause lifted.
  Press("Interstitial/AdClose");
  Frame();
  EXPECT_FALSE(Shown("Interstitial"));
  EXPECT_FALSE(emu->pauseOnBackground()) << "the game runs normally again";
}

TEST_F(EmulatorTest, WatchedVideoUnlocksTheHintAndASkippedOneDoesNot) {
  StartAds();
  RunFor(0.5);
  std::vector<bool> ends;
  struct EmuHud {
    std::vector<bool>* ends;
    void On(const std::string&, const Tanquil::TQEventArgs& a) { ends->push_back(Tanquil::TQEventArgBool(a, 0)); }
  } hud{&ends};
  bus.AddEvent(EXADSManager::RewardedVideoOver_ADS, Tanquil::TQEventHandler::From<&EmuHud::On>(&hud), &hud);

  AdsManager::Instance().ShowRewardedVideo();
  Frame();
  ASSERT_TRUE(Shown("RewardedVideo"));
  EXPECT_TRUE(emu->pauseOnBackground());
  RunFor(2);
  // A bar near one half and a countdown of 2 after about two seconds fit a video of about four;
  // the further 2.25 s take it past its end. The tolerance of 0.07 leaves room for the frame run
  // before.
  auto* bar = Overlay("RewardedVideo/ProgressTrack/Progress")->GetComponent<engine::Image>();
  EXPECT_NEAR(bar->fillAmount, 0.5f, 0.07f) << "counts down";
  EXPECT_EQ(Overlay("RewardedVideo/Countdown")->GetComponent<engine::Text>()->text, "2");
  RunFor(2.25);
  EXPECT_FALSE(Shown("RewardedVideo"));
  EXPECT_TRUE(hint);
  EXPECT_FALSE(answer);
  EXPECT_EQ(ends, std::vector<bool>{true});

  RunFor(0.5);  // reloaded
  AdsManager::Instance().ShowRewardedVideo();
  Frame();
  Press("RewardedVideo/AdSkip");
  Frame();
  // `hint` is still true from the first video and tells nothing about the skipped one, so the
  // check looks at `answer`.
  EXPECT_FALSE(Shown("RewardedVideo"));
  EXPECT_FALSE(answer) << "a skipped video unlocks nothing";
  EXPECT_EQ(ends, (std::vector<bool>{true, false})) << "but the hint popup still hears of it";
}

TEST_F(EmulatorTest, BannerAndBoxedAdShowWhereTheyAreAsked) {
  StartAds();
  // The request is remembered: the overlay appears when the load ends, without a second show call.
  AdsManager::Instance().BannerShowHide(true);  // before it has loaded
  Frame();
  EXPECT_FALSE(Shown("Banner"));
  RunFor(0.5);
  EXPECT_TRUE(Shown("Banner")) << "shows once loaded";

  AdsManager::Instance().ShowCubeADs({0, 0, 0});  // the middle of the screen, seen by no camera
  Frame();
  ASSERT_TRUE(Shown("Rect"));
  engine::RectTransform* rect = Overlay("Rect")->rectTransform();
  EXPECT_EQ(rect->anchorMin, (engine::Vector2{0, 1}));
  // With no camera the point is read as a screen pixel, so {0, 0, 0} is the bottom-left corner.
  // Its plug-in y is 640 - 0 = 640, counted down from the top, which becomes -640 under the
  // top-left anchor {0, 1}.
  EXPECT_EQ(rect->anchoredPosition, (engine::Vector2{0, -640}));
  // The centre of the screen in plug-in pixels, 1136 / 2 and 640 / 2; only y changes its sign on
  // the way to the anchored position.
  emu->ForceUpdatePosition("rect", 568, 320);
  Frame();
  EXPECT_EQ(rect->anchoredPosition, (engine::Vector2{568, -320}));

  AdsManager::Instance().HideCubeADs();
  AdsManager::Instance().BannerShowHide(false);
  Frame();
  EXPECT_FALSE(Shown("Rect"));
  EXPECT_FALSE(Shown("Banner"));
  EXPECT_FALSE(Overlay("Banner")->GetComponent<engine::Image>()->raycastTarget) << "banners do not eat taps";
}

TEST_F(EmulatorTest, AnalyticsEventsAreAppendedAsJsonLines) {
  TQPluginSDKMgr::InitAnalysis("cfg");
  EXAnalysis::Init(std::make_shared<EXAnalysisAdpater>());
  EXAnalysis::CustomEvent("解锁关卡 3");
  // Each event is one JSON object on one line. The integer 3 has to stay a number, and an event
  // without parameters, like the one before, has null there.
  EXAnalysis::CustomEvent("stats", TQAnalysisParams{{"level", int64_t{3}}, {"mode", std::string("hint")}});
  std::istringstream lines(rrtest::ReadFile(data / "analytics.jsonl"));
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "解锁关卡 3");
  EXPECT_TRUE(events[0]["params"].is_null());
  EXPECT_EQ(events[1]["params"]["level"], 3);
  EXPECT_EQ(events[1]["params"]["mode"], "hint");
}

// An event cut short by an earlier run (a full disk, a kill) leaves the log ending inside a line:
// the next event starts a line of its own, and the log says what happened.
TEST_F(EmulatorTest, AnalyticsEventsStartALineOfTheirOwnAfterATornOne) {
  struct Case {
    const char* what;
    std::string before;
    // True when the earlier text lacks its final line break, even if the JSON in it is complete,
    // as in the third case.
    bool torn;
  };
  const Case cases[] = {
      {"a whole line before", "{\"event\":\"old\"}\n", false},
      {"cut inside a character", "{\"time\":1,\"event\":\"\xE8\xA7", true},
      {"cut after a whole event", "{\"event\":\"old\"}", true},
  };
  TQPluginSDKMgr::InitAnalysis("cfg");
  EXAnalysis::Init(std::make_shared<EXAnalysisAdpater>());
  const std::string log = data / "analytics.jsonl";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is replaced while the plug-in runs and InitAnalysis is not called again, so the end
    // of the file has to be looked at when an event is written.
    rrtest::WriteFile(log, c.before);
    engine::Log::Clear();
    EXAnalysis::CustomEvent("one");
    // By now the log ends in a whole line again, so this event adds neither an extra break nor a
    // second message.
    EXAnalysis::CustomEvent("two");
    const std::string text = rrtest::ReadFile(log);
    ASSERT_EQ(text.compare(0, c.before.size(), c.before), 0) << "what was there stays";
    // Everything added starts behind the old text. After a torn line the first byte added is the
    // line break that closes it, and the extra 1 steps over that so that getline begins with the
    // event.
    std::istringstream added(text.substr(c.before.size() + (c.torn ? 1 : 0)));
    std::vector<std::string> events;
    for (std::string line; std::getline(added, line);)
      events.push_back(nlohmann::json::parse(line, nullptr, false).value("event", "?"));
    EXPECT_EQ(events, (std::vector<std::string>{"one", "two"})) << text;
    EXPECT_EQ(engine::Log::Count("analytics.jsonl ended inside a line"), c.torn ? 1u : 0u);
    EXPECT_EQ(engine::Log::Lines().size(), c.torn ? 1u : 0u);
  }
}

// Whatever stands at analytics.jsonl, events go to a file of the data folder: a link (to
// /etc/passwd, say) is not appended through, a FIFO does not block the game.
class EmulatorAnalyticsHostileTest : public EmulatorTest, public ::testing::WithParamInterface<rrtest::HostileCase> {};

TEST_P(EmulatorAnalyticsHostileTest, EntryIsKeptAsideAndAFreshLogStarted) {
  // A folder of its own, so that a link's target lies outside the data folder and a write through
  // it would change this file.
  rrtest::TempDir elsewhere;
  const std::string outside = elsewhere / "passwd";
  rrtest::WriteFile(outside, "root:x:0:0\n");
  const std::string log = data / "analytics.jsonl";
  rrtest::MakeHostile(GetParam().kind, log, outside);
  TQPluginSDKMgr::InitAnalysis("cfg");
  EXAnalysis::Init(std::make_shared<EXAnalysisAdpater>());
  engine::Log::Clear();
  EXAnalysis::CustomEvent("one");
  EXAnalysis::CustomEvent("two");
  EXPECT_EQ(rrtest::ReadFile(outside), "root:x:0:0\n");
  EXPECT_EQ(rrtest::EntryKind(log), "file");
  const std::string text = rrtest::ReadFile(log);
  // The newest event stands at the end, and the oversized log is long, so the last 200 bytes are
  // searched. A shorter log is taken whole, which also keeps the subtraction from wrapping below
  // zero.
  const std::string tail = text.substr(text.size() > 200 ? text.size() - 200 : 0);
  EXPECT_NE(tail.find("\"event\":\"two\""), std::string::npos);
  if (GetParam().kind == rrtest::Hostile::Oversized) {
    // A big log is still a log; this one does not end in a line break, so the first event gets one.
    EXPECT_EQ(engine::Log::Count("analytics.jsonl ended inside a line"), 1u);
    EXPECT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_NE(tail.find("x\"}\n{"), std::string::npos);
  } else {
    // The other kinds cannot be continued as a log: the first event reports the damage and starts
    // a new file, and the second finds that file in order, hence one message for two events.
    EXPECT_EQ(engine::Log::Count("analytics.jsonl is damaged ("), 1u);
    EXPECT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << "a fresh log holds just the two events";
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, EmulatorAnalyticsHostileTest, ::testing::ValuesIn(rrtest::HostileCases()),
                         rrtest::HostileName);

TEST_F(EmulatorTest, ChannelComesFromTheCommandLine) {
  EXPECT_EQ(TQChannel::ChannelManager::ConfigPathFor(TQPluginSDKMgr::ChannelName()), "Config/ChannelDefualtCfg");
  // The facade's channel name decides the config path, the default one until a channel is set.
  // ChannelManager picks up the new name without being initialised again.
  TQPluginEmulatorSettings::SetChannel("oppo");
  EXPECT_EQ(TQChannel::ChannelManager::ChannelName(), "oppo");
}

TEST_F(EmulatorTest, BackKeyAsksBeforeQuittingAndAgainCancels) {
  TQPluginSDKMgr::ExiteGame();
  Frame();
  ASSERT_TRUE(Shown("Dialog"));
  EXPECT_EQ(Overlay("Dialog/Panel/Message")->GetComponent<engine::Text>()->text, "Quit the game?");
  EXPECT_NE(Overlay("Dialog/Panel/Title")->GetComponent<engine::Text>()->text, "") << "the box is named";
  TQPluginSDKMgr::ExiteGame();  // a double press: still the one question
  Frame();
  EXPECT_EQ(EmulatedDialogs::SP().open().size(), 1u);
  // Time tells a double press from a second thought: a repeat one frame after the question is
  // ignored, while after this half second the same call cancels it.
  RunFor(0.5);
  TQPluginSDKMgr::ExiteGame();  // the back key again: the question goes
  Frame();
  EXPECT_FALSE(Shown("Dialog"));
  EXPECT_TRUE(EmulatedDialogs::SP().open().empty());
  EXPECT_FALSE(rt.quitRequested);
  TQPluginSDKMgr::ExiteGame();
  Frame();
  ASSERT_EQ(EmulatedDialogs::SP().open().size(), 1u);
  Press("Dialog/Panel/DialogClose");
  Frame();
  EXPECT_FALSE(Shown("Dialog"));
  EXPECT_FALSE(rt.quitRequested);
  TQPluginSDKMgr::ExiteGame();
  Frame();
  // No frame follows: the press itself sets the quit request. Closing the box or pressing back
  // again left it false.
  Press("Dialog/Panel/DialogOK");
  EXPECT_TRUE(rt.quitRequested);
}

// A page cannot close itself (the browser's loop goes back to the title screen on a quit): the
// question says where the answer leads, and the answer is the same quit request.
TEST_F(EmulatorTest, InTheBrowserTheBackKeyOffersTheTitleScreen) {
  engine::Application::setPlatform(engine::RuntimePlatform::Web);
  TQPluginSDKMgr::ExiteGame();
  Frame();
  ASSERT_TRUE(Shown("Dialog"));
  EXPECT_EQ(Overlay("Dialog/Panel/Message")->GetComponent<engine::Text>()->text, "Leave for the title screen?");
  EXPECT_EQ(Overlay("Dialog/Panel/DialogOK/Label")->GetComponent<engine::Text>()->text, "Title screen");
  Press("Dialog/Panel/DialogOK");
  EXPECT_TRUE(rt.quitRequested);
}

// Ads are sized in dp times a density taken from the screen, never from the game's canvas.
TEST(EmulatedAdSize, StandardSizesTimesTheScreensDensity) {
  struct Case {
    int w, h;
    float density;
  } cases[] = {{1136, 640, 1.5f}, {1920, 1080, 3}, {2340, 1080, 3}, {1024, 768, 2},
               {640, 1136, 1.5f}, {480, 320, 1},   {2880, 1440, 4}};
  // The density follows the shorter side: 1136 x 640 and 640 x 1136 both give 1.5, and 1920 and
  // 2340 by 1080 both give 3.
  for (const Case& c : cases) {
    EXPECT_EQ(EmulatedAdDensity(c.w, c.h), c.density) << c.w << " x " << c.h;
    // At density 1.5 the banner measures 480 x 75 px and the boxed ad 450 x 375 px. These
    // densities are exact in binary, so the sizes are compared without a tolerance.
    const engine::Vector2 banner = EmulatedAdSize(EmulatedAdKind::Banner, c.w, c.h);
    const engine::Vector2 rect = EmulatedAdSize(EmulatedAdKind::Rect, c.w, c.h);
    EXPECT_EQ(banner.x, 320 * c.density);
    EXPECT_EQ(banner.y, 50 * c.density);
    EXPECT_EQ(rect.x, 300 * c.density);
    EXPECT_EQ(rect.y, 250 * c.density);
  }
}

TEST_F(EmulatorTest, NativeDialogsAnswerThroughTheDialogManager) {
  std::vector<bool> got;
  // Two dialogs are open at once. The later one lies on top and is answered first, so `got` reads
  // {false, true}: the order of the answers, not of the calls, with each answer going to its own
  // callback.
  TQDialogManager::SP().ShowDialogOK("Rate", "Like it?", "Yes", "No", [&got](bool b) { got.push_back(b); });
  TQDialogManager::SP().ShowDialogClose("", "No RewardedVideo!", "close", [&got](bool b) { got.push_back(b); });
  Frame();
  EXPECT_EQ(Overlay("Dialog/Panel/Message")->GetComponent<engine::Text>()->text, "No RewardedVideo!");
  EXPECT_FALSE(Shown("Dialog/Panel/DialogOK")) << "a close-only box has one button";
  Press("Dialog/Panel/DialogClose");
  Frame();
  EXPECT_EQ(Overlay("Dialog/Panel/Title")->GetComponent<engine::Text>()->text, "Rate");
  Press("Dialog/Panel/DialogOK");
  Frame();
  EXPECT_EQ(got, (std::vector<bool>{false, true}));
  EXPECT_EQ(TQDialogManager::SP().PendingCount(), 0u);
  EXPECT_FALSE(Shown("Dialog"));
}

// The overlays are a real part of the screen: drawn above the game and in the way of its taps.
TEST_F(EmulatorTest, OverlaysDrawAboveTheGameAndTakeItsTaps) {
  engine::EventSystem::Get();
  engine::SceneObject* canvas = rt.CreateRoot("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  engine::SceneObject* game = canvas->CreateChild("GameButton");
  // The button fills the whole canvas, so a tap that gets past the overlays is counted wherever it
  // lands.
  game->rectTransform()->Stretch();
  game->AddComponent<engine::Image>();
  int gameClicks = 0;
  game->AddComponent<engine::Button>()->onClick.AddListener([&gameClicks] { ++gameClicks; });
  StartAds();
  RunFor(0.75);
  AdsManager::Instance().ShowCubeADs({0, 0, 0});
  emu->ForceUpdatePosition("rect", 568, 320);
  EXPECT_EQ(EXADSManager::ShowInterstitial(), 4);
  Frame();

  uitest::RecordingRenderer renderer(1136, 640);
  engine::CanvasRenderer::Draw(renderer, rt);
  auto quads = renderer.Quads();
  ASSERT_FALSE(quads.empty());
  // Quads come in drawing order, so the full-width one of the game in first place lies below all
  // that follows.
  EXPECT_NEAR(quads.front().x1 - quads.front().x0, 1136, 0.5) << "the game first";
  // The ad is 300 * 1.5 = 450 px wide and 250 * 1.5 = 375 px high around 568, 320: left 568 - 225
  // = 343, right 793, top 320 - 187.5 = 132.5.
  bool rectSeen = false;
  for (auto& q : quads)
    if (std::abs(q.x0 - 343) < 0.5f && std::abs(q.y0 - 132.5f) < 0.5f && std::abs(q.x1 - 793) < 0.5f) rectSeen = true;
  EXPECT_TRUE(rectSeen) << "the boxed ad, 300 x 250 dp at density 1.5 around its plug-in position";

  engine::SceneObject* close = Overlay("Interstitial/AdClose");
  // The button's world position is turned into window pixels, so that the tap passes through input
  // and hit testing like a player's.
  const engine::Vector2 at = engine::ViewFor(close).WorldToWindow(close->transform()->position());
  engine::InputState::Get().Push(engine::PointerInput{engine::PointerInput::Type::Down, 0, at});
  engine::InputState::Get().Push(engine::PointerInput{engine::PointerInput::Type::Up, 0, at});
  Frame();
  // The tap is handled in one frame, and the overlay has followed by the end of the next.
  Frame();
  EXPECT_FALSE(Shown("Interstitial"));
  const engine::Vector2 middle{568, 320};
  engine::InputState::Get().Push(engine::PointerInput{engine::PointerInput::Type::Down, 0, middle});
  engine::InputState::Get().Push(engine::PointerInput{engine::PointerInput::Type::Up, 0, middle});
  Frame();
  // One click and not two also shows that the earlier tap on AdClose, which lay over the game
  // button as well, was kept from the game.
  EXPECT_EQ(gameClicks, 1) << "the boxed ad does not take taps; with the interstitial gone the game gets them";
}

}  // namespace
