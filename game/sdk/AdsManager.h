#pragma once
// The game's ad policy: banner, interstitial and boxed ad by type, and the rewarded video that
// unlocks the current level's hint, then its answer.
#include <string>

#include "engine/core/Math.h"
#include "game/framework/CallBack.h"
#include "game/framework/TQEventManager.h"

enum class AdsType : int { interestitial = 0, banner = 1, cube = 2, video = 3 };
// The choice of ad network; no operation depends on it.
enum class AdsMode : int { google = 0, gdt = 1 };

class AdsManager {
public:
  // The current Runtime's manager, made on first use.
  static AdsManager& Instance();

  AdsManager() = default;
  ~AdsManager();
  AdsManager(const AdsManager&) = delete;
  AdsManager& operator=(const AdsManager&) = delete;

  // What to do after a rewarded video has unlocked something (set by the hint popup).
  CallBack<> showResultEvent;

  // The boxed ad at a scene (world) position.
  void ShowCubeADs(engine::Vector3 pos);
  void HideCubeADs();
  void CubeShowHide(bool isOn, engine::Vector3 pos);
  // Moves the boxed ad, shown or not, to a scene (world) position without showing it again: the
  // screen was resized under it, and a second show would count as a second impression.
  void MoveCubeADs(engine::Vector3 pos);
  // interestitial: show one (isOn ignored); banner: show or hide; video: start a rewarded video
  // (isOn ignored); cube: hide when isOn is false (showing needs a position: use ShowCubeADs).
  void AdsSHowHide(AdsType adsType, bool isOn);
  void InterestitialShowHide();
  void BannerShowHide(bool isOn);
  // Waits for the next video end on the event bus and asks for the video. When no video is ready
  // nothing is shown and the registration waits for the next video end.
  void ShowRewardedVideo();

  // The ad views the game has asked for, where the plug-in lays them out: window pixels (origin
  // top-left, y down), the banner at the top centre, the boxed ad centred on its position. A
  // request the network leaves unfilled still reserves its slot, as a phone's layout does, so a
  // popup does not jump when the ad arrives late.
  struct Slots {
    engine::Rect rect[2];
    int count = 0;
  };
  Slots SlotsOnScreen() const;
  // The slots once a level is on show, which always raises the banner: what a level's popups are
  // laid out around when they are prepared from the grid, where the banner is down.
  Slots SlotsInLevel() const;
  // Pixels per dp on a screen of width × height pixels (1, 1.5, 2, 3 or 4: the largest standard
  // density that leaves the short side at least 360 dp), and the ad views' sizes in pixels.
  static float Density(int width, int height);
  static engine::Vector2 BannerSize(int width, int height);  // 320 × 50 dp
  static engine::Vector2 BoxSize(int width, int height);     // 300 × 250 dp

  void onRewardeVieoOver(const std::string& tag, const Tanquil::TQEventArgs& args);
  // Unlocks the hint of the level on show, or its answer once the hint is open, saves, and runs
  // showResultEvent.
  void FinishedRewardedAds();

private:
  Slots SlotsWith(bool banner) const;
  bool m_bannerOn = false;
  bool m_boxOn = false;
  engine::Vector3 m_boxPos{0, 0, 0};
};
