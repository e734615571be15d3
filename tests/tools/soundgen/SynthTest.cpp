/*
 * Renders small manifests and measures the samples: peak, loudness of a stretch, length and pitch.
 * The synthesiser is a callback passed to Render, so speech is tested without any real voice
 * program. The WAV, resampling and trimming helpers are checked on clips built by hand, whose
 * right answer can be worked out.
 */
#include "tools/soundgen/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace rrtools::sound;

namespace {

// Takes the first clip only, and at() throws if the manifest holds none.
SoundEntry One(const std::string& manifest) { return ParseSoundManifest(manifest).at(0); }

float Peak(const Clip& c) {
  float p = 0;
  for (float v : c.samples) p = std::max(p, std::abs(v));
  return p;
}

// Root mean square over [from, to). The range must not be empty, because the sum is divided by its
// length, and it must lie within the samples.
float Rms(const Clip& c, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += c.samples[i] * c.samples[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

// "volume" is the peak of the finished clip. Noise has to come out the same on each run, so the
// two renders are compared sample by sample.
TEST(Render, NormalisesThePeakAndIsReproducible) {
  auto sound = One(R"({ "sounds": [ { "name": "hiss", "kind": "noise", "duration": 0.3, "volume": 0.6 } ] })");
  Clip a = Render(sound, 22050, nullptr);
  Clip b = Render(sound, 22050, nullptr);
  EXPECT_NEAR(Peak(a), 0.6f, 0.01f);
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_NEAR(a.Seconds(), 0.3f, 0.01f);
  EXPECT_EQ(a.samples.back(), 0.0f) << "the end must fade to silence, not click";
}

TEST(Render, LoopsAreExactlyTheirLengthWithTheTailFoldedToTheStart) {
  // A bell struck at the end of the loop rings on into the next pass: that ring must be heard at
  // the start of the file, not cut off, and the file must be exactly one bar long.
  auto sound = One(R"({ "sounds": [ { "name": "l", "loop": true, "length": 1.0, "layers": [
    { "kind": "bell", "freq": 800, "at": 0.9, "duration": 0.6, "decay": 1.0 } ] } ] })");
  Clip c = Render(sound, 8000, nullptr);
  // The bell runs from 0.9 s to 1.5 s, so 0.5 s of it wraps round to samples 0 to 4000, and the
  // next strike starts at sample 7200. The quiet window 4500 to 7000 lies between the two.
  ASSERT_EQ(c.samples.size(), 8000u);
  EXPECT_GT(Rms(c, 0, 800), 0.01f) << "tail was dropped instead of folded";
  EXPECT_LT(Rms(c, 4500, 7000), 1e-6f) << "nothing sounds between the end of the ring and the strike";
}

TEST(Render, SpeechFallsBackToTonesWhenNoSynthesiserAnswers) {
  auto sound = One(R"({ "sounds": [ { "name": "v", "kind": "speech", "text": "你好呀" } ] })");
  int calls = 0;
  Clip c = Render(sound, 22050, [&](const Layer&, int) -> std::optional<Clip> {
    ++calls;
    return std::nullopt;
  });
  // One speech layer means one request; a refusal is not tried again.
  EXPECT_EQ(calls, 1);
  EXPECT_GT(c.Seconds(), 0.3f) << "three syllables of babble";
  EXPECT_GT(Peak(c), 0.5f);

  Clip spoken = Render(sound, 22050, [](const Layer&, int rate) -> std::optional<Clip> {
    Clip v;
    v.rate = rate;
    v.samples.assign(2205, 0.25f);
    return v;
  });
  EXPECT_NEAR(spoken.Seconds(), 0.1f, 0.001f) << "a synthesiser's answer must be used as given";
}

TEST(Wav, RoundTripsAndReadsStreamedHeaders) {
  Clip c;
  c.rate = 22050;
  for (int i = 0; i < 1000; ++i) c.samples.push_back(std::sin(static_cast<float>(i) * 0.05f) * 0.8f);
  std::string bytes = EncodeWav16(c);
  // A header of 44 bytes, then two bytes for each of the 1000 samples.
  ASSERT_EQ(bytes.size(), 44u + 2000u);
  auto back = DecodeWav(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rate, 22050);
  ASSERT_EQ(back->samples.size(), 1000u);
  // One step of 16-bit sound is about 1/32768, so the tolerance allows roughly two steps of
  // rounding.
  for (size_t i = 0; i < 1000; ++i) EXPECT_NEAR(back->samples[i], c.samples[i], 1.0f / 16000);

  // Writers streaming to a pipe leave 0xFFFFFFFF in the size fields.
  for (size_t at : {4u, 40u}) bytes.replace(at, 4, "\xff\xff\xff\xff", 4);
  // Bytes 4 and 40 hold the RIFF size and the data size. With both unusable, the sample count must
  // come from the bytes that are really there.
  auto streamed = DecodeWav(bytes);
  ASSERT_TRUE(streamed);
  EXPECT_EQ(streamed->samples.size(), 1000u);

  EXPECT_FALSE(DecodeWav("RIFF....WAVE"));
  EXPECT_FALSE(DecodeWav(bytes.substr(0, 30)));
}

TEST(Resample, DoublingTheRateKeepsLengthAndPitch) {
  Clip c;
  c.rate = 22050;
  for (int i = 0; i < 22050; ++i)
    c.samples.push_back(std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / 22050.0f));
  Clip up = Resample(c, 44100);
  EXPECT_EQ(up.rate, 44100);
  EXPECT_NEAR(static_cast<double>(up.samples.size()), 44100.0, 2.0);
  int crossings = 0;
  // Counts upward zero crossings, one per cycle, and leaves out 1000 samples at each end. About
  // 42100 samples remain, which is 440 * 42100 / 44100, or some 420 cycles.
  for (size_t i = 1000; i < up.samples.size() - 1000; ++i) {
    if (up.samples[i - 1] < 0 && up.samples[i] >= 0) ++crossings;
  }
  EXPECT_NEAR(crossings, 440 * (up.samples.size() - 2000) / 44100.0, 3);
}

TEST(TrimSilence, KeepsASmallMarginAroundTheSound) {
  Clip c;
  c.rate = 1000;
  c.samples.assign(300, 0.0f);
  for (int i = 100; i < 200; ++i) c.samples[static_cast<size_t>(i)] = 0.5f;
  TrimSilence(c, 0.02f);
  // The sound is 100 samples long with 100 silent ones on each side. 120 left means 20 silent
  // samples survive in all, 20 ms at this rate.
  EXPECT_EQ(c.samples.size(), 120u);
}

}  // namespace
