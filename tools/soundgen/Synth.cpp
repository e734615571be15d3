#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "tools/common/Files.h"

namespace rrtools::sound {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// xorshift64*: fast, and the same numbers on every machine, so clips are reproducible.
class Random {
public:
  // A xorshift state of zero stays zero forever, so a zero seed is replaced by a fixed non-zero
  // one.
  explicit Random(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  float Next() {  // -1..1
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    std::uint64_t v = state_ * 2685821657736338717ull;
    // The top 24 bits fit a float exactly. Divided by 2^23 they span 0 to just under 2, so the
    // result includes -1 but never reaches 1.
    return static_cast<float>(v >> 40) / static_cast<float>(1 << 23) - 1.0f;
  }
  float Unit() { return 0.5f * (Next() + 1.0f); }

private:
  std::uint64_t state_;
};

// Band-limited step correction for the square and saw waves; keeps high notes from buzzing.
float PolyBlep(float t, float dt) {
  // t is the phase in 0..1 and dt the phase step per sample; the result is non-zero only within
  // one step of the wrap. At t = 0 it is -1, so the saw gives 0 - 1 + 1 = 0, the middle of its
  // jump, instead of a hard edge.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// Expects a phase already wrapped into 0..1. Triangle starts at its peak of 1 and sine at 0, so a
// triangle relies on the envelope's attack for a soft start.
float Oscillator(Wave wave, float phase, float dt, float pulseWidth) {
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Triangle: return 4.0f * std::abs(phase - 0.5f) - 1.0f;
    case Wave::Saw: return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
    case Wave::Square:
    case Wave::Pulse: {
      float pw = wave == Wave::Square ? 0.5f : pulseWidth;
      float v = phase < pw ? 1.0f : -1.0f;
      v += PolyBlep(phase, dt);
      // Moves the phase so that the falling edge at pw lands on 0, where PolyBlep acts. With pw =
      // 0.25, phase 0.25 becomes 1.0 and wraps to 0.
      float shifted = phase + (1.0f - pw);
      if (shifted >= 1.0f) shifted -= 1.0f;
      v -= PolyBlep(shifted, dt);
      return v * 0.7f;
    }
  }
  return 0;
}

// The release lies inside duration, not after it. When attack and release do not fit, both shrink
// in proportion: 0.1 s and 0.3 s in a 0.2 s sound become 0.05 s and 0.15 s. Decay is not shrunk,
// so the release multiplies whatever level has been reached. The 1e-6 floors allow zero-length
// stages.
float EnvelopeAt(const Envelope& e, float t, float duration) {
  float a = e.attack, r = e.release;
  if (a + r > duration && a + r > 0) {
    float k = duration / (a + r);
    a *= k, r *= k;
  }
  float level;
  if (t < a) {
    level = t / std::max(a, 1e-6f);
  } else if (t < a + e.decay) {
    level = 1.0f - (1.0f - e.sustain) * (t - a) / std::max(e.decay, 1e-6f);
  } else {
    level = e.sustain;
  }
  if (t > duration - r) level *= std::max(0.0f, (duration - t) / std::max(r, 1e-6f));
  return t >= duration ? 0.0f : level;
}

// RBJ biquad, coefficients recomputed every few samples while the cutoff sweeps.
class Biquad {
public:
  // Replaces the coefficients and leaves the sample history alone, which lets a sweep call it in
  // the middle of a sound without restarting the filter.
  void Set(FilterType type, float freq, float q, int rate) {
    // The upper limit stays below half the sample rate, where this design stops working.
    freq = std::clamp(freq, 10.0f, 0.45f * static_cast<float>(rate));
    float w = kTwoPi * freq / static_cast<float>(rate);
    float cw = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    float b0 = 0, b1 = 0, b2 = 0;
    switch (type) {
      case FilterType::Lowpass: b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2; break;
      case FilterType::Highpass: b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2; break;
      case FilterType::Bandpass: b0 = alpha, b1 = 0, b2 = -alpha; break;
      case FilterType::None: b0 = 1 + alpha, b1 = -2 * cw, b2 = 1 - alpha; break;
    }
    float a0 = 1 + alpha;
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
    a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
  }
  float Process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Sweeps the cutoff by equal ratios, as pitch is heard: from 200 to 3200 Hz it passes 800 Hz
// halfway. A "to" of 0 holds the cutoff at freq. The division relies on freq being above zero,
// which the manifest's minimum of 10 ensures.
void ApplyFilter(std::vector<float>& s, const Filter& f, int rate) {
  if (f.type == FilterType::None) return;
  Biquad bq;
  const float to = f.to > 0 ? f.to : f.freq;
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    if (i % 32 == 0) {
      float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
      bq.Set(f.type, f.freq * std::pow(to / f.freq, t), f.q, rate);
    }
    s[i] = bq.Process(s[i]);
  }
}

// The factor starts at 1 and dips to 1 - depth, so tremolo only ever lowers the level; a depth of
// 0.5 swings between 1 and 0.5.
void ApplyTremolo(std::vector<float>& s, const Layer& l, int rate) {
  if (l.tremoloRate <= 0 || l.tremoloDepth <= 0) return;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    s[i] *= 1.0f - l.tremoloDepth * 0.5f * (1.0f - std::cos(kTwoPi * l.tremoloRate * t));
  }
}

// Rounds to the nearest sample and turns negative times into 0: 0.2 s at 44100 Hz is 8820 samples.
size_t Samples(float seconds, int rate) {
  return static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(rate) + 0.5f);
}

// A tone or chirp voice: `freqAt(t)` gives the pitch, the envelope the level.
template <typename FreqFn>
std::vector<float> Voice(const Layer& l, float duration, int rate, FreqFn freqAt) {
  std::vector<float> s(Samples(duration, rate));
  // The phase is accumulated step by step, not computed as frequency times time, so a sweep or
  // vibrato bends the pitch without jumps in the waveform.
  float phase = 0;
  std::vector<float> phases(l.harmonics.size(), 0.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    float f = freqAt(t);
    if (l.vibratoDepth > 0) {
      // Depth is in semitones either way: 12 swings the pitch between half and double.
      f *= std::pow(2.0f, l.vibratoDepth / 12.0f * std::sin(kTwoPi * l.vibratoRate * t));
    }
    float dt = f / static_cast<float>(rate);
    float v;
    // A harmonics list replaces the wave altogether; l.wave is not consulted then.
    if (!l.harmonics.empty()) {
      v = 0;
      float norm = 0;
      for (size_t h = 0; h < l.harmonics.size(); ++h) {
        float fh = f * static_cast<float>(h + 1);
        // A partial too close to half the sample rate is muted to avoid aliasing. It still counts
        // in norm and its phase keeps running, so one that comes back during a sweep neither
        // shifts the level of the rest nor loses its place.
        if (fh < 0.45f * static_cast<float>(rate)) v += l.harmonics[h] * std::sin(kTwoPi * phases[h]);
        norm += l.harmonics[h];
        phases[h] += dt * static_cast<float>(h + 1);
        phases[h] -= std::floor(phases[h]);
      }
      v /= std::max(norm, 1e-6f);
    } else {
      v = Oscillator(l.wave, phase, dt, l.pulseWidth);
    }
    phase += dt;
    phase -= std::floor(phase);
    s[i] = v * EnvelopeAt(l.envelope, t, duration);
  }
  return s;
}

// Draws from the shared generator once per sample for continuous noise; with grain, a second draw
// is made only when a click falls. The chance per sample is grain / rate, which averages grain
// clicks a second.
std::vector<float> Noise(const Layer& l, int rate, Random& rng) {
  std::vector<float> s(Samples(l.duration, rate));
  float b0 = 0, b1 = 0, b2 = 0, brown = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float w;
    if (l.grain > 0) {
      // Sparse clicks of random size: crackle, crunch, rustle, gravel.
      w = rng.Unit() < l.grain / static_cast<float>(rate) ? rng.Next() * 3.0f : 0.0f;
    } else {
      w = rng.Next();
    }
    switch (l.colour) {
      case NoiseColour::White: break;
      case NoiseColour::Pink:
        // Three leaky sums with different memories add up to a spectrum that falls gently towards
        // high frequencies.
        b0 = 0.99765f * b0 + w * 0.0990460f;
        b1 = 0.96300f * b1 + w * 0.2965164f;
        b2 = 0.57000f * b2 + w * 1.0526913f;
        w = (b0 + b1 + b2 + w * 0.1848f) * 0.25f;
        break;
      case NoiseColour::Brown:
        // A running sum whose divisor pulls it back towards zero, so it wanders without drifting
        // away.
        brown = (brown + 0.02f * w) / 1.02f;
        w = brown * 3.5f;
        break;
    }
    s[i] = w;
  }
  // The envelope comes after the filter here, so the filter's own ringing is faded out at the end
  // as well.
  ApplyFilter(s, l.filter, rate);
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] *= EnvelopeAt(l.envelope, static_cast<float>(i) / static_cast<float>(rate), l.duration);
  }
  return s;
}

// Karplus-Strong: a burst of noise circulating through a damped delay line of one period.
std::vector<float> Pluck(float freq, float duration, float decay, float brightness, int rate, Random& rng) {
  std::vector<float> s(Samples(duration, rate));
  size_t period = std::max<size_t>(2, static_cast<size_t>(static_cast<float>(rate) / freq + 0.5f));
  std::vector<float> line(period);
  float smooth = 0;
  for (auto& v : line) {
    float w = rng.Next();
    smooth += (w - smooth) * (0.15f + 0.85f * brightness);
    v = smooth;
  }
  // Per-pass loss so the string falls by about 60 dB after `decay` seconds.
  float passes = decay * freq;
  float loss = std::pow(0.001f, 1.0f / std::max(passes, 1.0f));
  size_t idx = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    size_t nextIdx = (idx + 1) % period;
    float out = line[idx];
    line[idx] = loss * 0.5f * (line[idx] + line[nextIdx]);
    idx = nextIdx;
    s[i] = out;
  }
  size_t fade = std::min(s.size(), Samples(0.01f, rate));
  for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  return s;
}

std::vector<float> Bell(float freq, float duration, float decay, const std::vector<std::pair<float, float>>& partialsIn,
                        int rate) {
  static const std::vector<std::pair<float, float>> kDefault = {
      {1.0f, 1.0f}, {2.0f, 0.6f}, {2.76f, 0.4f}, {5.4f, 0.25f}, {8.93f, 0.12f}};
  const auto& partials = partialsIn.empty() ? kDefault : partialsIn;
  std::vector<float> s(Samples(duration, rate));
  float norm = 0;
  for (auto [r, a] : partials) norm += a;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    float v = 0;
    for (auto [ratio, amp] : partials) {
      float f = freq * ratio;
      // Skipped to avoid aliasing, yet its amplitude stays in norm, so the remaining partials keep
      // the level they would have had beside it.
      if (f >= 0.45f * static_cast<float>(rate)) continue;
      // Higher partials die away sooner, as they do on struck metal.
      float k = 6.9f / decay * std::sqrt(ratio);
      // exp(-6.9) is about 0.001, so a partial of ratio 1 falls by 60 dB in decay seconds; one of
      // ratio 4 takes half that time.
      v += amp * std::exp(-k * t) * std::sin(kTwoPi * f * t);
    }
    float attack = std::min(1.0f, t / 0.002f);
    s[i] = v / norm * attack;
  }
  size_t fade = std::min(s.size(), Samples(0.02f, rate));
  for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  return s;
}

// Adds src from offset onwards and lengthens dst as needed, filling any gap with silence: 50
// samples at offset 80 turn a buffer of 100 into one of 130. dst never gets shorter.
void MixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain) {
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

std::vector<float> MelodyNote(const Layer& l, float freq, float seconds, int rate, Random& rng) {
  if (l.instrument == "pluck")
    return Pluck(freq, seconds + 0.4f, std::max(seconds * 1.5f, 0.3f), l.brightness, rate, rng);
  if (l.instrument == "bell") return Bell(freq, seconds + l.decay, l.decay, l.partials, rate);
  Layer v = l;
  if (l.instrument == "organ") {
    v.harmonics = {1.0f, 0.5f, 0.3f, 0.0f, 0.15f};
  } else {
    v.wave = l.instrument == "sine"     ? Wave::Sine
             : l.instrument == "square" ? Wave::Square
             : l.instrument == "saw"    ? Wave::Saw
             : l.instrument == "pulse"  ? Wave::Pulse
                                        : Wave::Triangle;
  }
  return Voice(v, seconds + l.envelope.release, rate, [freq](float) { return freq; });
}

// Stands in for speech when no synthesiser is installed: one tone per syllable with a falling
// pitch contour, so each voice clip still differs from the others in rhythm and pitch.
std::vector<float> Babble(const Layer& l, int rate) {
  // Counts syllables from UTF-8 bytes: a lead byte of 0xE0 or above, as Chinese characters have,
  // is one syllable, and so is each run of ASCII letters. "ni hao" gives 2. Two-byte characters
  // and digits add none.
  size_t syllables = 0;
  for (size_t i = 0; i < l.text.size();) {
    auto c = static_cast<unsigned char>(l.text[i]);
    if (c >= 0xE0) {
      ++syllables;
      i += 3;
    } else {
      if (std::isalpha(c) && (i == 0 || !std::isalpha(static_cast<unsigned char>(l.text[i - 1])))) ++syllables;
      i += c >= 0xC0 ? 2 : 1;
    }
  }
  // At least one tone sounds even for text of pure punctuation, and long texts stop at twelve.
  syllables = std::clamp<size_t>(syllables, 1, 12);
  // Pitch 50 gives 260 Hz, and the line below gives 0.16 s per syllable at speed 150 and half that
  // at 300.
  float base = 110.0f + 3.0f * static_cast<float>(l.pitch);
  float syl = 0.16f * 150.0f / static_cast<float>(l.speed);
  std::vector<float> out;
  Layer v;
  v.wave = Wave::Triangle;
  v.envelope = Envelope{0.02f, 0.05f, 0.8f, 0.05f};
  v.vibratoRate = 6, v.vibratoDepth = 0.3f;
  for (size_t k = 0; k < syllables; ++k) {
    // The remainder runs 0, 2, 4, 1, 3 and repeats, which raises successive syllables by 0 to 8
    // percent in a fixed pattern without using the random generator.
    float f0 = base * (1.0f + 0.08f * static_cast<float>((k * 7) % 5) / 4.0f);
    auto s = Voice(v, syl, rate, [f0, syl](float t) { return f0 * (1.0f - 0.15f * t / syl); });
    // Starts lie 1.15 syllables apart, which leaves a short gap between tones.
    MixInto(out, s, Samples(static_cast<float>(k) * syl * 1.15f, rate), 1.0f);
  }
  return out;
}

// Renders a single pass without the layer's start time, gain, repeats or tremolo, which Render
// applies afterwards. Only noise, pluck and melodies played on "pluck" draw from rng.
std::vector<float> RenderLayerOnce(const Layer& l, int rate, Random& rng, const SpeechFn& speech) {
  switch (l.kind) {
    case Kind::Tone: {
      float f = l.freq;
      auto s = Voice(l, l.duration, rate, [f](float) { return f; });
      ApplyFilter(s, l.filter, rate);
      return s;
    }
    case Kind::Chirp: {
      float f0 = l.freq, f1 = l.to > 0 ? l.to : l.freq, d = l.duration;
      bool ex = l.expCurve;
      auto s = Voice(l, d, rate, [=](float t) {
        float u = std::clamp(t / d, 0.0f, 1.0f);
        // From 200 to 800 Hz the halfway pitch is 400 on the exponential curve and 500 on the
        // linear one.
        return ex ? f0 * std::pow(f1 / f0, u) : f0 + (f1 - f0) * u;
      });
      ApplyFilter(s, l.filter, rate);
      return s;
    }
    case Kind::Noise: return Noise(l, rate, rng);
    case Kind::Pluck: return Pluck(l.freq, l.duration, l.decay, l.brightness, rate, rng);
    case Kind::Bell: return Bell(l.freq, l.duration, l.decay, l.partials, rate);
    case Kind::Melody: {
      std::vector<float> out;
      const float spb = 60.0f / l.tempo;
      for (const auto& n : l.notes) {
        for (float f : n.freqs) {
          auto s = MelodyNote(l, f, n.beats * spb * l.gate, rate, rng);
          // Notes of a chord are mixed at 0.6 each so that their sum does not tower over single
          // notes.
          MixInto(out, s, Samples(n.beat * spb, rate), n.freqs.size() > 1 ? 0.6f : 1.0f);
        }
      }
      // Pads up to the musical end, so a closing rest is kept. The max keeps a tail that rings
      // beyond it.
      out.resize(std::max(out.size(), Samples(l.NominalLength(), rate)), 0.0f);
      ApplyFilter(out, l.filter, rate);
      return out;
    }
    case Kind::Speech: {
      std::optional<Clip> spoken = speech ? speech(l, rate) : std::nullopt;
      if (spoken && !spoken->samples.empty()) {
        // Speech is brought to a peak of 1 so that the layer's gain means the same whatever level
        // the recording had.
        float peak = 0;
        for (float v : spoken->samples) peak = std::max(peak, std::abs(v));
        if (peak > 0) {
          for (float& v : spoken->samples) v /= peak;
        }
        ApplyFilter(spoken->samples, l.filter, rate);
        return std::move(spoken->samples);
      }
      return Babble(l, rate);
    }
  }
  return {};
}

}  // namespace

Clip Render(const SoundEntry& sound, int rate, const SpeechFn& speech) {
  Clip clip;
  clip.rate = rate;
  Random rng(Fnv1a(sound.name));
  float nominal = 0;
  for (const auto& l : sound.layers) {
    auto once = RenderLayerOnce(l, rate, rng, speech);
    ApplyTremolo(once, l, rate);
    for (int r = 0; r < l.repeat; ++r) {
      float start = l.at + static_cast<float>(r) * l.interval;
      MixInto(clip.samples, once, Samples(start, rate), l.gain);
    }
    float len = l.repeat > 1 ? l.interval * static_cast<float>(l.repeat - 1) + l.NominalLength() : l.NominalLength();
    nominal = std::max(nominal, l.at + len);
  }
  if (sound.length > 0) nominal = sound.length;

  if (sound.loop) {
    // Whatever rings past the loop point is folded onto the start, where a looping player puts it.
    size_t n = std::max<size_t>(1, Samples(nominal, rate));
    for (size_t i = n; i < clip.samples.size(); ++i) clip.samples[i % n] += clip.samples[i];
    clip.samples.resize(n, 0.0f);
  } else {
    if (sound.length > 0) clip.samples.resize(Samples(sound.length, rate), 0.0f);
    // Steady offsets from brown noise and lopsided waves would click on start and stop.
    float x1 = 0, y1 = 0;
    for (float& v : clip.samples) {
      float y = v - x1 + 0.995f * y1;
      x1 = v, y1 = y;
      v = y;
    }
  }

  float peak = 0;
  for (float v : clip.samples) peak = std::max(peak, std::abs(v));
  if (peak > 0) {
    float k = sound.volume / peak;
    for (float& v : clip.samples) v *= k;
  }
  if (!sound.loop && !clip.samples.empty()) {
    size_t in = std::min(clip.samples.size() / 2, Samples(0.002f, rate));
    size_t out = std::min(clip.samples.size() / 2, Samples(0.008f, rate));
    for (size_t i = 0; i < in; ++i) clip.samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) {
      clip.samples[clip.samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
  }
  return clip;
}

// Writes a 44-byte header and then mono 16-bit samples. Bytes are produced by shifting, so the
// file is little-endian on any machine. The RIFF size leaves out its own first 8 bytes: three
// samples make 6 data bytes and a RIFF size of 42.
std::string EncodeWav16(const Clip& clip) {
  auto put32 = [](std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto put16 = [](std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
  };
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);  // PCM
  put16(s, 1);  // mono
  put32(s, static_cast<std::uint32_t>(clip.rate));
  put32(s, static_cast<std::uint32_t>(clip.rate) * 2);
  put16(s, 2);
  put16(s, 16);
  s += "data";
  put32(s, dataBytes);
  for (float v : clip.samples) {
    // Clamping first keeps the value within 16 bits; full scale maps to -32767 and 32767, so
    // -32768 is never written.
    long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    put16(s, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
  }
  return s;
}

// Walks the chunks until it meets "data", averages the channels to mono and scales samples to
// about -1..1. The "fmt " chunk has to come first, because without its channels and rate the data
// cannot be read and the result is nullopt. u16 and u32 do no bounds checks; each caller makes
// sure the bytes exist.
std::optional<Clip> DecodeWav(std::string_view b) {
  auto u16 = [&](size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
  };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
  int format = 0, channels = 0, rate = 0, bits = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    size_t size = u32(at + 4);
    size_t body = at + 8;
    if (id == "fmt " && body + 16 <= b.size()) {
      format = static_cast<int>(u16(body));
      channels = static_cast<int>(u16(body + 2));
      rate = static_cast<int>(u32(body + 4));
      bits = static_cast<int>(u16(body + 14));
      // 0xFFFE marks the extensible header, where the real format code sits 24 bytes into the
      // chunk.
      if (format == 0xFFFE && size >= 26 && body + 26 <= b.size()) format = static_cast<int>(u16(body + 24));
    } else if (id == "data") {
      if (channels <= 0 || rate <= 0) return std::nullopt;
      bool intPcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      bool floatPcm = format == 3 && bits == 32;
      if (!intPcm && !floatPcm) return std::nullopt;
      // A writer streaming to a pipe cannot go back to fill in sizes; take what is there.
      size_t end = (size == 0 || size == 0xFFFFFFFFu || body + size > b.size()) ? b.size() : body + size;
      const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
      Clip clip;
      clip.rate = rate;
      // An incomplete frame at the end is dropped.
      for (size_t f = body; f + frameBytes <= end; f += frameBytes) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
          size_t p = f + static_cast<size_t>(c) * static_cast<size_t>(bits / 8);
          float v = 0;
          if (floatPcm) {
            std::uint32_t raw = u32(p);
            std::memcpy(&v, &raw, 4);
          } else if (bits == 8) {
            // WAV stores 8-bit samples unsigned with silence at 128; the wider integer formats are
            // signed.
            v = (static_cast<float>(static_cast<unsigned char>(b[p])) - 128.0f) / 128.0f;
          } else if (bits == 16) {
            v = static_cast<float>(static_cast<std::int16_t>(u16(p))) / 32768.0f;
          } else if (bits == 24) {
            std::int32_t x = static_cast<std::int32_t>(
                u16(p) | static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 2])) << 16);
            // Extends the sign of a 24-bit value: 0xFFFFFF becomes -1.
            if (x & 0x800000) x -= 0x1000000;
            v = static_cast<float>(x) / 8388608.0f;
          } else {
            v = static_cast<float>(static_cast<std::int32_t>(u32(p))) / 2147483648.0f;
          }
          sum += v;
        }
        clip.samples.push_back(sum / static_cast<float>(channels));
      }
      return clip;
    }
    // Chunks are padded to an even length, so one of 5 bytes takes up 6.
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

Clip Resample(const Clip& clip, int rate) {
  if (clip.rate == rate || clip.samples.empty()) {
    Clip c = clip;
    c.rate = rate;
    return c;
  }
  Clip out;
  out.rate = rate;
  const double step = static_cast<double>(clip.rate) / static_cast<double>(rate);
  const size_t n = static_cast<size_t>(static_cast<double>(clip.samples.size()) / step);
  out.samples.resize(n);
  const auto& s = clip.samples;
  auto at = [&](long i) { return s[static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(s.size()) - 1))]; };
  for (size_t i = 0; i < n; ++i) {
    double pos = static_cast<double>(i) * step;
    long k = static_cast<long>(pos);
    float t = static_cast<float>(pos - static_cast<double>(k));
    float p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    // Catmull-Rom
    out.samples[i] =
        p1 + 0.5f * t * (p2 - p0 + t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + t * (3.0f * (p1 - p2) + p3 - p0)));
  }
  if (rate > clip.rate) {
    // Interpolation leaves faint mirror images of the source band above its old Nyquist
    // frequency; speech would hiss with them.
    for (int pass = 0; pass < 2; ++pass) {
      Biquad lp;
      lp.Set(FilterType::Lowpass, 0.45f * static_cast<float>(clip.rate), 0.707f, rate);
      for (float& v : out.samples) v = lp.Process(v);
    }
  }
  return out;
}

void TrimSilence(Clip& clip, float threshold) {
  float peak = 0;
  for (float v : clip.samples) peak = std::max(peak, std::abs(v));
  if (peak <= 0) {
    clip.samples.clear();
    return;
  }
  float limit = peak * threshold;
  size_t first = 0, last = clip.samples.size();
  while (first < last && std::abs(clip.samples[first]) < limit) ++first;
  while (last > first && std::abs(clip.samples[last - 1]) < limit) --last;
  // Keep a breath of room so consonants are not clipped.
  size_t pad = static_cast<size_t>(clip.rate / 100);
  // Indices are unsigned, so the comparison guards against wrapping below zero. The pad is 10 ms,
  // or 220 samples at 22050 Hz.
  first = first > pad ? first - pad : 0;
  last = std::min(clip.samples.size(), last + pad);
  clip.samples = std::vector<float>(clip.samples.begin() + static_cast<long>(first),
                                    clip.samples.begin() + static_cast<long>(last));
}

}  // namespace rrtools::sound
