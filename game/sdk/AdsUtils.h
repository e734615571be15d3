#pragma once
// A rewarded-video entry that explains a missing video in a native message box.
#include <string>

#include "game/framework/TQEventManager.h"
#include "game/framework/TQSingleton.h"

class AdsUtils : public Tanquil::TQSingleton<AdsUtils> {
public:
  ~AdsUtils();

  // With no permission or no video ready, a message box says so; otherwise the video is asked for
  // and `handler` runs (tag, {true}) once a video has been watched to the end.
  void ShowRewardedVideo(const Tanquil::TQEventHandler& handler);
  // Prepares the texts once, in the system language.
  void Init();

  void onRewardedVideoOverADS(const std::string& tag, const Tanquil::TQEventArgs& args);

  bool m_IsInit = false;
  std::string m_NoPermission;
  std::string m_NoReady;
  std::string m_CloseBtn;
  Tanquil::TQEventHandler m_Handler;

private:
  friend class Tanquil::TQSingleton<AdsUtils>;
  AdsUtils() = default;
};
