/*
 * Plays clips through SDL_mixer by tying each voice to the mixer channels that carry its sounds.
 * An index into m_channels is also the mixer's channel number, while m_voices keeps the volume and
 * pause state that outlast a single sound. Play and PlayOneShot both go through
 * StartOnFreeChannel, which gets decoded data from ChunkOf and claims a slot. No callback marks
 * the end of a sound: its slot is cleared by the next ForEachChannel walk for that voice, or
 * overwritten when the channel is reused. Without a usable device, Create returns a
 * RecordingAudioBackend instead.
 */
#include "engine/backends/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SoundCheck.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// "sfx/hit.wav" gives "hit"; a name whose only dot comes first, such as ".wav", is kept whole.
std::string Stem(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  auto dot = file.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

// Loaded chunks are already in the device's format, so the byte count divides by the opened spec:
// 176400 bytes of 16-bit stereo at 44100 Hz is 1 second. Returns 0 when the length cannot be
// known.
float ChunkSeconds(const Mix_Chunk* chunk) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || !Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0;
  const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
  return static_cast<float>(static_cast<double>(chunk->alen) / (static_cast<double>(freq) * channels * bytes));
}

// The file decoded from the bytes that were checked; nullptr with `why`.
Mix_Chunk* LoadChunk(const std::string& path, std::string& why) {
  const std::optional<std::vector<uint8_t>> bytes = ReadCheckedSound(path, &why);
  if (!bytes) return nullptr;
  // The chunk gets a decoded copy of its own; the bytes can go.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  // With freesrc set, the loader closes rw on failure too, so neither outcome closes it here.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, /*freesrc=*/1) : nullptr;
  if (!chunk) why = Mix_GetError();
  return chunk;
}

}  // namespace

std::unique_ptr<AudioBackend> SdlAudioBackend::Create() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound: cannot start SDL audio (") + SDL_GetError() + ")");
    return std::make_unique<RecordingAudioBackend>();
  }
  Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; a missing OGG one shows up per clip
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("No sound: cannot open the audio device (") + Mix_GetError() + ")");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<RecordingAudioBackend>();
  }
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
  // Sized by what the mixer allocated, not by what was asked for, so every slot has a real channel
  // behind it.
  b->m_channels.resize(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)));
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  Mix_HaltChannel(-1);
  // Chunks still referenced by clips are freed later by their holders; Mix_FreeChunk copes with
  // a closed device. Ours go first, while the device is still open.
  m_channels.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> SdlAudioBackend::LoadClip(const std::string& path) {
  std::string why;
  Mix_Chunk* chunk = LoadChunk(path, why);
  if (!chunk) {
    Log::Error("cannot load audio clip " + path + ": " + why);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(Stem(path), path, ChunkSeconds(chunk));
  // The deleter travels with the pointer, so whichever holder lets go last frees the chunk.
  clip->setHandle(serial(), std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); }));
  return clip;
}

// Decodes the clip on first use if it has no handle for this backend's serial. The returned
// pointer is valid only while `keep` or another share lives.
void* SdlAudioBackend::ChunkOf(const AudioClip& clip, std::shared_ptr<void>& keep) {
  if (!clip.handle(serial())) {
    std::string why = "it has no file";
    Mix_Chunk* chunk = clip.path().empty() ? nullptr : LoadChunk(clip.path(), why);
    if (!chunk) {
      Log::Error("cannot load audio clip " + clip.path() + ": " + why);
      clip.setHandle(serial(), nullptr);
      return nullptr;
    }
    clip.setHandle(serial(), std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); }));
    // Must precede the caller's read of clip.length(), which Time depends on.
    clip.setLength(ChunkSeconds(chunk));
  }
  // A share of the data goes with the sound, so dropping the clip from a cache while it plays
  // does not cut it off.
  keep = clip.shareHandle(serial());
  return keep.get();
}

// Mix_Playing also counts paused channels, so a paused sound keeps its slot and is not taken for a
// finished one.
bool SdlAudioBackend::Sounding(int ch) const { return Mix_Playing(ch) != 0; }

// Calls f on the voice's sounding channels and resets slots whose sound has ended, releasing their
// chunk share. f gets a reference into m_channels, so it must not start a sound, which could
// resize the vector.
template <class F>
void SdlAudioBackend::ForEachChannel(VoiceId voice, F&& f) {
  for (size_t i = 0; i < m_channels.size(); ++i) {
    Channel& c = m_channels[i];
    if (c.voice != voice) continue;
    if (!Sounding(static_cast<int>(i))) {
      c = Channel{};
      continue;
    }
    f(static_cast<int>(i), c);
  }
}

int SdlAudioBackend::StartOnFreeChannel(VoiceId voice, const AudioClip& clip, bool main, bool loop, float volume,
                                        float scale) {
  std::shared_ptr<void> keep;
  auto* chunk = static_cast<Mix_Chunk*>(ChunkOf(clip, keep));
  if (!chunk) return -1;
  int ch = -1;
  for (size_t i = 0; i < m_channels.size() && ch < 0; ++i)
    if (!Sounding(static_cast<int>(i))) ch = static_cast<int>(i);
  if (ch < 0) {
    // Doubles 16, 32, 64 and so on up to 256; at 256 `want` no longer exceeds the size and the
    // sound is dropped.
    int want = std::min<int>(static_cast<int>(m_channels.size()) * 2, kMaxChannels);
    if (want <= static_cast<int>(m_channels.size())) {
      if (!m_warnedFull) Log::Warning("audio: all mixer channels busy; a sound was dropped");
      m_warnedFull = true;
      return -1;
    }
    ch = static_cast<int>(m_channels.size());
    m_channels.resize(static_cast<size_t>(Mix_AllocateChannels(want)));
    // The mixer may grant fewer channels than requested, leaving `ch` past the end.
    if (ch >= static_cast<int>(m_channels.size())) return -1;
  }
  // Volume before play, so the first samples are not mixed at the channel's old volume.
  Mix_Volume(ch, MixVolume(volume));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    Log::Error(std::string("cannot play ") + clip.name() + ": " + Mix_GetError());
    return -1;
  }
  Channel& c = m_channels[static_cast<size_t>(ch)];
  // Clears whatever an earlier, finished sound left in the slot, including its pause state.
  c = Channel{};
  c.voice = voice;
  c.main = main;
  c.scale = scale;
  c.loop = loop;
  c.length = clip.length();
  c.start = Clock::now();
  c.chunk = std::move(keep);
  return ch;
}

AudioBackend::VoiceId SdlAudioBackend::CreateVoice() {
  VoiceId id = m_nextVoice++;
  m_voices[id] = Voice{};
  return id;
}

void SdlAudioBackend::DestroyVoice(VoiceId voice) {
  // Comes before the erase, since a looping sound would otherwise play on with no voice left to
  // control it.
  Stop(voice);
  m_voices.erase(voice);
}

void SdlAudioBackend::ResumeVoice(VoiceId voice, Voice& v) {
  if (!v.paused) return;
  v.paused = false;
  const auto now = Clock::now();
  ForEachChannel(voice, [&](int ch, Channel& c) {
    if (!c.paused) return;
    // Moves the start by the length of the pause: started at 10 s, paused at 12, resumed at 17
    // gives a start of 15, so the position is still 2 s.
    c.start += now - c.pausedAt;
    c.paused = false;
    Mix_Resume(ch);
  });
}

// Replaces the voice's main sound but leaves its one-shots playing. A paused voice is resumed
// first, or IsPlaying would deny the new sound.
void SdlAudioBackend::Play(VoiceId voice, const AudioClip& clip, bool loop, float volume) {
  auto it = m_voices.find(voice);
  if (it == m_voices.end()) return;
  ResumeVoice(voice, it->second);
  ForEachChannel(voice, [](int ch, Channel& c) {
    if (c.main) {
      Mix_HaltChannel(ch);
      c = Channel{};
    }
  });
  it->second.volume = volume;
  StartOnFreeChannel(voice, clip, true, loop, volume, 1.f);
}

void SdlAudioBackend::PlayOneShot(VoiceId voice, const AudioClip& clip, float voiceVolume, float scale) {
  auto it = m_voices.find(voice);
  if (it == m_voices.end()) return;
  ResumeVoice(voice, it->second);
  if (it->second.volume != voiceVolume) SetVolume(voice, voiceVolume);
  // The scale is stored apart from the voice volume so SetVolume can reapply it: 0.5 with scale
  // 0.5 plays at 0.25, and raising the voice to 1 gives 0.5.
  StartOnFreeChannel(voice, clip, false, false, voiceVolume * scale, scale);
}

void SdlAudioBackend::Stop(VoiceId voice) {
  auto it = m_voices.find(voice);
  if (it != m_voices.end()) it->second.paused = false;
  ForEachChannel(voice, [](int ch, Channel& c) {
    Mix_HaltChannel(ch);
    c = Channel{};
  });
}

void SdlAudioBackend::Pause(VoiceId voice) {
  auto it = m_voices.find(voice);
  // A repeated Pause must not renew pausedAt, or Time would count the paused stretch as played.
  if (it == m_voices.end() || it->second.paused) return;
  it->second.paused = true;
  const auto now = Clock::now();
  ForEachChannel(voice, [&](int ch, Channel& c) {
    Mix_Pause(ch);
    c.paused = true;
    c.pausedAt = now;
  });
}

void SdlAudioBackend::Resume(VoiceId voice) {
  auto it = m_voices.find(voice);
  if (it != m_voices.end()) ResumeVoice(voice, it->second);
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
  auto it = m_voices.find(voice);
  if (it == m_voices.end()) return;
  it->second.volume = volume;
  ForEachChannel(voice, [&](int ch, Channel& c) { Mix_Volume(ch, MixVolume(volume * c.scale)); });
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) {
  auto it = m_voices.find(voice);
  if (it == m_voices.end() || it->second.paused) return false;
  bool any = false;
  ForEachChannel(voice, [&](int, Channel&) { any = true; });
  return any;
}

float SdlAudioBackend::Time(VoiceId voice) {
  float t = 0;
  const auto now = Clock::now();
  ForEachChannel(voice, [&](int, Channel& c) {
    if (!c.main || c.length <= 0) return;
    double s = std::chrono::duration<double>((c.paused ? c.pausedAt : now) - c.start).count();
    // Position comes from the clock, not the mixer: 5 s into a 2 s clip reads 1 when looping and 2
    // otherwise.
    t = static_cast<float>(c.loop ? std::fmod(s, c.length) : std::min<double>(s, c.length));
  });
  return t;
}

}  // namespace engine
