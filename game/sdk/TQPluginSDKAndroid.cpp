/*
 * Turns calls on the plug-in system into Java calls through the engine's bridge and brings the ad
 * callbacks back. The system's constructor finds the Java class; each Init call then passes its
 * configuration to a static method of that class and wraps the returned object in a C++ plug-in
 * object. What Java handed over is kept in one AndroidState per Runtime, which the plug-in objects
 * read instead of holding members of their own. Callbacks enter at TQADSListener::Invoke, possibly
 * on another thread, and leave through ForwardToListener without touching AndroidState.
 */
#include "game/sdk/TQPluginSDKAndroid.h"

#include <charconv>
#include <cmath>

#include "engine/core/Runtime.h"

namespace TQPluginSDK {

using engine::JavaArgs;
using engine::JavaBridge;
using engine::JavaObjectRef;
using engine::JavaValue;

namespace {

// The shared slots of the Android classes, per Runtime (main thread only).
struct AndroidState {
  JavaObjectRef sdkClass;
  std::shared_ptr<TQADSListener> listener;
  std::unique_ptr<TQADSPluginAndroid> ads;
  std::unique_ptr<TQAnalysisPluginAndroid> analysis;
  std::unique_ptr<TQOtherSDKPluginAndroid> other;
  // Filled by the constructors of the plug-in classes. Destroying a plug-in object does not clear
  // its wrapper; only constructing the next one replaces it.
  JavaObjectRef adsWrapper, analysisWrapper, otherWrapper;
};

AndroidState& State() { return engine::Runtime::Current().Get<AndroidState>(); }

// Looked up again on each use, so a missing bridge surfaces as a JavaException here and not as a
// null dereference in a caller.
JavaBridge& Bridge() {
  JavaBridge* b = JavaBridge::Current();
  if (!b) throw engine::JavaException("no Java runtime: the Java bridge is not installed");
  return *b;
}

// Needs sdkClass, so a TQPluginSDKAndroid must have been constructed in this Runtime first.
JavaValue CallSDK(const std::string& method, const JavaArgs& args) {
  return Bridge().CallStatic(State().sdkClass, method, args);
}

std::string ArgString(const JavaArgs& args, size_t i) {
  return i < args.size() ? engine::JavaString(args[i]) : std::string();
}

// The number may arrive as any of four types, so each is tried in turn. A missing or non-numeric
// argument gives 0: a reward sent with only two arguments is forwarded with amount 0.
float ArgFloat(const JavaArgs& args, size_t i) {
  if (i >= args.size()) return 0;
  const JavaValue& v = args[i];
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* d = std::get_if<double>(&v)) return static_cast<float>(*d);
  if (auto* n = std::get_if<int32_t>(&v)) return static_cast<float>(*n);
  if (auto* l = std::get_if<int64_t>(&v)) return static_cast<float>(*l);
  return 0;
}

}  // namespace

// to_chars writes the shortest text that reads back as the same double and ignores the locale, so
// the decimal sign stays a point. NaN and the infinities are spelled out by hand because
// java.lang.Double does not parse the "nan" and "inf" that to_chars would write.
std::string JavaDecimalText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // The shortest form of a double has at most 24 characters, so the conversion cannot run out of
  // room and its error code needs no check.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// --- listener proxy -------------------------------------------------------------------------------

TQADSListener::TQADSListener() : JavaProxy(Utils::TQADSListenerClassName) {}

// Maps the Java method name to a typed call, taking argument 0 as the ad id. An unknown name is
// dropped silently and still returns an empty value. It must stay clear of State(), which is for
// the main thread only.
JavaValue TQADSListener::Invoke(const std::string& method, const JavaArgs& args) {
  const std::string id = ArgString(args, 0);
  if (method == "onAdLoaded") onAdLoaded(id);
  else if (method == "onAdFailedToLoad") onAdFailedToLoad(id, ArgString(args, 1));
  else if (method == "onAdStarted") onAdStarted(id);
  else if (method == "onAdOpened") onAdOpened(id);
  else if (method == "onAdClosed") onAdClosed(id);
  else if (method == "onAdLeftApplication") onAdLeftApplication(id);
  else if (method == "onAdRewarded") onAdRewarded(id, ArgString(args, 1), ArgFloat(args, 2));
  else if (method == "onAdCompleted") onAdCompleted(id);
  return {};
}

// Here and in the callbacks below, capturing by reference works because ForwardToListener runs the
// lambda before it returns and does not keep it. With no listener installed the callback is lost,
// not queued.
void TQADSListener::onAdLoaded(const std::string& adsID) {
  TQPluginSDKMgr::ForwardToListener([&](ITQADSListener& l) { l.onAdLoaded(adsID); });
}
void TQADSListener::onAdFailedToLoad(const std::string& adsID, const std::string& errorReason) {
  TQPluginSDKMgr::ForwardToListener([&](ITQADSListener& l) { l.onAdFailedToLoad(adsID, errorReason); });
}
void TQADSListener::onAdStarted(const std::string& adsID) {
  TQPluginSDKMgr::ForwardToListener([&](ITQADSListener& l) { l.onAdStarted(adsID); });
}
void TQADSListener::onAdOpened(const std::string& adsID) {
  TQPluginSDKMgr::ForwardToListener([&](ITQADSListener& l) { l.onAdOpened(adsID); });
}
void TQADSListener::onAdClosed(const std::string& adsID) {
  TQPluginSDKMgr::ForwardToListener([&](ITQADSListener& l) { l.onAdClosed(adsID); });
}
void TQADSListener::onAdLeftApplication(const std::string& adsID) {
  TQPluginSDKMgr::ForwardToListener([&](ITQADSListener& l) { l.onAdLeftApplication(adsID); });
}
void TQADSListener::onAdRewarded(const std::string& adsID, const std::string& type, float amount) {
  TQPluginSDKMgr::ForwardToListener([&](ITQADSListener& l) { l.onAdRewarded(adsID, type, amount); });
}
void TQADSListener::onAdCompleted(const std::string& adsID) {
  TQPluginSDKMgr::ForwardToListener([&](ITQADSListener& l) { l.onAdCompleted(adsID); });
}

// --- ads ------------------------------------------------------------------------------------------

TQADSPluginAndroid::TQADSPluginAndroid(JavaObjectRef wrapper) { State().adsWrapper = std::move(wrapper); }
JavaObjectRef TQADSPluginAndroid::m_TQADSWarpper() { return State().adsWrapper; }

namespace {
// Calls the Java object in the shared slot, whichever instance was asked. With an empty slot
// nothing is sent, the result is empty and the bridge is not needed.
JavaValue CallAds(const std::string& method, const JavaArgs& args) {
  JavaObjectRef w = State().adsWrapper;
  if (!w) return {};
  return Bridge().Call(w, method, args);
}
}  // namespace

void TQADSPluginAndroid::Create(const std::string& name) { CallAds("Create", {name}); }
void TQADSPluginAndroid::LoadAds(const std::string& name) { CallAds("LoadAds", {name}); }
void TQADSPluginAndroid::ShowAds(const std::string& name) { CallAds("ShowAds", {name}); }
void TQADSPluginAndroid::HideAds(const std::string& name) { CallAds("HideAds", {name}); }
bool TQADSPluginAndroid::AdsIsReady(const std::string& name) { return engine::JavaBool(CallAds("AdsIsReady", {name})); }
void TQADSPluginAndroid::ForceUpdatePosition(const std::string& name, int32_t x, int32_t y) {
  CallAds("ForceUpdatePosition", {name, x, y});
}
void TQADSPluginAndroid::Destory(const std::string& name) { CallAds("Destory", {name}); }
bool TQADSPluginAndroid::IsPermission(const std::string& name) {
  return engine::JavaBool(CallAds("IsPermission", {name}));
}

// --- analytics ------------------------------------------------------------------------------------

TQAnalysisPluginAndroid::TQAnalysisPluginAndroid(JavaObjectRef wrapper) {
  State().analysisWrapper = std::move(wrapper);
}
JavaObjectRef TQAnalysisPluginAndroid::m_TQAnalysisWrapper() { return State().analysisWrapper; }

void TQAnalysisPluginAndroid::CustomEvent(const std::string& eventID, const TQAnalysisParams* parameters) {
  JavaObjectRef w = State().analysisWrapper;
  if (!w) return;
  JavaBridge& bridge = Bridge();
  if (!parameters || parameters->empty()) {
    bridge.Call(w, "CustomEvent", {eventID, JavaValue{}});
    return;
  }
  // The size becomes the map's initial capacity; the cast makes it a Java int.
  JavaObjectRef map = bridge.NewObject("java.util.HashMap", {static_cast<int32_t>(parameters->size())});
  for (const auto& [key, value] : *parameters) {
    JavaObjectRef jkey = bridge.NewObject("java.lang.String", {key});
    JavaObjectRef jvalue;
    if (auto* s = std::get_if<std::string>(&value)) {
      jvalue = bridge.NewObject("java.lang.String", {*s});
    } else {
      // Numbers travel as text to the Double constructor that takes a String. An int64_t is
      // written with all its digits but is rounded beyond 2^53: 9007199254740993 becomes
      // 9007199254740992.
      std::string text;
      if (auto* d = std::get_if<double>(&value)) text = JavaDecimalText(*d);
      else if (auto* n = std::get_if<int64_t>(&value)) text = std::to_string(*n);
      jvalue = bridge.NewObject("java.lang.Double", {text});
    }
    bridge.Call(map, "put", {jkey, jvalue});
  }
  bridge.Call(w, "CustomEvent", {eventID, map});
}

// --- other SDKs -----------------------------------------------------------------------------------

TQOtherSDKPluginAndroid::TQOtherSDKPluginAndroid(JavaObjectRef wrapper) { State().otherWrapper = std::move(wrapper); }
JavaObjectRef TQOtherSDKPluginAndroid::m_TQOtherSDKWrapper() { return State().otherWrapper; }

void TQOtherSDKPluginAndroid::CustomMethod(const std::string& sdkName, const std::string& methodName) {
  JavaObjectRef w = State().otherWrapper;
  if (!w) return;
  Bridge().Call(w, "CustomMethod", {sdkName, methodName});
}

// --- system ---------------------------------------------------------------------------------------

TQPluginSDKAndroid::TQPluginSDKAndroid() { State().sdkClass = Bridge().FindClass(Utils::TQPluginSDKClassName); }

void TQPluginSDKAndroid::InitADS(const std::string& adsCfg, float scaleFactor) {
  AndroidState& s = State();
  // The proxy has to exist before the call because InitAds receives it as an argument, and the
  // slot holds on to it after this method returns.
  s.listener = std::make_shared<TQADSListener>();
  JavaValue ads = CallSDK("InitAds", {adsCfg, scaleFactor, engine::JavaProxyRef(s.listener)});
  // The new object is built, filling adsWrapper, before the previous one is destroyed. After a
  // second InitADS, pointers obtained earlier from TQADSPlugin() are no longer valid.
  s.ads = std::make_unique<TQADSPluginAndroid>(engine::JavaObjectOf(ads));
}

void TQPluginSDKAndroid::InitAnalysis(const std::string& analysisCfg) {
  JavaValue a = CallSDK("InitAnalysis", {analysisCfg});
  State().analysis = std::make_unique<TQAnalysisPluginAndroid>(engine::JavaObjectOf(a));
}

void TQPluginSDKAndroid::InitOtherSDK(const std::string& otherSDKCfg) {
  JavaValue o = CallSDK("InitOtherSDK", {otherSDKCfg});
  State().other = std::make_unique<TQOtherSDKPluginAndroid>(engine::JavaObjectOf(o));
}

void TQPluginSDKAndroid::ExiteGame() { CallSDK("ExiteGame", {}); }

std::string TQPluginSDKAndroid::ChannelName() { return engine::JavaString(CallSDK("GetChannelName", {})); }

TQADSPlugin* TQPluginSDKAndroid::TQADSPlugin() { return State().ads.get(); }
TQAnalysisPlugin* TQPluginSDKAndroid::TQAnalysisPlugin() { return State().analysis.get(); }
TQOtherSDKPlugin* TQPluginSDKAndroid::TQOtherSDKPlugin() { return State().other.get(); }

JavaObjectRef TQPluginSDKAndroid::m_TQPluginSDKJavaClass() { return State().sdkClass; }
std::shared_ptr<TQADSListener> TQPluginSDKAndroid::m_TQADSListener() { return State().listener; }

}  // namespace TQPluginSDK
