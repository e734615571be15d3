/*
 * Plays ads, analytics, dialogs and the quit question inside the game, for platforms without a
 * native plug-in. Ads are entries in m_adsState, changed by the game's calls and by Step, which
 * compares stored times with the clock and so has to be called repeatedly. Their callbacks go
 * through Report, which runs them on a worker thread while the caller waits. Dialogs stay in
 * EmulatedDialogs until Answer or Dismiss takes them out, and analytics events are appended to a
 * log file. Static initialisation at the end registers the factories for the system and the
 * dialogs.
 */
#include "game/sdk/desktop/TQPluginEmulator.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"
#include "game/sdk/EXPluginSDKUtil.h"
#include "game/sdk/SdkHost.h"
#include "game/sdk/desktop/TQPluginEmulatorView.h"

namespace TQPluginSDK {

// --- settings ---------------------------------------------------------------------------------------

TQPluginEmulatorSettings& TQPluginEmulatorSettings::SP() {
  return engine::Runtime::Current().Get<TQPluginEmulatorSettings>();
}

// The match is exact and case-sensitive; any other value is logged and leaves the setting as it
// was. The settings belong to the Runtime, so one must be current before this is called.
bool TQPluginEmulatorSettings::SetAdsOption(const std::string& value) {
  if (value == "fill") SP().adsFill = true;
  else if (value == "fail") SP().adsFill = false;
  else {
    Debug::LogError("[ERROR] --ads takes fill or fail, not \"" + value + "\"");
    return false;
  }
  return true;
}

void TQPluginEmulatorSettings::SetChannel(std::string channel) { SP().channel = std::move(channel); }

// The kind is read from the part of the name before the first '-': "banner-top" gives "banner".
// Without a '-' the whole name is compared, so "banner2" is Unknown, and ShowAds then does nothing
// for it.
EmulatedAdKind EmulatedAdKindOf(const std::string& name) {
  std::string stem = name.substr(0, name.find('-'));
  if (stem == "banner") return EmulatedAdKind::Banner;
  if (stem == "rect") return EmulatedAdKind::Rect;
  if (stem == "interstitial") return EmulatedAdKind::Interstitial;
  if (stem == "rewardedvideo") return EmulatedAdKind::RewardedVideo;
  return EmulatedAdKind::Unknown;
}

// --- dialogs ----------------------------------------------------------------------------------------

EmulatedDialogs& EmulatedDialogs::SP() { return engine::Runtime::Current().Get<EmulatedDialogs>(); }

// The id is set before the move, since d is empty of content afterwards. Ids count upwards and are
// not handed out again when a dialog closes.
int32_t EmulatedDialogs::Show(EmulatedDialog d) {
  d.id = m_nextId++;
  m_open.push_back(std::move(d));
  return m_open.back().id;
}

// Returns false when the id is not open, so a second answer to the same dialog has no effect.
bool EmulatedDialogs::Answer(int32_t id, bool ok) {
  for (auto it = m_open.begin(); it != m_open.end(); ++it) {
    if (it->id != id) continue;
    // Moved out because the erase destroys the list entry, while its handler still has to run.
    EmulatedDialog d = std::move(*it);
    m_open.erase(it);  // first: the answer may open the next dialog
    if (d.answer) d.answer(ok);
    return true;
  }
  return false;
}

bool EmulatedDialogs::IsOpen(int32_t id) const {
  for (const EmulatedDialog& d : m_open)
    if (d.id == id) return true;
  return false;
}

// Unlike Answer, this drops the dialog without running its handler, so whoever opened it hears
// nothing.
bool EmulatedDialogs::Dismiss(int32_t id) {
  for (auto it = m_open.begin(); it != m_open.end(); ++it)
    if (it->id == id) {
      m_open.erase(it);
      return true;
    }
  return false;
}

namespace {

// Answers the way the phone's dialog plug-in does: a message to the object "TQDialogManager".
void AnswerByMessage(int32_t id, bool ok) {
  // Without the manager object there is nobody to tell, and the answer is dropped.
  engine::SceneObject* target = engine::Runtime::Current().FindRoot("TQDialogManager");
  if (!target) return;
  engine::MethodArg arg;
  arg.stringParameter = std::to_string(id);
  engine::TypeRegistry::Instance().SendMessage(target, ok ? "OnSubmit" : "OnCancel", arg);
}

class EmulatedDialogPlugin : public ITQNativeDialogPlugin {
public:
  // The single "OK" caption goes in as the close button and the ok text stays empty.
  int32_t ShowDialog(const std::string& title, const std::string& msg) override { return Open(title, msg, "", "OK"); }
  int32_t ShowDialogClose(const std::string& title, const std::string& msg, const std::string& close) override {
    return Open(title, msg, "", close);
  }
  int32_t ShowDialogOK(const std::string& title, const std::string& msg, const std::string& ok,
                       const std::string& close) override {
    return Open(title, msg, ok, close);
  }
  void DissmissDialog(int32_t id) override { EmulatedDialogs::SP().Dismiss(id); }

private:
  static int32_t Open(const std::string& title, const std::string& msg, const std::string& ok,
                      const std::string& close) {
    EmulatedDialog d;
    d.title = title;
    d.msg = msg;
    d.ok = ok;
    d.close = close;
    TQPluginEmulatorView::Ensure();  // the dialog needs somewhere to show
    // The handler needs the dialog's id, but Show assigns it only after the handler has been moved
    // in. Both sides therefore share this holder, which is filled as soon as Show returns; Show
    // itself runs no handler, so the 0 is not sent.
    auto idHolder = std::make_shared<int32_t>(0);
    d.answer = [idHolder](bool yes) { AnswerByMessage(*idHolder, yes); };
    *idHolder = EmulatedDialogs::SP().Show(std::move(d));
    return *idHolder;
  }
};

}  // namespace

std::shared_ptr<ITQNativeDialogPlugin> MakeEmulatedDialogPlugin() { return std::make_shared<EmulatedDialogPlugin>(); }

// --- plug-in objects --------------------------------------------------------------------------------

class TQPluginEmulator::Ads : public ::TQPluginSDK::TQADSPlugin {
public:
  explicit Ads(TQPluginEmulator& e) : m_e(e) {}
  void Create(const std::string& name) override { m_e.Create(name); }
  void LoadAds(const std::string& name) override { m_e.LoadAds(name); }
  void ShowAds(const std::string& name) override { m_e.ShowAds(name); }
  void HideAds(const std::string& name) override { m_e.HideAds(name); }
  bool AdsIsReady(const std::string& name) override { return m_e.AdsIsReady(name); }
  void ForceUpdatePosition(const std::string& name, int32_t x, int32_t y) override {
    m_e.ForceUpdatePosition(name, x, y);
  }
  void Destory(const std::string& name) override { m_e.Destory(name); }
  // Answers true for names never created as well.
  bool IsPermission(const std::string&) override { return true; }

private:
  // The emulator owns this object, so the reference stays good for as long as the object lives.
  TQPluginEmulator& m_e;
};

class TQPluginEmulator::Analysis : public ::TQPluginSDK::TQAnalysisPlugin {
public:
  explicit Analysis(TQPluginEmulator& e) : m_e(e) {}
  void CustomEvent(const std::string& eventID, const TQAnalysisParams* parameters) override {
    m_e.AppendAnalytics(eventID, parameters);
  }

private:
  TQPluginEmulator& m_e;
};

class TQPluginEmulator::Other : public ::TQPluginSDK::TQOtherSDKPlugin {
public:
  void CustomMethod(const std::string& sdkName, const std::string& methodName) override {
    Debug::Log("[PLUGIN] " + sdkName + "." + methodName + " (no such SDK on this platform)");
  }
};

// --- system -----------------------------------------------------------------------------------------

TQPluginEmulator::TQPluginEmulator() : m_worker([this] { Worker(); }) {}

// The flag is set under the mutex so that the worker cannot miss it between testing its condition
// and going to sleep. Jobs already queued still run before join returns.
TQPluginEmulator::~TQPluginEmulator() {
  {
    std::lock_guard<std::mutex> lock(m_jobsMutex);
    m_stop = true;
  }
  m_jobsCv.notify_all();
  m_worker.join();
  // The view stays: it also shows the dialog plug-in's boxes, and it copes without an emulator.
}

// Null when no system is installed or when the installed one is of another class.
TQPluginEmulator* TQPluginEmulator::Current() { return dynamic_cast<TQPluginEmulator*>(TQPluginSDKMgr::System()); }

void TQPluginEmulator::EnsureDriver() {
  if (m_driver) return;
  m_driver = TQPluginEmulatorView::Ensure();
}

void TQPluginEmulator::InitADS(const std::string&, float scaleFactor) {
  m_scaleFactor = scaleFactor;
  m_ads = std::make_unique<Ads>(*this);
  EnsureDriver();
}

// Only the path is prepared here; the log file is not touched until the first event is appended.
void TQPluginEmulator::InitAnalysis(const std::string&) {
  m_analysis = std::make_unique<Analysis>(*this);
  m_analyticsPath = engine::FileUtil::JoinPath(engine::Application::persistentDataPath(), "analytics.jsonl");
}

void TQPluginEmulator::InitOtherSDK(const std::string&) { m_other = std::make_unique<Other>(); }

void TQPluginEmulator::ExiteGame() {
  EnsureDriver();
  // One question at a time. A press that follows the opening one at once (a double press, key
  // repeat) is taken as the same press; a later press while the question is up cancels it, as the
  // phone's own dialog does. Without this every press stacked one more dialog.
  EmulatedDialogs& dialogs = EmulatedDialogs::SP();
  // m_quitDialog keeps its id after the dialog has gone, so IsOpen decides whether the question is
  // still up; 0 means none was asked yet.
  if (m_quitDialog != 0 && dialogs.IsOpen(m_quitDialog)) {
    if (Now() - m_quitShownAt >= kBackKeyDebounce) dialogs.Answer(m_quitDialog, false);
    return;
  }
  const SdkHost& host = SdkHost::SP();
  EmulatedDialog d;
  d.title = host.Text("ui_quit_title", "Remote Riddles");
  // A page cannot close itself: there, the same answer goes back to the title screen.
  if (engine::Application::platform() == engine::RuntimePlatform::Web) {
    d.msg = host.Text("ui_quit_web_msg", "Leave for the title screen?");
    d.ok = host.Text("ui_quit_web_ok", "Title screen");
  } else {
    d.msg = host.Text("ui_quit_msg", "Quit the game?");
    d.ok = host.Text("ui_quit_ok", "Quit");
  }
  d.close = host.Text("ui_quit_cancel", "Cancel");
  // Cancelling needs no action, because Answer has already removed the dialog.
  d.answer = [](bool yes) {
    if (yes) engine::Application::Quit();
  };
  m_quitDialog = dialogs.Show(std::move(d));
  m_quitShownAt = Now();
}

std::string TQPluginEmulator::ChannelName() { return TQPluginEmulatorSettings::SP().channel; }

double TQPluginEmulator::Now() const { return engine::Runtime::Current().clock().realtimeSinceStartup; }

// Creating a name that exists keeps its entry: load state, position and visibility survive, and
// only name and kind are written again.
void TQPluginEmulator::Create(const std::string& name) {
  EmulatedAd& ad = m_adsState[name];
  ad.name = name;
  ad.kind = EmulatedAdKindOf(name);
}

void TQPluginEmulator::LoadAds(const std::string& name) {
  auto it = m_adsState.find(name);
  if (it == m_adsState.end()) {
    Debug::LogWarning("[PLUGIN] LoadAds of an ad never created: " + name);
    return;
  }
  // Only a deadline is set; Step finishes the load. Calling again while loading restarts the wait:
  // with a loadDelay of 2, a call at 10 s is due at 12, and another at 11 moves that to 13. An ad
  // that is already loaded stays ready meanwhile.
  it->second.loading = true;
  it->second.loadDue = Now() + TQPluginEmulatorSettings::SP().loadDelay;
}

void TQPluginEmulator::ShowAds(const std::string& name) {
  auto it = m_adsState.find(name);
  if (it == m_adsState.end()) return;
  EmulatedAd& ad = it->second;
  switch (ad.kind) {
    case EmulatedAdKind::Banner:
    case EmulatedAdKind::Rect:
      // The wish is remembered even when nothing is loaded yet, so that Step can show the banner
      // as soon as its load succeeds.
      ad.wantShown = true;
      ad.showing = ad.loaded;
      return;
    case EmulatedAdKind::Interstitial:
    case EmulatedAdKind::RewardedVideo: {
      // A full-screen request that comes too early is dropped, not remembered as it is for a
      // banner.
      if (!ad.loaded || ad.showing) return;
      ad.loaded = false;  // a full-screen ad is used up by showing it
      ad.showing = true;
      ad.shownAt = Now();
      const bool video = ad.kind == EmulatedAdKind::RewardedVideo;
      std::vector<std::function<void(ITQADSListener&)>> calls;
      if (video) calls.push_back([name](ITQADSListener& l) { l.onAdStarted(name); });
      calls.push_back([name](ITQADSListener& l) { l.onAdOpened(name); });
      Report(std::move(calls));
      return;
    }
    case EmulatedAdKind::Unknown: return;
  }
}

// Affects banners and rects only; full-screen ads end by time, CloseInterstitial or SkipVideo. The
// loaded flag is kept, so a later ShowAds shows the banner at once.
void TQPluginEmulator::HideAds(const std::string& name) {
  auto it = m_adsState.find(name);
  if (it == m_adsState.end()) return;
  if (it->second.kind == EmulatedAdKind::Banner || it->second.kind == EmulatedAdKind::Rect) {
    it->second.wantShown = false;
    it->second.showing = false;
  }
}

// For a full-screen ad this turns false as soon as it is shown and stays so until another load
// succeeds.
bool TQPluginEmulator::AdsIsReady(const std::string& name) const {
  auto it = m_adsState.find(name);
  return it != m_adsState.end() && it->second.loaded;
}

void TQPluginEmulator::ForceUpdatePosition(const std::string& name, int32_t x, int32_t y) {
  auto it = m_adsState.find(name);
  if (it == m_adsState.end()) return;
  // Kept as a flag of its own because 0, 0 is a valid position.
  it->second.hasPosition = true;
  it->second.x = x;
  it->second.y = y;
}

// A load in progress or an ad on screen disappears with the entry, and no callback is sent for
// either.
void TQPluginEmulator::Destory(const std::string& name) { m_adsState.erase(name); }

// The pointer leads into m_adsState and must not be kept past a Destory of that ad.
const EmulatedAd* TQPluginEmulator::Find(EmulatedAdKind kind) const {
  for (auto& [name, ad] : m_adsState)
    if (ad.kind == kind) return &ad;
  return nullptr;
}

void TQPluginEmulator::CloseInterstitial() {
  for (auto& [name, ad] : m_adsState) {
    if (ad.kind != EmulatedAdKind::Interstitial || !ad.showing) continue;
    ad.showing = false;
    // The callbacks run while this loop is still walking m_adsState, which depends on the rule
    // that listeners do not call back into the plug-in.
    Report({[n = name](ITQADSListener& l) { l.onAdClosed(n); }});
  }
}

void TQPluginEmulator::SkipVideo() {
  for (auto& [name, ad] : m_adsState) {
    if (ad.kind != EmulatedAdKind::RewardedVideo || !ad.showing) continue;
    ad.showing = false;
    // A skip also arrives as onAdRewarded, but with "skipped" and 0 where a finished video gives
    // "complete" and 1, and without onAdCompleted. A listener has to look at these values before
    // granting anything.
    Report({[n = name](ITQADSListener& l) { l.onAdRewarded(n, "skipped", 0); },
            [n = name](ITQADSListener& l) { l.onAdClosed(n); }});
  }
}

double TQPluginEmulator::VideoRemaining() const {
  const EmulatedAd* v = nullptr;
  for (auto& [name, ad] : m_adsState)
    if (ad.kind == EmulatedAdKind::RewardedVideo && ad.showing) v = &ad;
  if (!v) return 0;
  // With a videoLength of 15 and a video shown at 100 s, 11 seconds are left at 104. At 116 the
  // difference is -1 and is returned as 0, the same as when no video is showing.
  double left = TQPluginEmulatorSettings::SP().videoLength - (Now() - v->shownAt);
  return left > 0 ? left : 0;
}

// Changes all the ad states first and reports once after the loop, so the callbacks see finished
// state and the main thread waits for the worker at most once per call.
void TQPluginEmulator::Step() {
  const double now = Now();
  const TQPluginEmulatorSettings& settings = TQPluginEmulatorSettings::SP();
  std::vector<std::function<void(ITQADSListener&)>> calls;
  for (auto& [name, ad] : m_adsState) {
    if (ad.loading && now >= ad.loadDue) {
      ad.loading = false;
      // The fill setting is read when the load falls due, not when it was requested. A failure
      // leaves loaded and wantShown alone, so a banner still waiting appears after a later
      // successful load.
      if (settings.adsFill) {
        ad.loaded = true;
        if (ad.wantShown) ad.showing = true;
        calls.push_back([n = name](ITQADSListener& l) { l.onAdLoaded(n); });
      } else {
        calls.push_back([n = name](ITQADSListener& l) { l.onAdFailedToLoad(n, "no fill"); });
      }
    }
    if (!ad.showing) continue;
    if (ad.kind == EmulatedAdKind::Interstitial && now - ad.shownAt >= settings.interstitialAutoClose) {
      ad.showing = false;
      calls.push_back([n = name](ITQADSListener& l) { l.onAdClosed(n); });
    } else if (ad.kind == EmulatedAdKind::RewardedVideo && now - ad.shownAt >= settings.videoLength) {
      ad.showing = false;
      calls.push_back([n = name](ITQADSListener& l) { l.onAdRewarded(n, "complete", 1); });
      calls.push_back([n = name](ITQADSListener& l) { l.onAdCompleted(n); });
      calls.push_back([n = name](ITQADSListener& l) { l.onAdClosed(n); });
    }
  }
  if (!calls.empty()) Report(std::move(calls));
}

// Runs the calls in order on the worker and returns when the last has finished. It must not be
// called from the worker itself, which would then wait for its own job.
void TQPluginEmulator::Report(std::vector<std::function<void(ITQADSListener&)>> calls) {
  bool done = false;
  {
    std::lock_guard<std::mutex> lock(m_jobsMutex);
    // Holding done by reference is sound because Report cannot return before the job has set it
    // under the mutex.
    m_jobs.push_back([this, &done, calls = std::move(calls)] {
      // The callbacks run before the queue mutex is taken, so none of them executes while holding
      // it.
      for (auto& c : calls) TQPluginSDKMgr::ForwardToListener(c);
      std::lock_guard<std::mutex> l(m_jobsMutex);
      done = true;
      m_jobsCv.notify_all();
    });
  }
  // Worker and Report wait on the same condition variable for different things, so waking just one
  // waiter could wake the wrong one.
  m_jobsCv.notify_all();
  std::unique_lock<std::mutex> lock(m_jobsMutex);
  m_jobsCv.wait(lock, [&] { return done; });
}

void TQPluginEmulator::Worker() {
  std::unique_lock<std::mutex> lock(m_jobsMutex);
  for (;;) {
    m_jobsCv.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
    // Reached with an empty queue only after m_stop, which is why pending jobs are finished before
    // the thread ends.
    if (m_jobs.empty()) return;
    auto job = std::move(m_jobs.front());
    m_jobs.pop_front();
    // The job locks this same mutex when it finishes, so holding it here would deadlock.
    lock.unlock();
    job();
    lock.lock();
  }
}

// Writes one JSON object per line, such as {"event":"start","params":{"level":3},"time":12.5}.
// Line breaks inside texts are escaped by the JSON writer, so an event cannot spread over several
// lines. Null and empty parameters both give "params":null.
void TQPluginEmulator::AppendAnalytics(const std::string& eventID, const TQAnalysisParams* parameters) {
  nlohmann::json line;
  line["time"] = Now();
  line["event"] = eventID;
  if (parameters && !parameters->empty()) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [key, value] : *parameters) {
      if (auto* s = std::get_if<std::string>(&value)) params[key] = *s;
      else if (auto* d = std::get_if<double>(&value)) params[key] = *d;
      else if (auto* n = std::get_if<int64_t>(&value)) params[key] = *n;
      else params[key] = nullptr;
    }
    line["params"] = std::move(params);
  } else {
    line["params"] = nullptr;
  }
  if (m_analyticsPath.empty())
    m_analyticsPath = engine::FileUtil::JoinPath(engine::Application::persistentDataPath(), "analytics.jsonl");
  // Invalid UTF-8 in an event id is replaced rather than thrown: analytics must never stop the game.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  namespace FileUtil = engine::FileUtil;
  std::string why;
  bool endedMidLine = false;
  // A failed append costs only this event: the outcome is logged below and nothing is reported to
  // the caller.
  FileUtil::ReadStatus status = FileUtil::AppendToFile(m_analyticsPath, text, &why, &endedMidLine);
  if (status == FileUtil::ReadStatus::Refused) {
    // A link would have the game append to whatever file it names, a FIFO would block it: the
    // entry is treated as a damaged file and a fresh log starts beside it.
    FileUtil::SetAsideDamaged(m_analyticsPath, why, "starting a new analytics log");
    // Tried once more only; the result replaces the first status, so the check below judges the
    // fresh log.
    status = FileUtil::AppendToFile(m_analyticsPath, text, &why, &endedMidLine);
  }
  if (status != FileUtil::ReadStatus::Ok) Debug::LogError("[ERROR] cannot append to " + m_analyticsPath + ": " + why);
  else if (endedMidLine)
    Debug::LogWarning(
        "analytics.jsonl ended inside a line (an event cut short earlier); it was ended with a line "
        "break before the next event");
}

}  // namespace TQPluginSDK

namespace {
// Platforms without a plug-in of their own run the game against the emulator.
const bool kDesktopSystemInstalled [[maybe_unused]] = [] {
  // A factory is registered, not an emulator, because constructing one starts its worker thread.
  EXPluginSDKUtil::SetDesktopSystem([] { return std::make_unique<TQPluginSDK::TQPluginEmulator>(); });
  TQDialogManager::SetDesktopPlugin(&TQPluginSDK::MakeEmulatedDialogPlugin);
  return true;
}();
}  // namespace
