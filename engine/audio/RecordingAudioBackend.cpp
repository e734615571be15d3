/*
 * Simulates playback without making a sound: a voice holds start times, lengths and the moment it
 * was paused, and IsPlaying and Time work out their answers from the clock when asked, so nothing
 * needs ticking. Requests that take effect are appended to an event log, which EventLines and
 * Count read back. Voices come from CreateVoice; a call with an unknown id changes nothing and
 * leaves no event.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileUtil.h"

namespace engine {

namespace {

// %g keeps six significant digits, so the float nearest 0.6 prints as "0.6" and 1 as "1".
std::string Volume(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::string Stem(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only the last extension goes: "bgm/a.b.wav" gives "a.b". A leading dot is no extension, so
  // ".wav" stays whole.
  auto dot = file.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

}  // namespace

std::string AudioEvent::ToString() const {
  switch (kind) {
    case Kind::Play: return "play " + clip + (loop ? " loop " : " ") + Volume(volume);
    case Kind::PlayOneShot: return "oneshot " + clip + " " + Volume(volume);
    case Kind::Stop: return "stop";
    case Kind::Pause: return "pause";
    case Kind::Resume: return "resume";
    case Kind::Volume: return "volume " + Volume(volume);
  }
  return "?";
}

RecordingAudioBackend::RecordingAudioBackend(ClockFn clock) : m_clock(std::move(clock)) {}
RecordingAudioBackend::~RecordingAudioBackend() = default;

double RecordingAudioBackend::Now() const {
  // A clock given by the caller wins; with neither that nor a Runtime, time stands at 0.
  if (m_clock) return m_clock();
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->clock().realtimeSinceStartup : 0.0;
}

std::shared_ptr<AudioClip> RecordingAudioBackend::LoadClip(const std::string& path) {
  if (!FileUtil::FileExists(path)) {
    Log::Error("audio clip not found: " + path);
    return nullptr;
  }
  // An unreadable header still yields a clip, with length 0.
  return std::make_shared<AudioClip>(Stem(path), path, ReadAudioFileLength(path));
}

AudioBackend::VoiceId RecordingAudioBackend::CreateVoice() {
  VoiceId id = m_nextVoice++;
  m_voices[id] = Voice{};
  return id;
}

void RecordingAudioBackend::DestroyVoice(VoiceId voice) {
  auto it = m_voices.find(voice);
  if (it == m_voices.end()) return;
  // hasMain stays set after a sound has run out, so destroying such a voice records a Stop too.
  bool sounding = it->second.hasMain || !it->second.oneShots.empty();
  m_voices.erase(it);
  if (sounding) Record({AudioEvent::Kind::Stop, voice, {}, false, 0});
}

RecordingAudioBackend::Voice* RecordingAudioBackend::Get(VoiceId id) {
  auto it = m_voices.find(id);
  return it == m_voices.end() ? nullptr : &it->second;
}

// A loop lasts until it is stopped or replaced. A non-looping sound of length 0 is never audible,
// as 0 < 0 fails.
bool RecordingAudioBackend::Audible(const Sound& s, double now) const { return s.loop || now - s.start < s.length; }

void RecordingAudioBackend::Unpause(Voice& v) {
  if (!v.paused) return;
  // Shift every start by the pause so positions continue where they were.
  double gap = Now() - v.pausedAt;
  // Started at 10, paused at 12, resumed at 20: the gap is 8, the start becomes 18, and the
  // position is 2 again.
  if (v.hasMain) v.main.start += gap;
  for (auto& s : v.oneShots) s.start += gap;
  v.paused = false;
}

void RecordingAudioBackend::Play(VoiceId voice, const AudioClip& clip, bool loop, float volume) {
  Voice* v = Get(voice);
  if (!v) return;
  // A voice left paused would report the new sound as not playing. One-shots that were paused
  // carry on from here as well.
  Unpause(*v);
  v->hasMain = true;
  v->main = Sound{clip.length(), loop, Now()};
  v->volume = volume;
  Record({AudioEvent::Kind::Play, voice, clip.name(), loop, volume});
}

void RecordingAudioBackend::PlayOneShot(VoiceId voice, const AudioClip& clip, float voiceVolume, float scale) {
  Voice* v = Get(voice);
  if (!v) return;
  v->volume = voiceVolume;
  // The event gets the scaled volume, the voice the unscaled one: 0.5 at scale 3 is logged as 1.
  const float volume = std::clamp(voiceVolume * scale, 0.f, 1.f);
  Unpause(*v);
  double now = Now();
  // Drops finished one-shots so the list doesn't grow without end. It must follow Unpause: before
  // the shift, the paused time would count as played and sounds still due to go on would be
  // dropped.
  std::erase_if(v->oneShots, [&](const Sound& s) { return !Audible(s, now); });
  v->oneShots.push_back(Sound{clip.length(), false, now});
  Record({AudioEvent::Kind::PlayOneShot, voice, clip.name(), false, volume});
}

void RecordingAudioBackend::Stop(VoiceId voice) {
  Voice* v = Get(voice);
  if (!v) return;
  v->hasMain = false;
  v->oneShots.clear();
  v->paused = false;
  Record({AudioEvent::Kind::Stop, voice, {}, false, 0});
}

void RecordingAudioBackend::Pause(VoiceId voice) {
  Voice* v = Get(voice);
  // A second Pause must not move pausedAt, or the position would jump ahead by the time between
  // the two.
  if (!v || v->paused) return;
  v->paused = true;
  v->pausedAt = Now();
  Record({AudioEvent::Kind::Pause, voice, {}, false, 0});
}

void RecordingAudioBackend::Resume(VoiceId voice) {
  Voice* v = Get(voice);
  if (!v || !v->paused) return;
  Unpause(*v);
  Record({AudioEvent::Kind::Resume, voice, {}, false, 0});
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
  Voice* v = Get(voice);
  // Setting the same volume again leaves no event.
  if (!v || v->volume == volume) return;
  v->volume = volume;
  Record({AudioEvent::Kind::Volume, voice, {}, false, volume});
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) {
  Voice* v = Get(voice);
  if (!v || v->paused) return false;
  double now = Now();
  if (v->hasMain && Audible(v->main, now)) return true;
  return std::any_of(v->oneShots.begin(), v->oneShots.end(), [&](const Sound& s) { return Audible(s, now); });
}

float RecordingAudioBackend::Time(VoiceId voice) {
  Voice* v = Get(voice);
  if (!v || !v->hasMain) return 0;
  // While paused, time is frozen at pausedAt.
  double now = v->paused ? v->pausedAt : Now();
  double t = now - v->main.start;
  if (v->main.length <= 0) return 0;
  // A 4-second loop that started 10 seconds ago is at 2. The length check above keeps fmod from
  // dividing by zero.
  if (v->main.loop) return static_cast<float>(std::fmod(t, v->main.length));
  return t < v->main.length ? static_cast<float>(t) : 0.f;
}

std::vector<std::string> RecordingAudioBackend::EventLines() const {
  std::vector<std::string> out;
  out.reserve(m_events.size());
  for (auto& e : m_events) out.push_back(e.ToString());
  return out;
}

size_t RecordingAudioBackend::Count(AudioEvent::Kind kind, const std::string& clip) const {
  return static_cast<size_t>(std::count_if(m_events.begin(), m_events.end(), [&](const AudioEvent& e) {
    // An empty clip name matches every event of the kind.
    return e.kind == kind && (clip.empty() || e.clip == clip);
  }));
}

RecordingAudioBackend* RecordingAudioBackend::Active() {
  // The cast gives nullptr both for another kind of backend and for none installed.
  return dynamic_cast<RecordingAudioBackend*>(AudioBackend::Find());
}

RecordingAudioBackend& RecordingAudioBackend::InstallNew(ClockFn clock) {
  // Install returns the very backend passed in, so its type is known.
  return static_cast<RecordingAudioBackend&>(
      AudioBackend::Install(std::make_unique<RecordingAudioBackend>(std::move(clock))));
}

}  // namespace engine
