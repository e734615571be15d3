#pragma once
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

enum class AnimatorUpdateMode : uint8_t {
  Normal = 0,        // scaled game time
  UnscaledTime = 1,  // real frame time, unaffected by timeScale
};

// Read from templates as "Normal" / "UnscaledTime" or 0 / 1.
template <>
struct FieldTraits<AnimatorUpdateMode, void> {
  static void Read(AnimatorUpdateMode& f, const Json& j, LoadContext& ctx);
  static void Copy(AnimatorUpdateMode& dst, const AnimatorUpdateMode& src, const RemapContext&) { dst = src; }
};

// When bool parameter `parameter` is set to `value` (and was not already), play `clip`.
struct AnimatorBoolTransition {
  std::string parameter;
  bool value = true;
  std::string clip;
};

template <>
struct FieldTraits<AnimatorBoolTransition, void> {
  static void Read(AnimatorBoolTransition& f, const Json& j, LoadContext& ctx);
  static void Copy(AnimatorBoolTransition& dst, const AnimatorBoolTransition& src, const RemapContext&) { dst = src; }
};

struct AnimatorStateInfo {
  std::string_view name;     // the clip playing ("" when none); valid until the next Play
  float normalizedTime = 0;  // time played / length; counts up past 1 (whole loops for looping clips)
  float length = 0;
  bool loop = false;
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

// Plays one clip at a time from its list (one layer; a state is a clip, named by the clip's name).
// Enabling it — activating its object, instantiating it active — restarts the default clip from
// the beginning. Each Update advances the clip by the frame's time × speed, applies every track,
// then fires the events whose time the playback passed: an event at time t fires exactly once per
// pass over t, including t = 0 and t = length, in time order, every loop of a looping clip. An
// event calls the method of that name on every component of the animator's object that
// registered it (TypeRegistry::SendMessage).
//
// Field `transitions` gives the bool parameters (SetBool) something to do: a matching change plays
// the transition's clip.
class Animator : public Component {
  RR_COMPONENT(Animator)
public:
  std::vector<AnimationClipPtr> clips;
  std::string defaultClip;  // name of the clip played on enable; "" = the first clip
  float speed = 1;          // negative speeds count as 0
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  std::vector<AnimatorBoolTransition> transitions;

  // Starts clip `stateName` at `normalizedTime` × length; false (and a warning) when there is no
  // such clip. Without a time, as in the engine, a clip that is already the current one carries on
  // where it is (even when it has ended), and any other starts from its beginning; pass 0 to
  // restart. `layer` is accepted for the engine's signature; there is one layer.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  bool Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  // Stops playback; the pose stays as it is.
  void Stop();
  // Moves the playing clip on by `deltaTime` seconds (before speed), as Update does.
  void Advance(float deltaTime);

  AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
  const AnimationClip* currentClip() const { return m_clip.get(); }
  const AnimationClip* FindClip(std::string_view name) const;
  bool HasState(std::string_view name) const { return FindClip(name) != nullptr; }
  // A clip is playing and has not reached its end (looping clips never do).
  bool isPlaying() const { return m_clip && !m_finished; }

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  void OnEnable() override;
  void Update() override;

private:
  struct Binding {
    const AnimationTrack* track = nullptr;
    Ref<SceneObject> object;
    Ref<Component> component;  // empty for properties of the object itself
  };
  void Bind();
  void Sample(float t);
  // Fires events with from <= time < to (or <= to when `inclusiveEnd`). Stops and returns false as
  // soon as a handler started another clip or switched this animator off.
  bool FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveEnd, uint32_t serial);

  AnimationClipPtr m_clip;
  float m_time = 0;       // position in the clip, 0..length
  float m_played = 0;     // time played since Play, for normalizedTime
  float m_eventFrom = 0;  // events at or after this time (in the current pass) are still due
  bool m_finished = false;
  uint32_t m_serial = 0;  // changes with every Play/Stop; lets event dispatch notice re-entrant plays
  std::vector<Binding> m_bindings;
  std::vector<std::pair<std::string, bool>> m_bools;
};

}  // namespace engine
