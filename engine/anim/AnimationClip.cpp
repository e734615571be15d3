/*
 * Turns clip JSON into time-sorted tracks and events, and evaluates a track at a given time.
 * Parsing runs in a fixed order: top-level settings, tracks, events, then the checks on length,
 * because a clip without a stated length takes it from its latest key or event. Most malformed
 * parts are reported and dropped, while a number outside its bounds makes the whole result null.
 * Sampling leans on what parsing leaves behind, namely keys in time order and at least one key per
 * track. The parser is also handed to AssetDatabase during static initialisation, so clips loaded
 * by path and clips written inline go through the same code.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <tuple>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetFields.h"
#include "engine/core/Log.h"

namespace engine {

// --- sampling ----------------------------------------------------------------------------------

namespace {
// Index of the last key at or before t (keys non-empty); 0 before the first key.
size_t KeyAt(const std::vector<AnimationKey>& keys, float t) {
  // upper_bound finds the first key later than t, so the key before it is the wanted one. With
  // keys at 0, 1, 1, 2 and t = 1 it stops at index 3 and the result is 2: among equal times the
  // last key wins.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
  return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}
}  // namespace

float AnimationTrack::SampleFloat(float t) const {
  if (keys.empty()) return 0;
  // Written so that a NaN time lands on the first key: every comparison with NaN is false, and
  // the search below would otherwise step past the last key.
  if (!(t > keys.front().time)) return keys.front().value;
  // Besides holding the last value, this leaves t strictly before the last key, so KeyAt cannot
  // return the last index and keys[i + 1] below exists.
  if (!(t < keys.back().time)) return keys.back().value;
  const size_t i = KeyAt(keys, t);
  const AnimationKey& a = keys[i];
  const AnimationKey& b = keys[i + 1];
  const float span = b.time - a.time;
  // With sorted keys b lies after t and a at or before it, so the span is positive. The test keeps
  // the division from a zero or negative span if a track's keys are out of order.
  if (span <= 0) return b.value;
  // Fraction of the way from a to b: keys at 1 and 3 with t = 1.5 give 0.25.
  const float s = (t - a.time) / span;
  switch (a.interpolation) {
    case KeyInterpolation::Step: return a.value;
    case KeyInterpolation::Linear: return a.value + (b.value - a.value) * s;
    case KeyInterpolation::Curve: {
      // Cubic Hermite; tangents are slopes in value per second, hence the scale by the span.
      const float s2 = s * s, s3 = s2 * s;
      // At s = 0 only h00 is non-zero and at s = 1 only h01, so the curve passes through both
      // keys. Halfway the weights are 0.5, 0.125, 0.5 and -0.125: values 0 and 10, a span of 2, an
      // out tangent of 4 and an in tangent of 0 give 1 + 5 = 6.
      const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
      return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
    }
  }
  return a.value;
}

// Sprites do not blend, so the last key at or before t is the whole answer. No end check is
// needed, since KeyAt returns the last key for later times. The reference points into keys and
// lasts only while they are unchanged.
const SpritePtr& AnimationTrack::SampleSprite(float t) const {
  // Static, because the function returns a reference and a local null pointer would be gone by the
  // time the caller used it.
  static const SpritePtr kNone;
  if (keys.empty()) return kNone;
  if (!(t > keys.front().time)) return keys.front().sprite;
  return keys[KeyAt(keys, t)].sprite;
}

// --- parsing -----------------------------------------------------------------------------------

namespace {

using Problem = std::function<void(const std::string&)>;

// An unknown word gives nullopt rather than a default, so the caller can report it and keep the
// mode it already had.
std::optional<KeyInterpolation> InterpolationOf(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  const std::string s = v.get<std::string>();
  if (s == "linear") return KeyInterpolation::Linear;
  if (s == "step" || s == "constant") return KeyInterpolation::Step;
  if (s == "curve" || s == "smooth") return KeyInterpolation::Curve;
  return std::nullopt;
}

// The order of names is the priority: {"time": 1, "t": 2} read with {"time", "t"} gives 1. The
// pointer refers into j and must not outlive it.
const Json* Member(const Json& j, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (auto it = j.find(n); it != j.end()) return &*it;
  return nullptr;
}

// A number of the clip, or nullopt after reporting `where` and why. Bad numbers refuse the whole
// clip (see FromJson), so the report says so.
std::optional<float> ClipNumber(const Json& v, float lo, float hi, const std::string& where, const Problem& problem) {
  std::optional<float> f = JsonFloat(v);
  // Both bounds are inclusive, and a NaN would fail these comparisons too.
  if (f && *f >= lo && *f <= hi) return f;
  char range[96];
  std::snprintf(range, sizeof range, "a finite number from %g to %g", static_cast<double>(lo), static_cast<double>(hi));
  problem(where + ": expected " + range + ", got " + v.dump() + "; the clip is not loaded");
  return std::nullopt;
}

// Bound for values and tangents, where any finite float is acceptable.
constexpr float kMaxFloat = std::numeric_limits<float>::max();

// `refused` is set when a number of the key is unusable (not merely a key to skip).
bool ReadKey(const Json& k, AnimationKey& out, const AnimationTrack& track, KeyInterpolation trackInterp,
             const std::string& where, const Problem& problem, AssetDatabase& assets, bool& refused) {
  const Json* time = nullptr;
  const Json* value = nullptr;
  // The pair form carries only time and value; tangents and a per-key interpolation need the
  // object form.
  if (k.is_array() && k.size() == 2) {
    time = &k[0];
    value = &k[1];
  } else if (k.is_object()) {
    time = Member(k, {"time", "t"});
    value = Member(k, {"value", "v"});
  }
  // A time of the wrong type costs only this key, whereas a numeric time out of bounds refuses the
  // clip just below.
  if (!time || !time->is_number() || !value) {
    problem(where + ": a key is {\"time\": t, \"value\": v} or [t, v]");
    return false;
  }
  const std::optional<float> t =
      ClipNumber(*time, -AnimationClip::kMaxLength, AnimationClip::kMaxLength, where + ".time", problem);
  if (!t) return refused = true, false;
  out.time = *t;
  out.interpolation = trackInterp;
  // The binding must be resolved by now; FromJson skips a track with an unknown property before it
  // reads any key.
  switch (track.binding->kind) {
    case AnimatedValueKind::Float: {
      if (!value->is_number()) return problem(where + ": expected a number value"), false;
      const std::optional<float> v = ClipNumber(*value, -kMaxFloat, kMaxFloat, where + ".value", problem);
      if (!v) return refused = true, false;
      out.value = *v;
      break;
    }
    // Booleans share the float field as 0 or 1, and any non-zero number counts as true, so 0.5 is
    // stored as 1.
    case AnimatedValueKind::Bool:
      if (value->is_boolean()) out.value = value->get<bool>() ? 1.f : 0.f;
      else if (value->is_number()) out.value = value->get<double>() != 0 ? 1.f : 0.f;
      else return problem(where + ": expected true or false"), false;
      // Overrides the track's interpolation, so sampling never yields a value between false and
      // true.
      out.interpolation = KeyInterpolation::Step;
      break;
    case AnimatedValueKind::Sprite:
      // Null, an empty string and a sprite that fails to load all still produce a key, one with a
      // null sprite; only the failed load is reported.
      if (value->is_string() && !value->get<std::string>().empty()) {
        out.sprite = assets.LoadSprite(value->get<std::string>());
        if (!out.sprite) problem(where + ": no sprite '" + value->get<std::string>() + "'");
      } else if (!value->is_null() && !(value->is_string())) {
        return problem(where + ": expected a sprite path"), false;
      }
      out.interpolation = KeyInterpolation::Step;
      break;
  }
  if (k.is_object() && track.binding->kind == AnimatedValueKind::Float) {
    const Json* in = Member(k, {"in", "inTangent"});
    const Json* outT = Member(k, {"out", "outTangent"});
    for (auto [j, field, name] : {std::tuple{in, &out.inTangent, ".in"}, std::tuple{outT, &out.outTangent, ".out"}}) {
      // A tangent that is not given stays 0, which makes the curve flat at that key.
      if (!j || !j->is_number()) continue;
      const std::optional<float> v = ClipNumber(*j, -kMaxFloat, kMaxFloat, where + name, problem);
      if (!v) return refused = true, false;
      *field = *v;
    }
    // A stated interpolation takes precedence over the curve implied by an out tangent: "out": 2
    // with "interpolation": "linear" stays linear.
    if (const Json* ip = Member(k, {"interpolation"})) {
      if (auto m = InterpolationOf(*ip)) out.interpolation = *m;
      else problem(where + ": interpolation is \"linear\", \"step\" or \"curve\"");
    } else if (outT) {
      // An out tangent makes the segment that leaves this key a curve; the next key's in tangent
      // (0 when absent) shapes where it arrives.
      out.interpolation = KeyInterpolation::Curve;
    }
  }
  return true;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, std::string defaultName, const Problem& problem,
                                                       AssetDatabase& assets) {
  if (!j.is_object()) {
    problem("a clip is a JSON object");
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(defaultName);
  bool lengthGiven = false;
  // Tracks and events are only recognised here, to keep them out of the unknown-key report, and
  // are read afterwards.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (key == "name") {
      if (v.is_string()) clip->name = v.get<std::string>();
      else problem("'name' must be a string");
    } else if (key == "length") {
      // A length of the wrong type leaves lengthGiven false, so the length is then derived from
      // the keys and events.
      if (!v.is_number()) {
        problem("'length' must be a number of seconds, at least 0");
      } else if (auto len = ClipNumber(v, 0, kMaxLength, "length", problem)) {
        clip->length = *len;
        lengthGiven = true;
      } else {
        return nullptr;
      }
    } else if (key == "loop") {
      if (v.is_boolean()) clip->loop = v.get<bool>();
      else problem("'loop' must be true or false");
    } else if (key == "wrapMode") {
      // A value that is not a string becomes "", which matches no mode and ends in the report.
      // This sets the same flag as "loop", so whichever key is visited later decides.
      const std::string m = v.is_string() ? v.get<std::string>() : "";
      if (m == "loop") clip->loop = true;
      else if (m == "once" || m == "clamp" || m == "clampForever") clip->loop = false;
      else problem("'wrapMode' is \"loop\" or \"once\"");
    } else if (key != "tracks" && key != "events") {
      problem("unknown key '" + key + "'");
    }
  }

  // Starting at 0 keeps a derived length from going negative when all keys lie before 0.
  float lastTime = 0;
  if (auto tracks = j.find("tracks"); tracks != j.end()) {
    if (!tracks->is_array()) problem("'tracks' must be an array");
    else
      for (size_t i = 0; i < tracks->size(); ++i) {
        const Json& t = (*tracks)[i];
        const std::string where = "tracks[" + std::to_string(i) + "]";
        if (!t.is_object()) {
          problem(where + ": a track is a JSON object");
          continue;
        }
        AnimationTrack track;
        if (const Json* p = Member(t, {"path"})) {
          if (p->is_string()) track.path = p->get<std::string>();
          else if (!p->is_null()) problem(where + ": 'path' must be a string");
        }
        const Json* prop = Member(t, {"property"});
        if (!prop || !prop->is_string()) {
          problem(where + ": a track needs a \"property\"");
          continue;
        }
        track.property = prop->get<std::string>();
        // Resolved before the keys are read, because the property's kind decides how ReadKey
        // interprets each value.
        track.binding = FindAnimatedProperty(track.property);
        if (!track.binding) {
          problem(where + ": unknown property '" + track.property + "'");
          continue;
        }
        KeyInterpolation trackInterp = KeyInterpolation::Linear;
        if (const Json* ip = Member(t, {"interpolation"})) {
          if (auto m = InterpolationOf(*ip)) trackInterp = *m;
          else problem(where + ": interpolation is \"linear\", \"step\" or \"curve\"");
        }
        const Json* keys = Member(t, {"keys"});
        if (!keys || !keys->is_array() || keys->empty()) {
          problem(where + ": a track needs a non-empty \"keys\" array");
          continue;
        }
        for (size_t k = 0; k < keys->size(); ++k) {
          AnimationKey key;
          bool refused = false;
          if (ReadKey((*keys)[k], key, track, trackInterp, where + ".keys[" + std::to_string(k) + "]", problem, assets,
                      refused))
            track.keys.push_back(std::move(key));
          // Skipped and refused keys both make ReadKey return false; this flag tells them apart,
          // and the clip built so far is discarded.
          if (refused) return nullptr;
        }
        // A track whose keys were all skipped is dropped.
        if (track.keys.empty()) continue;
        // Stable, so two keys at one time make a jump in authored order: with (0, 0), (1, 5), (1,
        // 9), (2, 9) the value climbs towards 5 and is 9 at t = 1.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
        // The last key is the latest only after the sort, and must be read before the track is
        // moved away.
        lastTime = std::max(lastTime, track.keys.back().time);
        clip->tracks.push_back(std::move(track));
      }
  }

  if (auto events = j.find("events"); events != j.end()) {
    if (!events->is_array()) problem("'events' must be an array");
    else
      for (size_t i = 0; i < events->size(); ++i) {
        const Json& e = (*events)[i];
        const std::string where = "events[" + std::to_string(i) + "]";
        const Json* time = e.is_object() ? Member(e, {"time"}) : nullptr;
        const Json* fn = e.is_object() ? Member(e, {"function", "functionName"}) : nullptr;
        if (!time || !time->is_number() || !fn || !fn->is_string() || fn->get<std::string>().empty()) {
          problem(where + ": an event is {\"time\": t, \"function\": \"Name\"}");
          continue;
        }
        AnimationEvent ev;
        const std::optional<float> at = ClipNumber(*time, -kMaxLength, kMaxLength, where + ".time", problem);
        if (!at) return nullptr;
        // Playback ranges begin at 0 or later, so an event at -0.5 would never fire; it is placed
        // at 0 instead.
        ev.time = std::max(0.f, *at);
        ev.functionName = fn->get<std::string>();
        if (const Json* s = Member(e, {"string", "stringParameter"}); s && s->is_string())
          ev.arg.stringParameter = s->get<std::string>();
        if (const Json* f = Member(e, {"float", "floatParameter"}); f && f->is_number()) {
          const std::optional<float> v = ClipNumber(*f, -kMaxFloat, kMaxFloat, where + ".float", problem);
          if (!v) return nullptr;
          ev.arg.floatParameter = *v;
        }
        if (const Json* n = Member(e, {"int", "intParameter"}); n && n->is_number()) {
          const std::optional<int64_t> v =
              JsonWhole(*n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
          if (!v) {
            problem(where + ".int: expected a whole number that fits an int, got " + n->dump() +
                    "; the clip is not loaded");
            return nullptr;
          }
          ev.arg.intParameter = static_cast<int>(*v);
        }
        // Unknown keys are only reported; the event is still added.
        for (auto it = e.begin(); it != e.end(); ++it) {
          static const char* known[] = {"time",  "function",       "functionName", "string",      "stringParameter",
                                        "float", "floatParameter", "int",          "intParameter"};
          if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
            problem(where + ": unknown key '" + it.key() + "'");
        }
        // Events extend a derived length as well: keys up to 2 s and an event at 3 s give a clip
        // of 3 s.
        lastTime = std::max(lastTime, ev.time);
        clip->events.push_back(std::move(ev));
      }
    // Animator::FireEvents stops at the first event past its range, so an unsorted list would lose
    // events.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }

  if (!lengthGiven) clip->length = lastTime;
  // A loop shorter than this would wrap thousands of times a frame; no clip is meant that way.
  if (clip->length > 0 && clip->length < kMinLength) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "length: %g s is shorter than the shortest clip, %g s; the clip is not loaded",
                  static_cast<double>(clip->length), static_cast<double>(kMinLength));
    problem(msg);
    return nullptr;
  }
  // Only a stated length can leave events past the end, since a derived one covers them all. The
  // order survives without another sort: events at 1, 4 and 5 in a clip of 3 s become 1, 3 and 3.
  for (auto& ev : clip->events)
    if (ev.time > clip->length) {
      // An event past the end would never be reached; it is moved to the end rather than lost.
      problem("event '" + ev.functionName + "' at " + std::to_string(ev.time) +
              " s lies past the clip's end; moved to " + std::to_string(clip->length) + " s");
      ev.time = clip->length;
    }
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, std::string defaultName, const std::string& file,
                                                       AssetDatabase& assets) {
  // The callback holds file by reference, which works because parsing calls it only before this
  // function returns.
  return FromJson(
      j, std::move(defaultName), [&](const std::string& p) { Log::Error(file + ": " + p); }, assets);
}

template <>
void FieldTraits<AnimationClipPtr>::Read(AnimationClipPtr& f, const Json& j, LoadContext& ctx) {
  // Cleared first, so every early return below leaves no clip rather than the previous one.
  f = nullptr;
  if (j.is_null()) return;
  if (j.is_object()) {
    // Each read of an inline clip parses a new object, named "clip" unless its JSON gives a name.
    f = AnimationClip::FromJson(
        j, "clip", [&](const std::string& p) { ctx.Problem(p); }, AssetsFor(ctx));
    return;
  }
  if (!j.is_string()) return ctx.Problem("expected a clip path or an inline clip");
  const std::string path = j.get<std::string>();
  // An empty path means no clip, like null, and is not reported.
  if (path.empty()) return;
  f = AssetsFor(ctx).LoadAnimationClip(path);
  if (!f) ctx.Problem("no animation clip '" + path + "'");
}

namespace {
// The asset database caches clips but sits below this layer: it parses them through this.
const bool kClipParserInstalled [[maybe_unused]] = [] {
  // Registration is a side effect of initialising the constant, whose own value carries no
  // information.
  AssetDatabase::SetClipParser(
      [](const Json& doc, const std::string& name, const std::string& shown,
         AssetDatabase& assets) -> AnimationClipPtr { return AnimationClip::FromJson(doc, name, shown, assets); });
  return true;
}();
}  // namespace

}  // namespace engine
