#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

void FieldTraits<AnimatorUpdateMode, void>::Read(AnimatorUpdateMode& f, const Json& j, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s == "Normal") f = AnimatorUpdateMode::Normal;
    else if (s == "UnscaledTime") f = AnimatorUpdateMode::UnscaledTime;
    else ctx.Problem("updateMode is \"Normal\" or \"UnscaledTime\"");
  } else if (j.is_number_integer() && (j.get<int>() == 0 || j.get<int>() == 1)) {
    f = static_cast<AnimatorUpdateMode>(j.get<int>());
  } else {
    ctx.Problem("updateMode is \"Normal\" or \"UnscaledTime\"");
  }
}

void FieldTraits<AnimatorBoolTransition, void>::Read(AnimatorBoolTransition& f, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) return ctx.Problem("a transition is {\"parameter\": name, \"value\": bool, \"clip\": name}");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "parameter") FieldTraits<std::string>::Read(f.parameter, it.value(), ctx);
    else if (it.key() == "value") FieldTraits<bool>::Read(f.value, it.value(), ctx);
    else if (it.key() == "clip") FieldTraits<std::string>::Read(f.clip, it.value(), ctx);
    else ctx.Problem("unknown transition key '" + it.key() + "'");
  }
}

void Animator::Bind(ClassBinder<Animator>& b) {
  b.field("clips", &Animator::clips)
      .field("defaultClip", &Animator::defaultClip)
      .field("speed", &Animator::speed)
      .field("updateMode", &Animator::updateMode)
      .field("transitions", &Animator::transitions);
}
RR_REGISTER(Animator)

const AnimationClip* Animator::FindClip(std::string_view name) const {
  for (auto& c : clips)
    if (c && c->name == name) return c.get();
  return nullptr;
}

void Animator::OnEnable() {
  const AnimationClip* def = nullptr;
  if (!defaultClip.empty()) def = FindClip(defaultClip);
  else
    for (auto& c : clips)
      if (c) {
        def = c.get();
        break;
      }
  if (def) Play(def->name, -1, 0);
  else if (!defaultClip.empty()) Log::Warning("Animator on '" + name() + "': no default clip '" + defaultClip + "'");
}

bool Animator::Play(std::string_view stateName, int /*layer*/, float normalizedTime) {
  AnimationClipPtr clip;
  for (auto& c : clips)
    if (c && c->name == stateName) {
      clip = c;
      break;
    }
  if (!clip) {
    Log::Warning("Animator on '" + name() + "': no state '" + std::string(stateName) + "'");
    return false;
  }
  if (normalizedTime == kKeepTime) {
    if (clip == m_clip) return true;
    normalizedTime = 0;
  }
  ++m_serial;
  m_clip = std::move(clip);
  const float len = m_clip->length;
  float start = std::max(0.f, normalizedTime) * len;
  m_played = start;
  if (len > 0 && start >= len) start = m_clip->loop ? std::fmod(start, len) : len;
  m_time = start;
  m_eventFrom = start;
  m_finished = false;
  // Bound afresh on every play: objects may have come or gone since the clip last started.
  Bind();
  // The pose applies at once, so the frame that starts a clip never shows the pose before it.
  Sample(m_time);
  return true;
}

void Animator::Stop() {
  ++m_serial;
  m_clip.reset();
  m_bindings.clear();
  m_finished = false;
}

void Animator::Bind() {
  m_bindings.clear();
  if (!m_clip) return;
  m_bindings.reserve(m_clip->tracks.size());
  SceneObject* self = gameObject();
  for (const AnimationTrack& t : m_clip->tracks) {
    Binding b;
    b.track = &t;
    SceneObject* target = !self ? nullptr : t.path.empty() ? self : self->Find(t.path);
    if (target && t.binding) {
      b.object = target;
      if (t.binding->findComponent) {
        Component* c = t.binding->findComponent(target);
        if (c) b.component = c;
        else b.object.reset();  // the object lacks the component: the track does nothing
      }
    }
    m_bindings.push_back(b);
  }
}

void Animator::Sample(float t) {
  for (const Binding& b : m_bindings) {
    SceneObject* o = b.object.get();
    if (!o) continue;
    const AnimatedProperty& p = *b.track->binding;
    Component* c = nullptr;
    if (p.findComponent && !(c = b.component.get())) continue;
    if (p.kind == AnimatedValueKind::Sprite) {
      if (p.setSprite) p.setSprite(o, c, b.track->SampleSprite(t));
    } else if (p.setFloat) {
      p.setFloat(o, c, b.track->SampleFloat(t));
    }
  }
}

bool Animator::FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveEnd, uint32_t serial) {
  const auto& events = clip.events;
  // Events are few per clip; a linear scan keeps this allocation-free and simple.
  for (const AnimationEvent& e : events) {
    if (e.time < from) continue;
    if (inclusiveEnd ? e.time > to : e.time >= to) break;
    SceneObject* self = gameObject();
    const int received = TypeRegistry::Instance().SendMessage(self, e.functionName, e.arg);
    if (received == 0 && !e.reportedNoReceiver) {
      e.reportedNoReceiver = true;
      Log::Warning("Animator on '" + name() + "': clip '" + clip.name + "' event '" + e.functionName +
                   "' has no receiver");
    }
    // A handler may have started another clip, stopped this one or switched the object off; the
    // rest of this pass belongs to a playback that is no longer current.
    if (serial != m_serial || !isActiveAndEnabled()) return false;
  }
  return true;
}

void Animator::Update() {
  const Clock& clock = Runtime::Current().clock();
  Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
}

namespace {
constexpr int kMaxWholeLoops = 64;
}  // namespace

void Animator::Advance(float deltaTime) {
  if (!m_clip || m_finished) return;
  AnimationClipPtr hold = m_clip;  // handlers may replace m_clip; keep this one alive meanwhile
  const uint32_t serial = m_serial;
  const float len = hold->length;
  float step = std::max(0.f, deltaTime * std::max(0.f, speed));
  if (!std::isfinite(step)) step = 0;  // a speed set from code to infinity, say
  m_played += step;

  if (len <= 0) {
    // A clip of no length plays all of itself at once.
    m_finished = true;
    m_time = 0;
    Sample(0);
    FireEvents(*hold, m_eventFrom, 0, true, serial);
    return;
  }

  if (!hold->loop) {
    const float to = m_time + step;
    if (to >= len) {
      m_time = len;
      m_finished = true;
      const float from = m_eventFrom;
      m_eventFrom = len;
      Sample(len);
      FireEvents(*hold, from, len, true, serial);
    } else {
      m_time = to;
      const float from = m_eventFrom;
      m_eventFrom = to;
      Sample(to);
      FireEvents(*hold, from, to, false, serial);
    }
    return;
  }

  // Looping: the pass may cross the end (several times for a long frame on a short clip). State is
  // committed before any handler runs, so a handler that plays another clip is not undone here.
  // Counted by division, not by subtracting the length in a loop: that loop never ends once `to`
  // is so much larger than the length that subtracting it no longer changes `to`.
  float to = m_time + step;
  const float from = m_eventFrom;
  int wraps = 0;
  if (to >= len) {
    const double loops = std::floor(static_cast<double>(to) / len);
    wraps = loops >= kMaxWholeLoops + 1 ? kMaxWholeLoops + 1 : static_cast<int>(loops);
    to = static_cast<float>(std::fmod(static_cast<double>(to), static_cast<double>(len)));
    if (!(to >= 0 && to < len)) to = 0;  // rounding at the edge
  }
  m_time = to;
  m_eventFrom = to;
  Sample(to);
  if (wraps == 0) {
    FireEvents(*hold, from, to, false, serial);
    return;
  }
  if (!FireEvents(*hold, from, len, true, serial)) return;
  // Whole loops inside one frame still fire their events, up to kMaxWholeLoops, which keeps a
  // long frame on a short clip from stalling the frame.
  for (int w = 1; w < std::min(wraps, kMaxWholeLoops + 1); ++w)
    if (!FireEvents(*hold, 0, len, true, serial)) return;
  FireEvents(*hold, 0, to, false, serial);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int /*layer*/) const {
  AnimatorStateInfo info;
  if (!m_clip) return info;
  info.name = m_clip->name;
  info.length = m_clip->length;
  info.loop = m_clip->loop;
  info.normalizedTime = m_clip->length > 0 ? m_played / m_clip->length : 1.f;
  return info;
}

void Animator::SetBool(std::string_view name, bool value) {
  auto it = std::find_if(m_bools.begin(), m_bools.end(), [&](auto& p) { return p.first == name; });
  bool changed;
  if (it == m_bools.end()) {
    m_bools.emplace_back(std::string(name), value);
    changed = value;  // parameters start false
  } else {
    changed = it->second != value;
    it->second = value;
  }
  if (!changed) return;
  for (const AnimatorBoolTransition& t : transitions)
    if (t.parameter == name && t.value == value) {
      Play(t.clip);
      break;
    }
}

bool Animator::GetBool(std::string_view name) const {
  for (auto& p : m_bools)
    if (p.first == name) return p.second;
  return false;
}

}  // namespace engine
