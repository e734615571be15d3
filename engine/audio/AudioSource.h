#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

// Plays clips on one voice of the audio backend. Defaults: volume 1, not muted, not looping, and
// not playing when enabled unless playOnAwake is set. A source that is disabled, or whose object
// goes inactive or is destroyed, stops its sound.
class AudioSource : public Component {
  RR_COMPONENT(AudioSource)
public:
  AudioSource() = default;
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
  // Takes effect at the next Play; a sound already playing carries on.
  void setClip(std::shared_ptr<AudioClip> clip) { m_clip = std::move(clip); }

  float volume() const { return m_volume; }
  void setVolume(float v);  // clamped to 0..1; applies at once to what is playing
  bool mute() const { return m_mute; }
  void setMute(bool m);
  // Takes effect at the next Play.
  bool loop() const { return m_loop; }
  void setLoop(bool l) { m_loop = l; }
  bool playOnAwake() const { return m_playOnAwake; }
  void setPlayOnAwake(bool p) { m_playOnAwake = p; }

  // Starts the clip from the beginning as this source's main sound (replacing the one before;
  // one-shots carry on). Nothing without a clip, or while the source is not active and enabled.
  void Play();
  // An overlapping play of `clip` at volume × volumeScale; never loops.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.f);
  void Pause();
  void UnPause();
  void Stop();  // the main sound and every one-shot

  bool isPlaying() const;
  float time() const;  // seconds into the main sound

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  float EffectiveVolume() const { return m_mute ? 0.f : m_volume; }
  // The voice on the installed backend, made on first need; nullptr when there is none and
  // `create` is false. A voice of a backend that has since been replaced is forgotten.
  AudioBackend* Voice(bool create);
  void ReleaseVoice();

  std::shared_ptr<AudioClip> m_clip;
  float m_volume = 1.f;
  bool m_mute = false;
  bool m_loop = false;
  bool m_playOnAwake = false;

  AudioBackend::VoiceId m_voice = 0;
  uint64_t m_voiceOwner = 0;  // serial of the backend that made m_voice
};

}  // namespace engine
