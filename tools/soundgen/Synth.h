#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/soundgen/SoundManifest.h"

namespace rrtools::sound {

struct Clip {
  int rate = 44100;
  std::vector<float> samples;  // mono, -1..1
  float Seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(rate); }
};

// Turns a speech layer into audio at the given rate, or nullopt when no synthesiser is at hand
// (the renderer then stands in a babble of tones, one per syllable).
using SpeechFn = std::function<std::optional<Clip>(const Layer&, int rate)>;

// Renders every layer, mixes them, and normalises the peak to sound.volume. Deterministic: the
// noise is seeded from the clip's name.
Clip Render(const SoundEntry& sound, int rate, const SpeechFn& speech);

// 16-bit PCM mono WAV bytes.
std::string EncodeWav16(const Clip& clip);

// Reads 8-, 16-, 24- or 32-bit integer or 32-bit float PCM WAV, any channel count (mixed down to
// mono). Tolerates the bogus chunk sizes that streaming writers leave behind.
std::optional<Clip> DecodeWav(std::string_view bytes);

// Cubic interpolation; fine for the 2:1 steps between the rates involved here.
Clip Resample(const Clip& clip, int rate);

// Drops leading and trailing samples quieter than `threshold` (relative to the peak).
void TrimSilence(Clip& clip, float threshold);

}  // namespace rrtools::sound
