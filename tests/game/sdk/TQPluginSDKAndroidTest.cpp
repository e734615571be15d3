/*
 * Checks how the Android side of the plug-in interface talks to Java, using a fake bridge that
 * records calls as text. TQPluginSDKAndroid looks up the Java class, and its Init calls return the
 * Java objects that the ads, analytics and other-SDK objects wrap; their methods turn into calls
 * on those. Java objects appear as #n in the order they are handed out, so the expected lists fix
 * the order of calls as well as the boxed types. Reports take the opposite path, from the
 * TQADSListener proxy to the listener registered in TQPluginSDKMgr.
 */
#include "game/sdk/TQPluginSDKAndroid.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "tests/game/sdk/FakeJavaBridge.h"

using namespace TQPluginSDK;
using V = std::vector<std::string>;

namespace {

// Writes a callback and its arguments as one line, so that order and content are compared
// together.
class RecordingListener : public ITQADSListener {
public:
  V log;
  void onAdLoaded(const std::string& id) override { log.push_back("loaded " + id); }
  void onAdFailedToLoad(const std::string& id, const std::string& r) override {
    log.push_back("failed " + id + " " + r);
  }
  void onAdStarted(const std::string& id) override { log.push_back("started " + id); }
  void onAdOpened(const std::string& id) override { log.push_back("opened " + id); }
  void onAdClosed(const std::string& id) override { log.push_back("closed " + id); }
  void onAdLeftApplication(const std::string& id) override { log.push_back("left " + id); }
  void onAdRewarded(const std::string& id, const std::string& type, float amount) override {
    log.push_back("rewarded " + id + " " + type + " " + std::to_string(amount));
  }
  void onAdCompleted(const std::string& id) override { log.push_back("completed " + id); }
};

class AndroidPluginTest : public ::testing::Test {
protected:
  // Declared before the bridge, so it is built first and destroyed last.
  engine::Runtime rt;
  rrtest::ScopedFakeJavaBridge java;
  // The bridge's own list, not a copy: tests clear it to leave the set-up calls out of the
  // comparison.
  V& calls() { return java->calls; }
};

TEST_F(AndroidPluginTest, SystemCallsThePluginClassWithBoxedArguments) {
  java->results["GetChannelName"] = std::string("oppo");
  TQPluginSDKAndroid sys;
  // The plug-in objects are absent until their own Init call has run.
  EXPECT_EQ(sys.TQADSPlugin(), nullptr);
  EXPECT_EQ(sys.TQAnalysisPlugin(), nullptr);
  EXPECT_EQ(sys.TQOtherSDKPlugin(), nullptr);

  sys.InitOtherSDK("other");
  sys.InitAnalysis("analysis");
  // The listener proxy travels as a third argument, and 0.5f has to arrive as a Java float, since
  // the boxed type is part of the recorded text.
  sys.InitADS("ads", 0.5f);
  EXPECT_EQ(sys.ChannelName(), "oppo");
  sys.ExiteGame();
  sys.SetAppPauseOnBackground(true);  // nothing on Android

  // The class takes #1 and the three Init calls #2 to #4 in the order made, so moving one of them
  // changes the numbers. SetAppPauseOnBackground leaves no entry.
  V expected{
      "FindClass com.tanquil.tqpluginsdk.TQPluginSDK -> #1",
      "static #1.InitOtherSDK(String:\"other\") -> #2",
      "static #1.InitAnalysis(String:\"analysis\") -> #3",
      "static #1.InitAds(String:\"ads\", float:0.5, proxy:com.tanquil.tqpluginsdk.TQADSListener) -> #4",
      "static #1.GetChannelName() -> String:\"oppo\"",
      "static #1.ExiteGame()",
  };
  EXPECT_EQ(calls(), expected);
  EXPECT_NE(sys.TQADSPlugin(), nullptr);
  // Java is given the shared listener itself, the very same object and not a second proxy.
  EXPECT_EQ(TQPluginSDKAndroid::m_TQADSListener(), java->proxies.at(0));
}

TEST_F(AndroidPluginTest, AdsObjectCallsItsJavaObjectWithTheNameFirst) {
  java->results["AdsIsReady"] = true;
  TQPluginSDKAndroid sys;
  // With the other two Init calls left out, the ads object comes right after the class and is #2.
  sys.InitADS("ads", 1);
  calls().clear();
  TQADSPlugin* ads = sys.TQADSPlugin();
  ads->Create("banner");
  ads->LoadAds("banner");
  ads->ShowAds("banner");
  ads->HideAds("banner");
  EXPECT_TRUE(ads->AdsIsReady("banner"));
  ads->ForceUpdatePosition("rect", 10, -20);
  ads->Destory("banner");
  EXPECT_FALSE(ads->IsPermission("rewardedvideo")) << "no boolean answer reads as false";
  V expected{
      "#2.Create(String:\"banner\")",
      "#2.LoadAds(String:\"banner\")",
      "#2.ShowAds(String:\"banner\")",
      "#2.HideAds(String:\"banner\")",
      "#2.AdsIsReady(String:\"banner\") -> boolean:true",
      "#2.ForceUpdatePosition(String:\"rect\", int:10, int:-20)",
      "#2.Destory(String:\"banner\")",
      "#2.IsPermission(String:\"rewardedvideo\")",
  };
  EXPECT_EQ(calls(), expected);
}

TEST_F(AndroidPluginTest, PluginObjectsWithoutAJavaObjectCallNothing) {
  java->objectResults.clear();  // every Init… answers null
  // The fake would answer true if it were asked, so the false below shows that no call went out.
  java->results["AdsIsReady"] = true;
  TQPluginSDKAndroid sys;
  sys.InitADS("ads", 1);
  sys.InitAnalysis("a");
  sys.InitOtherSDK("o");
  calls().clear();
  // The wrappers exist although they hold no Java object, so their methods have to check for one
  // before they call.
  sys.TQADSPlugin()->ShowAds("banner");
  EXPECT_FALSE(sys.TQADSPlugin()->AdsIsReady("banner"));
  EXPECT_FALSE(sys.TQADSPlugin()->IsPermission("banner"));
  sys.TQAnalysisPlugin()->CustomEvent("e", nullptr);
  sys.TQOtherSDKPlugin()->CustomMethod("s", "m");
  EXPECT_TRUE(calls().empty());
}

TEST_F(AndroidPluginTest, LatestJavaObjectIsSharedByEveryInstance) {
  TQADSPluginAndroid first(std::make_shared<rrtest::FakeJavaObject>(50, "a"));
  TQADSPluginAndroid second(std::make_shared<rrtest::FakeJavaObject>(51, "b"));
  // Called on `first` but recorded at #51: the Java object is held in common, and the later
  // construction replaced it.
  first.ShowAds("banner");
  EXPECT_EQ(calls(), V{"#51.ShowAds(String:\"banner\")"});
}

TEST_F(AndroidPluginTest, AnalyticsParametersTravelAsAHashMapOfStringsAndDoubles) {
  TQAnalysisPluginAndroid analysis(std::make_shared<rrtest::FakeJavaObject>(9, "analysis"));
  // Integers and doubles alike become java.lang.Double, built from decimal text: the int64 12
  // travels as "12" and is 12.0 in Java.
  TQAnalysisParams params{{"level", int64_t{12}}, {"ratio", 0.5}, {"where", std::string("menu")}};
  analysis.CustomEvent("pass", &params);
  // The map is created for three entries; for each one the key is made, then the value, then both
  // are put in, which uses #2 to #7. The event itself goes out last, once the map is full.
  V expected{
      "new java.util.HashMap(int:3) -> #1",
      "new java.lang.String(String:\"level\") -> #2",
      "new java.lang.Double(String:\"12\") -> #3",
      "#1.put(#2, #3)",
      "new java.lang.String(String:\"ratio\") -> #4",
      "new java.lang.Double(String:\"0.5\") -> #5",
      "#1.put(#4, #5)",
      "new java.lang.String(String:\"where\") -> #6",
      "new java.lang.String(String:\"menu\") -> #7",
      "#1.put(#6, #7)",
      "#9.CustomEvent(String:\"pass\", #1)",
  };
  EXPECT_EQ(calls(), expected);
}

TEST_F(AndroidPluginTest, AnalyticsEventWithoutParametersSendsNull) {
  TQAnalysisPluginAndroid analysis(std::make_shared<rrtest::FakeJavaObject>(9, "analysis"));
  TQAnalysisParams empty;
  // An empty set of parameters counts as none: no HashMap is created, and null goes out just as
  // for a null pointer.
  analysis.CustomEvent("a", &empty);
  analysis.CustomEvent("b", nullptr);
  EXPECT_EQ(calls(), (V{"#9.CustomEvent(String:\"a\", null)", "#9.CustomEvent(String:\"b\", null)"}));
}

TEST_F(AndroidPluginTest, DecimalTextParsesBackOnTheJavaSide) {
  struct Case {
    double v;
    const char* text;
  };
  // The text goes to Java's Double parser, which knows "Infinity" and "NaN" but not the C++
  // spellings inf and nan. Whole numbers carry no decimals, and an exponent may keep its plus
  // sign.
  for (const Case& c : {Case{3, "3"}, Case{-0.25, "-0.25"}, Case{1e21, "1e+21"}, Case{0.1, "0.1"},
                        Case{std::numeric_limits<double>::infinity(), "Infinity"},
                        Case{std::numeric_limits<double>::quiet_NaN(), "NaN"}})
    EXPECT_EQ(JavaDecimalText(c.v), c.text) << c.v;
}

TEST_F(AndroidPluginTest, OtherSDKCallsCustomMethod) {
  TQOtherSDKPluginAndroid other(std::make_shared<rrtest::FakeJavaObject>(4, "other"));
  other.CustomMethod("OppoGameCenter", "JumpLeisureSubject");
  EXPECT_EQ(calls(), V{"#4.CustomMethod(String:\"OppoGameCenter\", String:\"JumpLeisureSubject\")"});
}

TEST_F(AndroidPluginTest, ListenerProxyHandsEveryCallbackOnUnchanged) {
  RecordingListener listener;
  TQPluginSDKMgr::ADSListener(&listener);
  TQADSListener proxy;
  EXPECT_EQ(proxy.javaInterface(), "com.tanquil.tqpluginsdk.TQADSListener");
  using engine::JavaArgs;
  proxy.Invoke("onAdLoaded", JavaArgs{std::string("banner")});
  proxy.Invoke("onAdFailedToLoad", JavaArgs{std::string("rect"), std::string("no fill")});
  proxy.Invoke("onAdStarted", JavaArgs{std::string("rewardedvideo")});
  proxy.Invoke("onAdOpened", JavaArgs{std::string("interstitial")});
  proxy.Invoke("onAdClosed", JavaArgs{std::string("interstitial")});
  proxy.Invoke("onAdLeftApplication", JavaArgs{std::string("banner")});
  proxy.Invoke("onAdRewarded", JavaArgs{std::string("rewardedvideo"), std::string("complete"), 2.5f});
  proxy.Invoke("onAdCompleted", JavaArgs{std::string("rewardedvideo")});
  // A name the proxy does not know has to be ignored without an error: nine calls, eight lines in
  // the log.
  proxy.Invoke("somethingNew", JavaArgs{});
  V expected{"loaded banner",
             "failed rect no fill",
             "started rewardedvideo",
             "opened interstitial",
             "closed interstitial",
             "left banner",
             "rewarded rewardedvideo complete 2.500000",
             "completed rewardedvideo"};
  EXPECT_EQ(listener.log, expected);
  // The listener is a local of this test, so it leaves the slot before it goes out of scope.
  TQPluginSDKMgr::ADSListener(nullptr);
  proxy.onAdLoaded("banner");  // no listener: dropped
  EXPECT_EQ(listener.log.size(), expected.size());
}

TEST_F(AndroidPluginTest, JavaErrorsReachTheCaller) {
  // The class is looked up in the constructor, so a missing one throws there and no system comes
  // into being.
  java->missingClasses.push_back(Utils::TQPluginSDKClassName);
  EXPECT_THROW(TQPluginSDKAndroid{}, engine::JavaException);
}

TEST_F(AndroidPluginTest, FacadeRefusesANullSystem) {
  try {
    TQPluginSDKMgr::Init(nullptr);
    // Reached only if Init accepts null. The refusal has to come before anything is stored, as the
    // empty answers below confirm.
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "System is Null");
  }
  // Before a system is stored the facade answers empty.
  EXPECT_EQ(TQPluginSDKMgr::ChannelName(), "");
  EXPECT_EQ(TQPluginSDKMgr::TQADSPlugin(), nullptr);
}

}  // namespace
