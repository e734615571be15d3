/*
 * Shows native dialogs through a plug-in and hands the player's answer to the handler given with
 * each one. A Show call gets an id from the plug-in and files the dialog under it; the answer
 * comes back as that id in text form through OnSubmit or OnCancel, or the game ends the dialog
 * itself with DissmissDialog. These paths meet in Close, which removes the entry before the
 * handler runs. The manager and the plug-in are kept per Runtime and set up on first use.
 */
#include "game/sdk/TQDialogManager.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/JavaBridge.h"

namespace {

// The plug-in sits beside the manager rather than inside it, so SetPlugin works before a manager
// exists.
struct DialogState {
  engine::Ref<TQDialogManager> instance;
  std::shared_ptr<ITQNativeDialogPlugin> plugin;
};

DialogState& State() { return engine::Runtime::Current().Get<DialogState>(); }

// Throws when no bridge is installed, so the -1 in the callers does not cover that case.
engine::JavaValue CallDialogs(const std::string& method, const engine::JavaArgs& args) {
  engine::JavaBridge* bridge = engine::JavaBridge::Current();
  if (!bridge) throw engine::JavaException("no Java runtime: the Java bridge is not installed");
  return bridge->CallStatic(bridge->FindClass(TQNativeDialogPluginAndroid::ClassName), method, args);
}

}  // namespace

RR_REGISTER(TQDialogManager)

void TQDialogManager::Bind(engine::ClassBinder<TQDialogManager>& b) {
  b.method("OnSubmit", &TQDialogManager::OnSubmit).method("OnCancel", &TQDialogManager::OnCancel);
}

// --- Android plug-in --------------------------------------------------------------------------------

int32_t TQNativeDialogPluginAndroid::ShowDialog(const std::string& title, const std::string& msg) {
  return engine::JavaInt(CallDialogs("TQShowDialog", {title, msg}), -1);
}
int32_t TQNativeDialogPluginAndroid::ShowDialogClose(const std::string& title, const std::string& msg,
                                                     const std::string& close) {
  return engine::JavaInt(CallDialogs("TQShowDialogClose", {title, msg, close}), -1);
}
int32_t TQNativeDialogPluginAndroid::ShowDialogOK(const std::string& title, const std::string& msg,
                                                  const std::string& ok, const std::string& close) {
  return engine::JavaInt(CallDialogs("TQShowDialogOK", {title, msg, ok, close}), -1);
}
void TQNativeDialogPluginAndroid::DissmissDialog(int32_t id) { CallDialogs("TQDissmissDialog", {id}); }

// --- dialog -----------------------------------------------------------------------------------------

void TQNativeDialog::onClose(bool b) {
  // Handle is emptied before the call, so a handler that closes this dialog again does not run
  // twice, and a new one it assigns meanwhile is kept.
  CallBack<bool> h = std::move(Handle);
  Handle = nullptr;
  h(b);
}

void TQNativeDialog::Destroy() {
  if (ID != -1) TQDialogManager::SP().DissmissDialog(ID);
}

// --- manager ----------------------------------------------------------------------------------------

TQDialogManager& TQDialogManager::SP() {
  DialogState& s = State();
  if (TQDialogManager* m = s.instance.get()) return *m;
  engine::SceneObject* obj = engine::Runtime::Current().CreateRoot("TQDialogManager");
  TQDialogManager* m = obj->AddComponent<TQDialogManager>();
  s.instance = m;
  m->_init();
  return *m;
}

void TQDialogManager::SetPlugin(std::shared_ptr<ITQNativeDialogPlugin> plugin) { State().plugin = std::move(plugin); }

namespace {
std::function<std::shared_ptr<ITQNativeDialogPlugin>()>& DesktopPlugin() {
  // A local static is built on first use, so a static initialiser elsewhere can install the
  // factory whatever the order of initialisation.
  static std::function<std::shared_ptr<ITQNativeDialogPlugin>()> factory;  // installed before main()
  return factory;
}
}  // namespace

void TQDialogManager::SetDesktopPlugin(std::function<std::shared_ptr<ITQNativeDialogPlugin>()> factory) {
  DesktopPlugin() = std::move(factory);
}

ITQNativeDialogPlugin* TQDialogManager::Plugin() {
  DialogState& s = State();
  // The choice is made once and kept. If neither branch applies, the slot stays null and the next
  // call tries again; SetPlugin with null also reopens the choice.
  if (!s.plugin) {
    if (engine::Application::platform() == engine::RuntimePlatform::Android && engine::JavaBridge::Current())
      s.plugin = std::make_shared<TQNativeDialogPluginAndroid>();
    else if (DesktopPlugin()) s.plugin = DesktopPlugin()();
  }
  return s.plugin.get();
}

void TQDialogManager::_init() {
  const engine::SystemLanguage lang = engine::Application::systemLanguage();
  if (lang == engine::SystemLanguage::Chinese || lang == engine::SystemLanguage::ChineseSimplified) {
    DisLable = "您喜欢这个游戏吗？请给这款游戏评分吧！";
    OKLable = "立刻评价";
    CancelLable = "残忍拒绝";
  } else {
    DisLable = "Do you like this game？Please rate this game！";
    OKLable = "OK";
    CancelLable = "Cancel";
  }
  _delegates = std::make_unique<std::map<int32_t, std::shared_ptr<TQNativeDialog>>>();
}

std::shared_ptr<TQNativeDialog> TQDialogManager::Add(std::shared_ptr<TQNativeDialog> dialog, int32_t id) {
  dialog->ID = id;
  // Destroy() drops the map, so it may have to be built again here. The map shares ownership with
  // the caller: a dialog whose returned pointer is ignored still lives until it is answered.
  if (!_delegates) _delegates = std::make_unique<std::map<int32_t, std::shared_ptr<TQNativeDialog>>>();
  (*_delegates)[id] = dialog;
  return dialog;
}

std::shared_ptr<TQNativeDialog> TQDialogManager::ShowDialog(const std::string& title, const std::string& msg,
                                                            const CallBack<bool>& handle) {
  auto d = std::make_shared<TQNativeDialog>();
  d->Title = title;
  d->Msg = msg;
  d->Handle = handle;
  return Add(d, Plugin()->ShowDialog(title, msg));
}

std::shared_ptr<TQNativeDialog> TQDialogManager::ShowDialogClose(const std::string& title, const std::string& msg,
                                                                 const std::string& close,
                                                                 const CallBack<bool>& handle) {
  auto d = std::make_shared<TQNativeDialog>();
  d->Title = title;
  d->Msg = msg;
  d->Close = close;
  d->Handle = handle;
  return Add(d, Plugin()->ShowDialogClose(title, msg, close));
}

std::shared_ptr<TQNativeDialog> TQDialogManager::ShowDialogOK(const std::string& title, const std::string& msg,
                                                              const std::string& ok, const std::string& close,
                                                              const CallBack<bool>& handle) {
  auto d = std::make_shared<TQNativeDialog>();
  d->Title = title;
  d->Msg = msg;
  d->Ok = ok;
  d->Close = close;
  d->Handle = handle;
  return Add(d, Plugin()->ShowDialogOK(title, msg, ok, close));
}

void TQDialogManager::OnSubmit(const std::string& idStr) { Answer(idStr, true); }
void TQDialogManager::OnCancel(const std::string& idStr) { Answer(idStr, false); }

void TQDialogManager::Answer(const std::string& idStr, bool submit) {
  int32_t id = 0;
  const char* first = idStr.data();
  const char* last = first + idStr.size();
  auto [end, ec] = std::from_chars(first, last, id);
  // The whole text must be a number in int32_t range: "12" gives 12, while "12a" stops before the
  // a, and empty text or 3000000000 sets an error code.
  if (ec != std::errc() || end != last) {
    Debug::LogWarning("undefined id:" + idStr);
    return;
  }
  Close(id, submit, idStr);
}

void TQDialogManager::DissmissDialog(int32_t id) {
  // The handler gets false, just as for a cancel. An unknown id still reaches the plug-in, and
  // Close then logs the warning.
  Plugin()->DissmissDialog(id);
  Close(id, false, std::to_string(id));
}

void TQDialogManager::Close(int32_t id, bool b, const std::string& shownId) {
  // Without a map the iterator is only a placeholder, so the test below must check _delegates
  // before comparing it.
  auto it = _delegates ? _delegates->find(id) : std::map<int32_t, std::shared_ptr<TQNativeDialog>>::iterator{};
  if (!_delegates || it == _delegates->end()) {
    Debug::LogWarning("undefined id:" + shownId);
    return;
  }
  // The dialog leaves the map before its handler runs, since the handler may show a new dialog or
  // dismiss this id again, in which case Close finds no entry and logs. The local pointer keeps
  // the object alive during onClose.
  std::shared_ptr<TQNativeDialog> d = std::move(it->second);
  _delegates->erase(it);
  d->onClose(b);
}

// Handlers of open dialogs are not run; an answer arriving later finds no entry and is logged.
void TQDialogManager::Destroy() { _delegates.reset(); }
