/*
 * Forwards playback to a single voice on the installed audio backend, which is looked up again on
 * every call. Playing creates the voice on demand; the other controls act only on a voice that
 * already exists and otherwise do nothing. Volume and mute are kept here, so they also reach a
 * voice made later.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

RR_REGISTER(AudioSource)

void AudioSource::Bind(ClassBinder<AudioSource>& b) {
  b.field("volume", &AudioSource::m_volume)
      .field("mute", &AudioSource::m_mute)
      .field("loop", &AudioSource::m_loop)
      .field("playOnAwake", &AudioSource::m_playOnAwake);
}

AudioSource::~AudioSource() { ReleaseVoice(); }

AudioBackend* AudioSource::Voice(bool create) {
  AudioBackend* backend = create ? &AudioBackend::Current() : AudioBackend::Find();
  if (!backend) return nullptr;
  // Serials start at 1, so owner 0 means no voice. On a mismatch the old id is dropped without
  // DestroyVoice, because on this backend it could name another source's voice.
  if (m_voiceOwner != backend->serial()) {
    m_voiceOwner = 0;
    if (!create) return nullptr;
    m_voice = backend->CreateVoice();
    m_voiceOwner = backend->serial();
  }
  return backend;
}

// Called from OnDestroy and again from the destructor; clearing the owner makes the second call do
// nothing.
void AudioSource::ReleaseVoice() {
  if (AudioBackend* b = Voice(false)) b->DestroyVoice(m_voice);
  m_voiceOwner = 0;
}

void AudioSource::setVolume(float v) {
  m_volume = std::clamp(v, 0.f, 1.f);
  if (AudioBackend* b = Voice(false)) b->SetVolume(m_voice, EffectiveVolume());
}

void AudioSource::setMute(bool m) {
  m_mute = m;
  if (AudioBackend* b = Voice(false)) b->SetVolume(m_voice, EffectiveVolume());
}

void AudioSource::Play() {
  if (!m_clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("audio source on " + name() + " is not active: play ignored");
    return;
  }
  AudioBackend* b = Voice(true);
  b->Play(m_voice, *m_clip, m_loop, EffectiveVolume());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("audio source on " + name() + " is not active: play ignored");
    return;
  }
  AudioBackend* b = Voice(true);
  // Volume and scale are passed separately so that a one-shot started while muted regains its
  // scale on unmute.
  b->PlayOneShot(m_voice, *clip, EffectiveVolume(), std::max(volumeScale, 0.f));
}

void AudioSource::Pause() {
  if (AudioBackend* b = Voice(false)) b->Pause(m_voice);
}

void AudioSource::UnPause() {
  if (AudioBackend* b = Voice(false)) b->Resume(m_voice);
}

void AudioSource::Stop() {
  if (AudioBackend* b = Voice(false)) b->Stop(m_voice);
}

bool AudioSource::isPlaying() const {
  AudioBackend* b = AudioBackend::Find();
  return b && b->serial() == m_voiceOwner && b->IsPlaying(m_voice);
}

float AudioSource::time() const {
  AudioBackend* b = AudioBackend::Find();
  return b && b->serial() == m_voiceOwner ? b->Time(m_voice) : 0.f;
}

void AudioSource::OnEnable() {
  // Runs on every enable, so re-enabling restarts the clip from its beginning.
  if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoice(); }

}  // namespace engine
