/*
 * Runs the SDL audio backend on real mixer channels, both through an AudioSource and by direct
 * voice calls. The fixture selects a driver and writes a two-second WAV; Open then installs the
 * backend, and each test that uses it returns early if SDL audio could not be opened. Other tests
 * feed it WAV files with false sizes, a clip loaded by another backend, and a driver name that
 * doesn't exist.
 */
#include "engine/backends/sdl/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/audio/AudioTestFiles.h"

namespace engine {
namespace {

// Runs against SDL's dummy driver: real mixing, no sound card. Only looping sounds are checked
// for "playing", so nothing here depends on how fast the mixer thread consumes audio.
class SdlAudioBackendTest : public ::testing::Test {
protected:
  SdlAudioBackendTest() {
    Log::SetEcho(false);
    // The final 0 means don't overwrite: a driver already chosen in the environment stays in
    // force.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // 88200 frames at 44100 per second, so 2 s.
    rrtest::WriteFile(dir / "bg.wav", rrtest::MakeWav(44100, 2, 44100 * 2));
  }
  ~SdlAudioBackendTest() override { Log::SetEcho(true); }

  // Create can hand back a different backend when no device opens. ADD_FAILURE marks the test as
  // failed but doesn't end it, so callers must compare Name() with "sdl" and return before using
  // anything specific to SdlAudioBackend.
  SdlAudioBackend& Open() {
    auto& b = AudioBackend::Install(SdlAudioBackend::Create());
    if (std::string(b.Name()) != "sdl") ADD_FAILURE() << "no SDL audio: " << ::testing::PrintToString(Log::Lines());
    return static_cast<SdlAudioBackend&>(b);
  }

  Runtime rt;
  rrtest::TempDir dir;
};

TEST_F(SdlAudioBackendTest, LoopsPauseAndStopOnRealChannels) {
  auto& b = Open();
  if (std::string(b.Name()) != "sdl") return;
  auto clip = b.LoadClip(dir / "bg.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "bg");
  EXPECT_NEAR(clip->length(), 2.0f, 1e-3);

  auto* src = rt.CreateRoot("AudioManager")->AddComponent<AudioSource>();
  src->setClip(clip);
  src->setLoop(true);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  // Muting only silences the sound; its channel keeps running, so the source still counts as
  // playing.
  src->setMute(true);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(b.LoadClip(dir / "missing.wav"), nullptr);

  // Caches may hold clips past the device: closing it first, then dropping the clip, is safe.
  src->Play();
  RecordingAudioBackend::InstallNew();
  EXPECT_FALSE(src->isPlaying());
  src->setClip(nullptr);
  clip.reset();
}

// The mixer's reader reserves what a chunk declares before reading it: a file that claims more
// than it holds is refused, with one line naming it.
TEST_F(SdlAudioBackendTest, SoundThatDeclaresMoreThanItHoldsIsRefused) {
  auto& b = Open();
  if (std::string(b.Name()) != "sdl") return;
  // Builds a small WAV and overwrites the size field of one chunk, leaving its contents alone. The
  // LIST chunk exists only if MakeWav is asked for it.
  auto declaring = [](const char* id, uint32_t length) {
    std::string wav = rrtest::MakeWav(44100, 2, 16, /*extraChunk=*/std::string(id) == "LIST");
    // Skips the four-letter chunk id to reach its size, which is stored lowest byte first.
    const size_t at = wav.find(id) + 4;
    for (int i = 0; i < 4; ++i) wav[at + i] = static_cast<char>((length >> (8 * i)) & 0xff);
    return wav;
  };
  // The "data" chunk really holds 64 bytes (16 frames of 2 channels at 2 bytes) and LIST 5. The
  // claims are just under 2 GiB, just under 4 GiB, which turns negative if read as a signed 32-bit
  // number, and 1 GiB.
  const struct {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"data2g.wav", declaring("data", 0x7ffffff0u)},
      {"data4g.wav", declaring("data", 0xfffffff0u)},
      {"list.wav", declaring("LIST", 0x40000000u)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    rrtest::WriteFile(dir / c.file, c.bytes);
    Log::Clear();
    EXPECT_EQ(b.LoadClip(dir / c.file), nullptr);
    // ASSERT, because the message below calls front(), which needs at least one line.
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Count(c.file), 1u);
    EXPECT_EQ(Log::Count("refused"), 1u) << Log::Lines().front();
  }
}

TEST_F(SdlAudioBackendTest, ChannelPoolGrowsWithConcurrentSounds) {
  auto& b = Open();
  if (std::string(b.Name()) != "sdl") return;
  auto clip = b.LoadClip(dir / "bg.wav");
  ASSERT_NE(clip, nullptr);
  std::vector<AudioBackend::VoiceId> voices;
  // The loops never end by themselves, so all 40 sounds need a channel at the same time and none
  // can be reused.
  for (int i = 0; i < 40; ++i) {
    voices.push_back(b.CreateVoice());
    b.Play(voices.back(), *clip, /*loop=*/true, 0.1f);
  }
  EXPECT_GE(b.channelCount(), 40);
  for (auto v : voices) EXPECT_TRUE(b.IsPlaying(v));
  // Stopping one voice must leave its neighbour alone, which shows that each voice keeps to its
  // own channel.
  b.Stop(voices[3]);
  EXPECT_FALSE(b.IsPlaying(voices[3]));
  EXPECT_TRUE(b.IsPlaying(voices[4]));
  // Voices made directly on the backend have no AudioSource to release them.
  for (auto v : voices) b.DestroyVoice(v);
}

TEST_F(SdlAudioBackendTest, ClipLoadedElsewhereIsDecodedOnFirstPlay) {
  auto& rec = RecordingAudioBackend::InstallNew();
  // Loaded while the recording backend is installed, so the SDL backend first sees this clip in
  // Play and has to prepare it there.
  auto clip = rec.LoadClip(dir / "bg.wav");
  ASSERT_NE(clip, nullptr);
  auto& b = Open();
  if (std::string(b.Name()) != "sdl") return;
  auto v = b.CreateVoice();
  b.Play(v, *clip, true, 1.f);
  EXPECT_TRUE(b.IsPlaying(v));
}

TEST_F(SdlAudioBackendTest, UnopenableDeviceMeansSilenceAndOneLogLine) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because the pointer from getenv may become invalid once setenv changes the variable.
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto backend = SdlAudioBackend::Create();
  // Restored before the first assertion, so that a failure can't leave the bad driver name to
  // later tests.
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(backend, nullptr);
  // The fallback is a working silent backend, not null, so callers need no special case for a
  // machine without sound.
  EXPECT_STREQ(backend->Name(), "recording");
  EXPECT_EQ(Log::Lines().size(), 1u);
  EXPECT_TRUE(Log::Contains("No sound"));
}

}  // namespace
}  // namespace engine
