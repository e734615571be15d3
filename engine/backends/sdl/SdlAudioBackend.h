#pragma once
#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sound through SDL_mixer: 44.1 kHz stereo, every clip a decoded chunk (music included; the
// clips are short and looping a chunk is exact). Each sound takes a free mixer channel — a
// voice's main sound and its one-shots alike — and the pool grows when all are busy.
class SdlAudioBackend : public AudioBackend {
public:
  // Opens the audio device. When it cannot be opened the game is silent, not broken: one line is
  // logged and a recording (silent) backend is returned instead.
  static std::unique_ptr<AudioBackend> Create();
  ~SdlAudioBackend() override;

  const char* Name() const override { return "sdl"; }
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

  int channelCount() const { return static_cast<int>(m_channels.size()); }

private:
  SdlAudioBackend() = default;
  using Clock = std::chrono::steady_clock;

  struct Channel {
    VoiceId voice = 0;  // 0: free
    bool main = false;
    float scale = 1;  // one-shot volume relative to the voice's volume
    bool loop = false;
    float length = 0;
    Clock::time_point start{};
    Clock::time_point pausedAt{};
    bool paused = false;
    std::shared_ptr<void> chunk;  // keeps the data alive while it plays, even if the clip goes
  };
  struct Voice {
    float volume = 1;
    bool paused = false;
  };

  // Decoded data of the clip, decoding it now if another backend loaded it.
  void* ChunkOf(const AudioClip& clip, std::shared_ptr<void>& keep);
  int StartOnFreeChannel(VoiceId voice, const AudioClip& clip, bool main, bool loop, float volume, float scale);
  // Channels still playing a sound of this voice (finished ones are released on the way).
  template <class F>
  void ForEachChannel(VoiceId voice, F&& f);
  bool Sounding(int ch) const;
  void ResumeVoice(VoiceId voice, Voice& v);

  std::unordered_map<VoiceId, Voice> m_voices;
  std::vector<Channel> m_channels;
  VoiceId m_nextVoice = 1;
  bool m_warnedFull = false;
};

}  // namespace engine
