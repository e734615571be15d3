#pragma once
// The game's general keyframe animator: up to six properties of one object (position, rotation,
// scale, colour, canvas-group alpha, rectangle size), each along its own key list. Every channel
// that has something to animate runs as its own routine of this component, stepped once per frame
// at the end of the frame; all channels share `time` but have their own delay and end callback.
//
// Step rule (what the level assets are timed against): a run over n keys advances its progress by
// speed = 0.02 × (n − 1) / time per frame in single precision, capped at 1, and moves to the next
// segment when a segment's progress reaches 1. Two keys at time 1 therefore arrive on the 51st
// step (fifty additions of 0.02f stay just below 1), two keys at time 0.1 on the 6th.
//
// Usage: get or add the component, set `time` (and delays, looping, disappearing), clear and fill
// the key lists wanted, set their end callbacks, then Play(). When Play returns, every channel
// started without a delay already shows its first key.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "game/framework/CallBack.h"

namespace engine {
class CanvasGroup;
}

// Coordinate space of the point channel, numbered as the engine numbers it.
enum class Space { World = 0, Self = 1 };

// What becomes of the object when a channel of a disappearing animation finishes.
enum class DisappearType { Destroy = 0, Disable = 1 };

class CommonAnimation : public engine::Component {
  RR_COMPONENT(CommonAnimation)

public:
  // Channel numbers, as the playback routine knows them.
  enum Channel : int { kPoint = 1, kAngle = 2, kScale = 3, kColor = 4, kAlpha = 5, kSize = 6 };

  // Informative flags set by scripts next to the lists; playback is decided by the lists alone.
  bool point = false, angle = false, scale = false, color = false, alpha = false, size = false;

  CallBack<> pointEndAction, angleEndAction, scaleEndAction, colorEndAction, alphaEndAction, sizeEndAction;

  std::vector<engine::Vector3> pointList;
  std::vector<engine::Vector3> angleList;
  std::vector<engine::Vector3> scaleList;
  std::vector<engine::Color> colorList;
  std::vector<float> alphaList;
  std::vector<engine::Vector2> sizeList;

  // Waits before each channel starts, seconds of real time.
  float pointDelayTime = 0, angleDelayTime = 0, scaleDelayTime = 0, colorDelayTime = 0, alphaDelayTime = 0,
        sizeDelayTime = 0;

  float time = 1;
  Space space = Space::Self;
  bool isLoop = false;
  bool isPingPong = false;
  bool isAutoPlay = false;
  bool isDisappear = false;
  bool isPause = false;
  bool isStop = false;
  DisappearType disType = DisappearType::Destroy;
  // The object's canvas group as found when the latest run started (the alpha channel drives it).
  engine::Ref<engine::CanvasGroup> cg;

  // Activates the object and starts every channel that has something to animate: more than two
  // keys, or two that differ.
  void Play();
  void Pause() { isPause = true; }
  void Continue() { isPause = false; }
  // Asks for a stop: the first run to reach its end-of-step check goes back to its first key and
  // ends without its callback (the others see the request cleared and go on).
  void Stop() { isStop = true; }
  // Ends every run at once where it stands, without callbacks.
  void OverAnim();
  // Resets for reuse: callbacks, lists, delays, isLoop, disType, time, isAutoPlay, isDisappear,
  // isPause and isStop. Runs in progress go on.
  void Clear();

  void OnEnable() override;
  void OnDisable() override;

  // Whether the channel's key list would start a run.
  bool HasMotion(int channel) const;

private:
  engine::Routine PlayAnimation(int type, float delayTime, float runTime, Space runSpace, int startIndex,
                                float progress);
  // The driven property to the first key; then isPause and isStop cleared.
  bool InitChannel(int type, Space runSpace);
  // The driven property to key[index] → key[index + 1] at `t`; false when the list no longer has
  // that segment.
  bool ApplySegment(int type, Space runSpace, int index, float t);
  size_t KeyCount(int type) const;
  float DelayOf(int type) const;
  const CallBack<>& EndActionOf(int type) const;

  bool m_inPlay = false;
};
