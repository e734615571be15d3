/*
 * Runs one coroutine for each channel whose key list holds motion and steps it at the end of the
 * frame until the keys run out, a stop is seen or the list has shrunk. Play() filters channels
 * through HasMotion(); PlayAnimation() then sets the first key with InitChannel() and feeds its
 * progress to ApplySegment(). Key lists and the loop, pause and disappear flags are read afresh
 * during playback, so changes reach running channels, while duration and space are fixed at the
 * start. isStop and isPause are shared by all channels, and InitChannel() clears both.
 */
#include "game/anim/CommonAnimation.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

RR_REGISTER(CommonAnimation)

void CommonAnimation::Bind(engine::ClassBinder<CommonAnimation>& b) {
  b.field("point", &CommonAnimation::point)
      .field("angle", &CommonAnimation::angle)
      .field("scale", &CommonAnimation::scale)
      .field("color", &CommonAnimation::color)
      .field("alpha", &CommonAnimation::alpha)
      .field("size", &CommonAnimation::size)
      .field("pointList", &CommonAnimation::pointList)
      .field("angleList", &CommonAnimation::angleList)
      .field("scaleList", &CommonAnimation::scaleList)
      .field("colorList", &CommonAnimation::colorList)
      .field("alphaList", &CommonAnimation::alphaList)
      .field("sizeList", &CommonAnimation::sizeList)
      .field("pointDelayTime", &CommonAnimation::pointDelayTime)
      .field("angleDelayTime", &CommonAnimation::angleDelayTime)
      .field("scaleDelayTime", &CommonAnimation::scaleDelayTime)
      .field("colorDelayTime", &CommonAnimation::colorDelayTime)
      .field("alphaDelayTime", &CommonAnimation::alphaDelayTime)
      .field("sizeDelayTime", &CommonAnimation::sizeDelayTime)
      .field("time", &CommonAnimation::time)
      .field("space", &CommonAnimation::space)
      .field("isLoop", &CommonAnimation::isLoop)
      .field("isPingPong", &CommonAnimation::isPingPong)
      .field("isAutoPlay", &CommonAnimation::isAutoPlay)
      .field("isDisappear", &CommonAnimation::isDisappear)
      .field("isPause", &CommonAnimation::isPause)
      .field("isStop", &CommonAnimation::isStop)
      .field("disType", &CommonAnimation::disType)
      .method("Play", &CommonAnimation::Play)
      .method("Stop", &CommonAnimation::Stop)
      .method("OverAnim", &CommonAnimation::OverAnim);
}

namespace {

// The engine's approximate equality of vectors and colours: squared distance below 1e-10.
constexpr float kEpsilonSq = 9.99999944e-11f;
// The limit on the squared distance means keys less than about 0.00001 apart count as equal.
bool Same(engine::Vector3 a, engine::Vector3 b) {
  const engine::Vector3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < kEpsilonSq;
}
bool Same(engine::Vector2 a, engine::Vector2 b) {
  const engine::Vector2 d = a - b;
  return d.x * d.x + d.y * d.y < kEpsilonSq;
}
// Alpha is part of the distance, so two keys that differ only in opacity still count as motion.
bool Same(engine::Color a, engine::Color b) {
  const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
  return r * r + g * g + bl * bl + al * al < kEpsilonSq;
}
// Alpha keys are compared exactly, without the tolerance of the other overloads.
bool Same(float a, float b) { return a == b; }

template <class T>
bool ListMoves(const std::vector<T>& list) {
  // Three or more keys count even when all are equal: the run holds the value and fires its end
  // callback when done. With one key, or two equal ones, no run starts, so the key is not applied
  // and the callback does not fire.
  return list.size() > 2 || (list.size() == 2 && !Same(list[0], list[1]));
}

engine::Color LerpColor(engine::Color a, engine::Color b, float t) {
  return engine::Color::Lerp(a, b, engine::Mathf::Clamp01(t));
}
engine::Vector3 LerpV3(engine::Vector3 a, engine::Vector3 b, float t) {
  return engine::Vector3::Lerp(a, b, engine::Mathf::Clamp01(t));
}
engine::Vector2 LerpV2(engine::Vector2 a, engine::Vector2 b, float t) {
  return engine::Vector2::Lerp(a, b, engine::Mathf::Clamp01(t));
}

}  // namespace

bool CommonAnimation::HasMotion(int channel) const {
  switch (channel) {
    case kPoint: return ListMoves(pointList);
    case kAngle: return ListMoves(angleList);
    case kScale: return ListMoves(scaleList);
    case kColor: return ListMoves(colorList);
    case kAlpha: return ListMoves(alphaList);
    case kSize: return ListMoves(sizeList);
    default: return false;
  }
}

size_t CommonAnimation::KeyCount(int type) const {
  switch (type) {
    case kPoint: return pointList.size();
    case kAngle: return angleList.size();
    case kScale: return scaleList.size();
    case kColor: return colorList.size();
    case kAlpha: return alphaList.size();
    case kSize: return sizeList.size();
    default: return 0;
  }
}

float CommonAnimation::DelayOf(int type) const {
  switch (type) {
    case kPoint: return pointDelayTime;
    case kAngle: return angleDelayTime;
    case kScale: return scaleDelayTime;
    case kColor: return colorDelayTime;
    case kAlpha: return alphaDelayTime;
    case kSize: return sizeDelayTime;
    default: return 0;
  }
}

// Returns a reference to the live field, so a caller that invokes it must copy it first. The
// default case only serves kSize, as InitChannel() turns unknown types away before playback gets
// here.
const CallBack<>& CommonAnimation::EndActionOf(int type) const {
  switch (type) {
    case kPoint: return pointEndAction;
    case kAngle: return angleEndAction;
    case kScale: return scaleEndAction;
    case kColor: return colorEndAction;
    case kAlpha: return alphaEndAction;
    default: return sizeEndAction;
  }
}

void CommonAnimation::Play() {
  engine::SceneObject* go = gameObject();
  if (!go) return;
  // InitChannel() clears this as soon as a channel shows its first key. If no channel starts, or
  // all of them are delayed, it is still true when Play() returns.
  isStop = true;
  // Activating the object runs OnEnable, which with isAutoPlay would start a second set of runs
  // from inside this one (and every end callback would then fire twice).
  m_inPlay = true;
  go->SetActive(true);
  m_inPlay = false;
  // Under an inactive parent no routine can run; the object stays switched on for later.
  if (!go->activeInHierarchy()) return;
  for (int type = kPoint; type <= kSize; ++type) {
    if (!HasMotion(type)) continue;
    // Must come before the coroutine starts, because the first size key is written there and is
    // skipped when the object has no rect transform.
    if (type == kSize && !go->rectTransform()) go->UseRectTransform(true);
    StartCoroutine(PlayAnimation(type, DelayOf(type), time, space, 0, 0.f));
  }
}

void CommonAnimation::OverAnim() { StopAllCoroutines(); }

// isPingPong, space, cg and the six informative flags keep their values. A run still in progress
// ends without its callback at its next step if its list is still empty; if the list has been
// refilled by then, it carries on over the new keys at its old speed.
void CommonAnimation::Clear() {
  pointEndAction = nullptr;
  angleEndAction = nullptr;
  scaleEndAction = nullptr;
  colorEndAction = nullptr;
  alphaEndAction = nullptr;
  sizeEndAction = nullptr;
  pointList.clear();
  angleList.clear();
  scaleList.clear();
  colorList.clear();
  alphaList.clear();
  sizeList.clear();
  pointDelayTime = angleDelayTime = scaleDelayTime = colorDelayTime = alphaDelayTime = sizeDelayTime = 0;
  isLoop = false;
  disType = DisappearType::Destroy;
  time = 1;
  isAutoPlay = false;
  isDisappear = false;
  isPause = false;
  isStop = false;
}

void CommonAnimation::OnEnable() {
  // With isAutoPlay, each activation restarts the channels from their first keys, since
  // OnDisable() has ended the earlier runs.
  if (isAutoPlay && !m_inPlay) Play();
}

void CommonAnimation::OnDisable() { StopAllCoroutines(); }

bool CommonAnimation::InitChannel(int type, Space runSpace) {
  if (KeyCount(type) == 0) return false;
  engine::SceneObject* go = gameObject();
  engine::Transform* tf = go->transform();
  switch (type) {
    case kPoint:
      if (runSpace == Space::World) tf->setPosition(pointList[0]);
      else tf->setLocalPosition(pointList[0]);
      break;
    case kAngle: tf->setLocalEulerAngles(angleList[0]); break;
    case kScale: tf->setLocalScale(scaleList[0]); break;
    case kColor:
      // An Image takes precedence; a Text on the same object is coloured only when there is no
      // Image.
      if (auto* img = go->GetComponent<engine::Image>()) img->color = colorList[0];
      else if (auto* txt = go->GetComponent<engine::Text>()) txt->color = colorList[0];
      break;
    case kAlpha: {
      auto* group = go->GetComponent<engine::CanvasGroup>();
      if (!group) {
        group = go->AddComponent<engine::CanvasGroup>();
        // Only a group created here is made non-interactive; one already on the object keeps its
        // own settings.
        group->interactable = false;
        group->blocksRaycasts = false;
      }
      group->alpha = alphaList[0];
      break;
    }
    case kSize:
      if (auto* rt = go->rectTransform()) rt->sizeDelta = sizeList[0];
      break;
    default: return false;
  }
  // Reached only when the channel has a key. The flags belong to the whole component, so a channel
  // starting after its delay also resumes channels that were paused.
  isPause = false;
  isStop = false;
  return true;
}

bool CommonAnimation::ApplySegment(int type, Space runSpace, int index, float t) {
  // The sign is tested before the cast, which would turn a negative index into a huge one. With
  // three keys, indices 0 and 1 are segments and 2 is refused.
  if (index < 0 || static_cast<size_t>(index) + 1 >= KeyCount(type)) return false;
  const size_t i = static_cast<size_t>(index);
  engine::SceneObject* go = gameObject();
  engine::Transform* tf = go->transform();
  switch (type) {
    case kPoint: {
      const engine::Vector3 p = LerpV3(pointList[i], pointList[i + 1], t);
      if (runSpace == Space::World) tf->setPosition(p);
      else tf->setLocalPosition(p);
      break;
    }
    // Euler angles are blended per component, not along the shortest turn: halfway from 350 to 10
    // is 180.
    case kAngle: tf->setLocalEulerAngles(LerpV3(angleList[i], angleList[i + 1], t)); break;
    case kScale: tf->setLocalScale(LerpV3(scaleList[i], scaleList[i + 1], t)); break;
    case kColor: {
      const engine::Color c = LerpColor(colorList[i], colorList[i + 1], t);
      if (auto* img = go->GetComponent<engine::Image>()) img->color = c;
      else if (auto* txt = go->GetComponent<engine::Text>()) txt->color = c;
      break;
    }
    case kAlpha:
      if (engine::CanvasGroup* group = cg.get()) group->alpha = engine::Mathf::Lerp(alphaList[i], alphaList[i + 1], t);
      break;
    case kSize:
      if (auto* rt = go->rectTransform()) rt->sizeDelta = LerpV2(sizeList[i], sizeList[i + 1], t);
      break;
    default: return false;
  }
  return true;
}

engine::Routine CommonAnimation::PlayAnimation(int type, float delayTime, float runTime, Space runSpace, int startIndex,
                                               float progress) {
  // Neither flag is looked at during this wait, and InitChannel() clears both afterwards, so
  // Stop() does not cancel a channel that is still delayed; OverAnim() does.
  if (delayTime != 0) co_await engine::WaitForSecondsRealtime(delayTime);
  // A list emptied during the delay leaves nothing to play.
  if (!InitChannel(type, runSpace)) co_return;

  bool forward = true;
  float speed = 0;
  size_t count = 0;
  // Looked up after InitChannel(), which may just have added the group.
  cg = gameObject()->GetComponent<engine::CanvasGroup>();
  // At least 1 here, since InitChannel() refuses an empty list, so n - 1 cannot wrap.
  const size_t n = KeyCount(type);
  // Single precision on purpose: the frame counts of the assets follow from these roundings.
  speed = static_cast<float>(n - 1) * 0.01f / runTime;
  // Speed grows with the number of segments, so a run takes about 50 × runTime steps however many
  // keys it has. Five keys over 2 give 4 × 0.01 / 2 × 2 = 0.04: about 25 steps for each of four
  // segments, 100 in all.
  speed *= 2.f;
  // A zero or negative duration would never arrive; such a run completes in one step instead.
  if (!(speed > 0)) speed = 1.f;

  for (;;) {
    // End-of-step check.
    if ((forward && progress >= 1.f) || (!forward && progress <= 0.f)) co_return;
    if (isStop) {
      InitChannel(type, runSpace);
      co_return;
    }
    co_await engine::WaitForEndOfFrame{};
    if (isPause) {
      // A paused run polls, so it may resume up to about 0.1 s late. Going back to the top lets
      // Stop() work during a pause.
      co_await engine::WaitForSecondsRealtime(0.1f);
      continue;
    }

    // The cap makes a segment land exactly on its key; the excess is dropped, not carried over. At
    // speed 0.4 progress goes 0.4, 0.8, 1.
    if (forward) progress = std::min(progress + speed, 1.f);
    else progress = std::max(progress - speed, 0.f);
    // Taken once, at the first step, so keys appended later do not lengthen the run.
    if (count == 0) count = KeyCount(type);
    // Keys removed under a running channel: it stops where it is rather than read past the list.
    if (!ApplySegment(type, runSpace, startIndex, progress)) co_return;

    const bool segmentEnd = (forward && progress >= 1.f) || (!forward && progress <= 0.f);
    if (!segmentEnd) continue;
    // Without this reset the check at the top of the loop would end the run after its first
    // segment.
    progress = forward ? 0.f : 1.f;
    // With three keys, index 0 moves on to 1 (0 + 2 < 3), and index 1 is the last segment.
    if (forward && static_cast<size_t>(startIndex) + 2 < count) {
      ++startIndex;
    } else if (!forward && startIndex >= 1) {
      --startIndex;
    } else if (isLoop) {
      if (isPingPong) {
        if (forward) {
          forward = false;
          // The last segment, entered at its far end: with three keys that is index 1 at progress
          // 1, the key just shown, so the next step already moves back.
          startIndex = static_cast<int>(count) - 2;
          progress = 1.f;
        } else {
          forward = true;
          startIndex = 0;
          progress = 0.f;
        }
      } else {
        startIndex = 0;
      }
    } else {
      progress = 1.f;
      // A copy: the callback may replace or clear its own field, or Clear() the component.
      const CallBack<> endAction = EndActionOf(type);
      if (endAction) endAction();
      // Read after the callback, which can therefore still change the outcome; a Clear() there
      // keeps the object. The first channel to finish decides for the whole object, and disabling
      // it ends the slower channels through OnDisable() before their callbacks.
      if (isDisappear) {
        if (disType == DisappearType::Disable) gameObject()->SetActive(false);
        else engine::Destroy(gameObject());
      }
      co_return;
    }
  }
}
