#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// The sound device as the audio sources see it. Each source owns one voice: a main sound (Play,
// which replaces whatever the voice's main sound was) and any number of overlapping one-shots.
// Stop, Pause and Resume act on all of the voice's sounds. A voice's volume is the source's
// volume with its mute applied (0 when muted), in 0..1.
//
// The backend is a service of the Runtime. Sources never keep a pointer to it: they look it up on
// every call and check its serial, because a backend can be replaced (or dropped before the scene
// at shutdown) while sources still hold voices of it.
class AudioBackend {
public:
  using VoiceId = int;

  AudioBackend();
  virtual ~AudioBackend();
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

  // Unique per backend instance, never reused: voices and clip data are tagged with it.
  uint64_t serial() const { return m_serial; }
  virtual const char* Name() const = 0;

  virtual std::shared_ptr<AudioClip> LoadClip(const std::string& path) = 0;

  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;  // stops its sounds
  virtual void Play(VoiceId voice, const AudioClip& clip, bool loop, float volume) = 0;
  // Plays at voiceVolume × scale; `voiceVolume` becomes the voice's volume, and the one-shot
  // keeps its scale when the voice's volume changes later (a mute and unmute included).
  virtual void PlayOneShot(VoiceId voice, const AudioClip& clip, float voiceVolume, float scale) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  // New volume of the voice's main sound; its one-shots keep their scale relative to it.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Some sound of the voice is audible now (paused sounds are not).
  virtual bool IsPlaying(VoiceId voice) = 0;
  // Position of the main sound in seconds; 0 when there is none.
  virtual float Time(VoiceId voice) = 0;

  // --- the Runtime's backend ----------------------------------------------------------------------
  // The installed backend; a silent recording backend is installed on first use if none was.
  static AudioBackend& Current();
  // The installed backend or nullptr, without installing one (for shutdown paths).
  static AudioBackend* Find();
  static AudioBackend& Install(std::unique_ptr<AudioBackend> backend);

private:
  uint64_t m_serial;
};

}  // namespace engine
