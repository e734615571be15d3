/*
 * Puts two queries to the ads facade before a rewarded video, permission first and readiness
 * second, and turns either refusal into a message box. When both pass, the caller's handler is
 * stored, a listener joins the event bus and the video is started. The end event leads back here,
 * where a full view removes the listener and runs the handler.
 */
#include "game/sdk/AdsUtils.h"

#include "game/sdk/EXADSManager.h"
#include "game/sdk/EXHelpUtils.h"
#include "game/sdk/TQDialogManager.h"

using Tanquil::TQEventHandler;
using Tanquil::TQEventManager;

AdsUtils::~AdsUtils() {
  if (TQEventManager* bus = TQEventManager::Existing()) bus->RemoveAllEvent(this);
}

void AdsUtils::Init() {
  if (m_IsInit) return;
  m_IsInit = true;
  // Only "zh-cn" gets the Chinese texts; "zh-hk" falls to English.
  if (EXHelpUtils::SystemLanguage() == "zh-cn") {
    m_NoPermission = "没有权限，无法获得广告!";
    m_NoReady = "视频广告未填充!";
    m_CloseBtn = "关闭";
  } else {
    m_NoPermission = "No Permission!";
    m_NoReady = "No RewardedVideo!";
    m_CloseBtn = "close";
  }
}

void AdsUtils::ShowRewardedVideo(const TQEventHandler& handler) {
  Init();
  const std::string& id = EXADSManager::RewardedvideoAdsID();
  if (!EXADSManager::AdsIsPermission(id)) {
    TQDialogManager::SP().ShowDialogClose("", m_NoPermission, m_CloseBtn, nullptr);
  } else if (!EXADSManager::AdsIsReady(id)) {
    TQDialogManager::SP().ShowDialogClose("", m_NoReady, m_CloseBtn, nullptr);
  } else {
    m_Handler = handler;
    // Registered before the video is asked for: AdsDebug raises the end event inside
    // ShowRewardedVideo, and a later listener would miss it.
    TQEventManager::SP().AddEvent(EXADSManager::RewardedVideoOver_ADS,
                                  TQEventHandler::From<&AdsUtils::onRewardedVideoOverADS>(this), this);
    EXADSManager::ShowRewardedVideo();
  }
}

void AdsUtils::onRewardedVideoOverADS(const std::string& tag, const Tanquil::TQEventArgs& args) {
  if (!Tanquil::TQEventArgBool(args, 0)) return;  // not watched to the end: keep waiting
  TQEventManager::SP().RemoveEvent(tag, this);
  if (!m_Handler) return;
  // Forgotten before it runs: the handler may ask for the next video and store a new one.
  TQEventHandler h = std::move(m_Handler);
  m_Handler = nullptr;
  h(tag, Tanquil::TQEventArgs{args[0]});
}
