/*
 * Steps an image through a list of sprites from a coroutine. Play starts the routine and keeps its
 * handle in m_routine, while PlayReverse, Pause and Continue only write flags that the routine
 * reads on its next pass. Stop and Rewind also put the first sprite back at once. The image is
 * looked up in Awake, and without it the frames still advance but nothing is drawn.
 */
#include "game/anim/SequenceAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

RR_REGISTER(SequenceAnimation)

void SequenceAnimation::Bind(engine::ClassBinder<SequenceAnimation>& b) {
  b.field("FPS", &SequenceAnimation::FPS)
      .field("waitPlayTime", &SequenceAnimation::waitPlayTime)
      .field("SpriteFrames", &SequenceAnimation::SpriteFrames)
      .field("IsPlaying", &SequenceAnimation::IsPlaying)
      .field("Foward", &SequenceAnimation::Foward)
      .field("AutoPlay", &SequenceAnimation::AutoPlay)
      .field("PingPong", &SequenceAnimation::PingPong)
      .field("Loop", &SequenceAnimation::Loop)
      .field("isSetNativeSize", &SequenceAnimation::isSetNativeSize)
      .method("Play", &SequenceAnimation::Play)
      .method("Stop", &SequenceAnimation::Stop)
      .method("Rewind", &SequenceAnimation::Rewind);
}

void SequenceAnimation::Awake() { ImageSource = gameObject()->GetComponent<engine::Image>(); }

void SequenceAnimation::OnEnable() {
  if (AutoPlay) Play();
}

void SequenceAnimation::Play() {
  IsPlaying = true;
  Foward = true;
  // A routine still running has to go first, or two of them would advance the same mCurFrame and
  // mDelta.
  if (m_routine) StopCoroutine(m_routine);
  m_routine = StartCoroutine(PlayRoutine());
}

void SequenceAnimation::PlayReverse() {
  IsPlaying = true;
  Foward = false;
}

void SequenceAnimation::Pause() { IsPlaying = false; }

void SequenceAnimation::Continue() {
  if (!IsPlaying) IsPlaying = true;
}

void SequenceAnimation::Stop() {
  if (m_routine) StopCoroutine(m_routine);
  m_routine = 0;
  IsPlaying = false;
  mCurFrame = 0;
  SetSprite(0);
}

void SequenceAnimation::Rewind() {
  mCurFrame = 0;
  SetSprite(0);
  Play();
}

void SequenceAnimation::AddActionAtFrame(int frame, const CallBack<>& ua) { diu[frame] = ua; }

void SequenceAnimation::SetSprite(int idx) {
  engine::Image* image = ImageSource.get();
  // Stop and Rewind ask for index 0 even when the list is empty; the range check turns that into
  // nothing.
  if (!image || idx < 0 || idx >= FrameCount()) return;
  image->sprite = SpriteFrames[static_cast<size_t>(idx)];
  if (isSetNativeSize) image->SetNativeSize();
}

engine::Routine SequenceAnimation::PlayRoutine() {
  mCurFrame = 0;
  co_await engine::WaitForSecondsRealtime(waitPlayTime);
  for (;;) {
    if (!IsPlaying || FrameCount() == 0) co_return;
    co_await engine::WaitForEndOfFrame{};
    mDelta += engine::Time::deltaTime();
    // At FPS 5 the limit is 0.2 s, so game frames of 0.15 s change the sprite at 0.30 s. An FPS of
    // 0 makes the limit infinite and the frame never changes.
    if (!(mDelta > 1.f / FPS)) continue;
    mDelta = 0;
    mCurFrame += Foward ? 1 : -1;
    bool ended = false;
    if (mCurFrame >= FrameCount()) {
      if (!Loop) ended = true;
      else if (PingPong) {
        Foward = false;
        // With 4 frames, index 4 goes back to 3, so the last sprite stays for a second step before
        // 2 follows.
        mCurFrame = FrameCount() - 1;
      } else {
        mCurFrame = 0;
      }
    } else if (mCurFrame < 0) {
      if (!Loop) ended = true;
      else if (PingPong) {
        Foward = true;
        mCurFrame = 0;
      } else {
        mCurFrame = FrameCount() - 1;
      }
    }
    if (ended) {
      IsPlaying = false;
      // Cleared before the callback, so that a Play from inside it does not try to stop the
      // routine still executing here.
      m_routine = 0;
      // A copy: the callback may replace its own field or start the sequence again.
      const CallBack<> endCall = onPlayEndCall;
      if (endCall) endCall();
      co_return;
    }
    SetSprite(mCurFrame);
    if (auto it = diu.find(mCurFrame); it != diu.end() && it->second) {
      // Copied as well, since the action may replace its own entry through AddActionAtFrame while
      // it runs.
      const CallBack<> action = it->second;
      action();
    }
  }
}
