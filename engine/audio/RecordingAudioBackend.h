#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// One thing a source asked the device to do.
struct AudioEvent {
  enum class Kind { Play, PlayOneShot, Stop, Pause, Resume, Volume };
  Kind kind;
  AudioBackend::VoiceId voice;
  std::string clip;   // Play, PlayOneShot
  bool loop = false;  // Play
  float volume = 0;   // Play, PlayOneShot, Volume: the final volume (0 when muted)

  // "play bg loop 0.6", "oneshot goods_get 1", "stop", "pause", "resume", "volume 0"
  std::string ToString() const;
};

// The silent device of headless runs and tests. It keeps a log of every request and follows
// playback on the Runtime's real-time clock, so a non-looping sound ends once its length has gone
// by in (virtual) time and isPlaying answers as it would with a real device.
class RecordingAudioBackend : public AudioBackend {
public:
  // Seconds; defaults to the current Runtime's realtimeSinceStartup.
  using ClockFn = std::function<double()>;
  explicit RecordingAudioBackend(ClockFn clock = {});
  ~RecordingAudioBackend() override;

  const char* Name() const override { return "recording"; }
  std::shared_ptr<AudioClip> LoadClip(const std::string& path) override;

  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void Play(VoiceId voice, const AudioClip& clip, bool loop, float volume) override;
  void PlayOneShot(VoiceId voice, const AudioClip& clip, float voiceVolume, float scale) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) override;
  float Time(VoiceId voice) override;

  const std::vector<AudioEvent>& events() const { return m_events; }
  std::vector<std::string> EventLines() const;
  void ClearEvents() { m_events.clear(); }
  // How many requests of this kind there were (for this clip, if one is named).
  size_t Count(AudioEvent::Kind kind, const std::string& clip = "") const;

  // The installed backend if it is a recording one, else nullptr.
  static RecordingAudioBackend* Active();
  // Installs a fresh recording backend in the current Runtime and returns it.
  static RecordingAudioBackend& InstallNew(ClockFn clock = {});

private:
  struct Sound {
    float length = 0;
    bool loop = false;
    double start = 0;
  };
  struct Voice {
    bool hasMain = false;
    Sound main;
    std::vector<Sound> oneShots;
    bool paused = false;
    double pausedAt = 0;
    float volume = 1;
  };
  double Now() const;
  Voice* Get(VoiceId id);
  bool Audible(const Sound& s, double now) const;
  void Record(AudioEvent e) { m_events.push_back(std::move(e)); }
  void Unpause(Voice& v);

  ClockFn m_clock;
  std::unordered_map<VoiceId, Voice> m_voices;
  VoiceId m_nextVoice = 1;
  std::vector<AudioEvent> m_events;
};

}  // namespace engine
