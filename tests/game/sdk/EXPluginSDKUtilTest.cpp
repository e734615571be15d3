/*
 * Follows plug-in start-up from encrypted configuration files to the calls that reach the plug-in.
 * The fixture writes files encrypted with a test key into a temporary asset root, puts a recording
 * Java bridge in place and collects the back-key handlers. A test chooses files and platform
 * before Init and then reads the recorded calls. Other-SDK and analytics start inside Init,
 * whereas ads need frames to pass. The last test uses the shipped configuration and the build key
 * instead.
 */
#include "game/sdk/EXPluginSDKUtil.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Application.h"
#include "game/framework/TQEncrypt.h"
#include "game/sdk/EXADSManager.h"
#include "game/sdk/EXAnalysis.h"
#include "game/sdk/EncryptKey.h"
#include "game/sdk/SdkAssets.h"
#include "game/sdk/SdkHost.h"
#include "game/sdk/TQAdsManager.h"
#include "game/sdk/desktop/TQPluginEmulator.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/game/sdk/FakeJavaBridge.h"
#include "tests/game/sdk/SdkTestSupport.h"

using V = std::vector<std::string>;

namespace {

// Fourteen lower-case letters, the same form that the last test requires of the build key.
constexpr const char* kKey = "abcdefghijklmn";

class StartUpTest : public rrtest::SdkTest {
protected:
  void SetUp() override {
    std::filesystem::create_directories(assets / "Config");
    TQPluginSDK::SdkAssets::SetRoots({assets.path()});
    // InitAds later receives float:2 for this 0.5, its reciprocal: 1 / 0.5 = 2.
    SdkHost::SP().uiScale = [] { return 0.5f; };
    // Handlers are collected in the fixture, so a test can call escape() to play the back key, or
    // check that it is empty to see that none was registered.
    SdkHost::SP().addEscapeHandler = [this](const CallBack<>& cb) { escape += cb; };
  }
  // Passing another key produces a file that is present but cannot be opened with kKey, a
  // different case from a missing file.
  void WriteConfig(const std::string& name, const std::string& text, const std::string& key = kKey) {
    auto bytes = Tanquil::TQEncrypt::Encrypt(std::string_view(text), std::string_view(key));
    rrtest::WriteFile(assets / ("Config/" + name + ".bytes"), std::string(bytes.begin(), bytes.end()));
  }
  void WriteAll() {
    WriteConfig("TQOtherSDKCfg", "other-cfg");
    WriteConfig("TQAnalyticsCfg", "analytics-cfg");
    WriteConfig("TQADSCfg", "ads-cfg");
  }
  void OnAndroid() { engine::Application::setPlatform(engine::RuntimePlatform::Android); }
  // The plug-in calls, without the proxy and object numbers that do not matter here.
  V PluginCalls() const {
    V out;
    // Cuts each line at its first bracket. A FindClass line has none, so find gives npos and
    // substr keeps it whole, which is why "-> #1" stays in the expected lists.
    for (auto& c : java->calls) out.push_back(c.substr(0, c.find('(')));
    return out;
  }

  rrtest::TempDir assets;
  rrtest::ScopedFakeJavaBridge java;
  CallBack<> escape;
};

TEST_F(StartUpTest, PluginSeesOtherSDKThenAnalyticsThenAdsATenthOfASecondLater) {
  WriteAll();
  OnAndroid();
  engine::Application::setSystemLanguage(engine::SystemLanguage::ChineseSimplified);  // no "-zh" on Android
  EXPluginSDKUtil::Init(kKey);
  EXPECT_EQ(PluginCalls(), (V{"FindClass com.tanquil.tqpluginsdk.TQPluginSDK -> #1", "static #1.InitOtherSDK",
                              "static #1.InitAnalysis"}));
  // The class took number 1, so the objects returned by these two calls are 2 and 3. Later lines
  // use such numbers to name the receiver.
  EXPECT_EQ(java->calls[1], "static #1.InitOtherSDK(String:\"other-cfg\") -> #2");
  EXPECT_EQ(java->calls[2], "static #1.InitAnalysis(String:\"analytics-cfg\") -> #3");

  // RunFrame is called directly, without the fixture's bus and scheduler work, so the wait is
  // shown to depend on the frame alone. Two steps of 0.05 reach the 0.1 s, and nine more calls
  // then follow the first three.
  rt.RunFrame(0.05);
  EXPECT_EQ(java->calls.size(), 3u) << "ads wait 0.1 s of game time";
  rt.RunFrame(0.05);
  V expected{"FindClass com.tanquil.tqpluginsdk.TQPluginSDK -> #1",
             "static #1.InitOtherSDK",
             "static #1.InitAnalysis",
             "static #1.InitAds",
             "#4.Create",
             "#4.LoadAds",
             "#4.Create",
             "#4.LoadAds",
             "#4.Create",
             "#4.LoadAds",
             "#4.Create",
             "#4.LoadAds"};
  EXPECT_EQ(PluginCalls(), expected);
  EXPECT_EQ(java->calls[3],
            "static #1.InitAds(String:\"ads-cfg\", float:2, proxy:com.tanquil.tqpluginsdk.TQADSListener) -> #4");
  EXPECT_EQ(java->CallsWith(".Create"),
            (V{"#4.Create(String:\"banner\")", "#4.Create(String:\"rect\")", "#4.Create(String:\"interstitial\")",
               "#4.Create(String:\"rewardedvideo\")"}));

  // The back key hands the exit to the plug-in; analytics reach it through the adapter.
  escape();
  EXPECT_EQ(java->calls.back(), "static #1.ExiteGame()");
  EXAnalysis::CustomEvent("e");
  EXPECT_EQ(java->calls.back(), "#3.CustomEvent(String:\"e\", null)");
  EXPECT_NE(EXADSManager::m_ADSAdapter(), nullptr);
  EXPECT_EQ(EXADSManager::ShowInterstitial(), static_cast<int>(TQPluginSDK::TQAdsCode::NoReady));
}

TEST_F(StartUpTest, MissingAnalyticsConfigStillInitialisesTheOtherTwo) {
  WriteConfig("TQOtherSDKCfg", "other-cfg");
  WriteConfig("TQADSCfg", "ads-cfg");
  OnAndroid();
  EXPluginSDKUtil::Init(kKey);
  RunFor(0.25);
  V calls = PluginCalls();
  // Guards the iterator range below, which would run past the end with fewer than three calls.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(V(calls.begin(), calls.begin() + 3),
            (V{"FindClass com.tanquil.tqpluginsdk.TQPluginSDK -> #1", "static #1.InitOtherSDK", "static #1.InitAds"}));
  EXPECT_EQ(EXAnalysis::m_AnalysisAdapter(), nullptr);
  const size_t before = java->calls.size();
  EXAnalysis::CustomEvent("dropped");
  EXPECT_EQ(java->calls.size(), before);
}

TEST_F(StartUpTest, WithoutAdsConfigAdsAreNeverInitialised) {
  WriteConfig("TQOtherSDKCfg", "other-cfg");
  OnAndroid();
  EXPluginSDKUtil::Init(kKey);
  RunFor(1);
  EXPECT_TRUE(java->CallsWith("InitAds").empty());
  EXPECT_EQ(EXADSManager::m_ADSAdapter(), nullptr);
  EXPECT_EQ(EXADSManager::ShowRewardedVideo(), 0);
  EXPECT_TRUE(java->CallsWith("InitAnalysis").empty());
  EXPECT_TRUE(static_cast<bool>(escape)) << "other-SDK config present: the back key goes to the plug-in";
}

// One unreadable file must not stop the others: analytics still starts, while the other-SDK call
// and its back-key handler are both left out.
TEST_F(StartUpTest, ConfigThatDoesNotDecryptIsSkippedAndTheKeyIsNeverLogged) {
  WriteConfig("TQOtherSDKCfg", "other-cfg", "zzzzzzzzzzzzzz");
  WriteConfig("TQAnalyticsCfg", "analytics-cfg");
  OnAndroid();
  EXPluginSDKUtil::Init(kKey);
  EXPECT_TRUE(java->CallsWith("InitOtherSDK").empty());
  EXPECT_EQ(java->CallsWith("InitAnalysis").size(), 1u);
  EXPECT_FALSE(static_cast<bool>(escape));
  EXPECT_TRUE(engine::Log::Contains("TQOtherSDKCfg does not decrypt"));
  EXPECT_FALSE(engine::Log::Contains(kKey));
}

// The platform is not switched to Android, so the emulator takes the plug-in's place and the
// installed bridge must stay silent. The same language gives plain ad names on Android in the
// first test, but -zh names here.
TEST_F(StartUpTest, DesktopUsesTheEmulatorAndChineseAdNames) {
  WriteAll();
  engine::Application::setSystemLanguage(engine::SystemLanguage::ChineseSimplified);
  EXPluginSDKUtil::Init(kKey);
  ASSERT_NE(TQPluginSDK::TQPluginEmulator::Current(), nullptr);
  EXPECT_TRUE(java->calls.empty());
  RunFor(0.25);
  EXPECT_EQ(EXADSManager::RewardedvideoAdsID(), "rewardedvideo-zh");
  EXPECT_EQ(EXADSManager::BannerAdsID(), "banner-zh");
  EXPECT_NE(TQPluginSDK::TQAdsManager::SP().Unit("interstitial-zh"), nullptr);
}

TEST(BuildConfigTest, ShippedPluginConfigurationOpensWithTheBuildKey) {
  engine::Runtime rt;
  for (const char* name : {"TQADSCfg", "TQAnalyticsCfg", "TQOtherSDKCfg"}) {
    auto bytes = TQPluginSDK::SdkAssets::LoadBytes(name);
    ASSERT_TRUE(bytes) << name << " is not among the built assets";
    auto plain = Tanquil::TQEncrypt::Decrypt(*bytes, std::string_view(TQPluginSDK::ConfigEncryptKey()));
    ASSERT_TRUE(plain) << name;
    // The decrypted bytes must equal the JSON source exactly, so a source edited without
    // rebuilding the assets fails here.
    std::string source = rrtest::ReadFile(std::string(RR_SOURCE_DIR) + "/assets-src/plugin/" + name + ".json");
    EXPECT_EQ(std::string(plain->begin(), plain->end()), source) << name;
  }
  const std::string& key = TQPluginSDK::ConfigEncryptKey();
  EXPECT_EQ(key.size(), 14u);
  for (char c : key) EXPECT_TRUE(c >= 'a' && c <= 'z');
}

}  // namespace
