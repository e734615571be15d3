#pragma once
// A flip-book on the object's image: SpriteFrames shown one after another at FPS frames per
// second of game time, once, looping, or back and forth, with a callback at the end and optional
// actions at chosen frames. Usually configured entirely in the asset and started by enabling the
// object (AutoPlay).
//
// Timing: a frame changes on the first game frame at which strictly more than 1 / FPS seconds have
// accumulated since the last change; the remainder is dropped, so the effective rate is a little
// below FPS.
#include <map>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "game/framework/CallBack.h"

namespace engine {
class Image;
}

class SequenceAnimation : public engine::Component {
  RR_COMPONENT(SequenceAnimation)

public:
  float FPS = 5;
  // Seconds of real time to wait after each start before the first frame change.
  float waitPlayTime = 0;
  std::vector<engine::SpritePtr> SpriteFrames;
  bool IsPlaying = false;
  bool Foward = true;  // true: increasing frame index
  bool AutoPlay = false;
  bool PingPong = false;
  bool Loop = false;
  bool isSetNativeSize = true;
  CallBack<> onPlayEndCall;

  int FrameCount() const { return static_cast<int>(SpriteFrames.size()); }
  int CurrentFrame() const { return mCurFrame; }

  // Starts over from frame 0 (the image keeps its sprite until the first change); the frame time
  // already accumulated is kept.
  void Play();
  // Plays backwards from the current frame; starts nothing when no playback is running.
  void PlayReverse();
  // The playback ends at its next step (a frame change due in that step still happens).
  void Pause();
  // Wants playback again, but does not restart a playback that has already ended.
  void Continue();
  void Stop();
  void Rewind();
  // `ua` runs whenever frame `frame` is shown; one action per frame index.
  void AddActionAtFrame(int frame, const CallBack<>& ua);

  void Awake() override;
  void OnEnable() override;

private:
  engine::Routine PlayRoutine();
  void SetSprite(int idx);

  engine::Ref<engine::Image> ImageSource;
  int mCurFrame = 0;
  float mDelta = 0;
  std::map<int, CallBack<>> diu;
  uint64_t m_routine = 0;
};
