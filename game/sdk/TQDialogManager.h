#pragma once
#include <functional>
#include <memory>
// Native message boxes. The platform's dialog plug-in shows them and answers later, by message to
// the scene object "TQDialogManager" (OnSubmit / OnCancel with the dialog id as decimal text),
// which the engine delivers on the main thread.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/framework/CallBack.h"

// The platform side of the dialogs: shows one and returns its id, or dismisses one.
class ITQNativeDialogPlugin {
public:
  virtual ~ITQNativeDialogPlugin() = default;
  virtual int32_t ShowDialog(const std::string& title, const std::string& msg) = 0;
  virtual int32_t ShowDialogClose(const std::string& title, const std::string& msg, const std::string& close) = 0;
  virtual int32_t ShowDialogOK(const std::string& title, const std::string& msg, const std::string& ok,
                               const std::string& close) = 0;
  virtual void DissmissDialog(int32_t id) = 0;
};

// The Android dialog plug-in, the Java class com.lumavel.tqnative.dialog.TQDialogManager.
class TQNativeDialogPluginAndroid : public ITQNativeDialogPlugin {
public:
  static constexpr const char* ClassName = "com.lumavel.tqnative.dialog.TQDialogManager";
  int32_t ShowDialog(const std::string& title, const std::string& msg) override;
  int32_t ShowDialogClose(const std::string& title, const std::string& msg, const std::string& close) override;
  int32_t ShowDialogOK(const std::string& title, const std::string& msg, const std::string& ok,
                       const std::string& close) override;
  void DissmissDialog(int32_t id) override;
};

class TQNativeDialog {
public:
  int32_t ID = -1;  // until shown
  std::string Title;
  std::string Msg;
  std::string Close;
  std::string Ok;
  CallBack<bool> Handle;  // true: the confirming button

  // Runs the handle once, then forgets it.
  void onClose(bool b);
  // Dismisses the dialog when it has been shown.
  void Destroy();
};

class TQDialogManager : public engine::Component {
  RR_COMPONENT(TQDialogManager)

public:
  // The texts of a rating prompt, in the system language.
  std::string DisLable;
  std::string OKLable;
  std::string CancelLable;

  // The manager on its hidden, persistent object "TQDialogManager", made on first use.
  static TQDialogManager& SP();
  void Init() {}

  // The plug-in that shows the dialogs. Without one the platform's is used: the Java plug-in on
  // Android, the plug-in emulator elsewhere.
  static void SetPlugin(std::shared_ptr<ITQNativeDialogPlugin> plugin);
  static ITQNativeDialogPlugin* Plugin();
  // The dialogs of platforms without native ones; the desktop emulator, which sits above this
  // folder, installs itself here when the program starts.
  static void SetDesktopPlugin(std::function<std::shared_ptr<ITQNativeDialogPlugin>()> factory);

  std::shared_ptr<TQNativeDialog> ShowDialog(const std::string& title, const std::string& msg,
                                             const CallBack<bool>& handle);
  std::shared_ptr<TQNativeDialog> ShowDialogClose(const std::string& title, const std::string& msg,
                                                  const std::string& close, const CallBack<bool>& handle);
  std::shared_ptr<TQNativeDialog> ShowDialogOK(const std::string& title, const std::string& msg, const std::string& ok,
                                               const std::string& close, const CallBack<bool>& handle);

  // Answers from the plug-in. An id that is not pending only logs "undefined id:".
  void OnSubmit(const std::string& idStr);
  void OnCancel(const std::string& idStr);
  void DissmissDialog(int32_t id);
  void Destroy();

  size_t PendingCount() const { return _delegates ? _delegates->size() : 0; }
  bool IsPending(int32_t id) const { return _delegates && _delegates->count(id) != 0; }

private:
  void _init();
  std::shared_ptr<TQNativeDialog> Add(std::shared_ptr<TQNativeDialog> dialog, int32_t id);
  void Answer(const std::string& idStr, bool submit);
  // Takes the dialog out of the pending list before its handle runs, so an answer arriving again
  // from inside the handle finds nothing.
  void Close(int32_t id, bool b, const std::string& shownId);

  std::unique_ptr<std::map<int32_t, std::shared_ptr<TQNativeDialog>>> _delegates;
};
