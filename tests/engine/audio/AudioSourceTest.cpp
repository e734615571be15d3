/*
 * Drives AudioSource against a recording backend whose clock the tests set by hand, so that
 * playback can be checked without a device or waiting. Calls on the source reach the backend,
 * which keeps them as events that are compared as short text lines. Moving the clock decides what
 * still counts as playing and at which position. Separate tests tear a runtime down during
 * playback and read clip lengths from audio files.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/audio/AudioTestFiles.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

class AudioSourceTest : public ::testing::Test {
protected:
  AudioSourceTest() {
    Log::SetEcho(false);
    // The backend reads the clock through this lambda, so assigning to now is all it takes to
    // advance every sound in a test.
    rec = &RecordingAudioBackend::InstallNew([this] { return now; });
    obj = rt.CreateRoot("AudioManager");
    src = obj->AddComponent<AudioSource>();
  }
  // The echo setting is global, so it is switched back on for the tests that run afterwards.
  ~AudioSourceTest() override { Log::SetEcho(true); }

  Runtime rt;
  double now = 0;
  // Borrowed from the installed backend. Once another one is installed this pointer must not be
  // used, so the test that does so works with the new reference instead.
  RecordingAudioBackend* rec = nullptr;
  SceneObject* obj = nullptr;
  AudioSource* src = nullptr;
  // Lasts 4 s, and click 0.5 s; the clock values in the tests are picked to fall just before or
  // after these ends.
  std::shared_ptr<AudioClip> bg = std::make_shared<AudioClip>("bg", "", 4.f);
  std::shared_ptr<AudioClip> click = std::make_shared<AudioClip>("goods_get", "", 0.5f);
};

TEST_F(AudioSourceTest, DefaultsMatchTheEngine) {
  EXPECT_EQ(src->volume(), 1.f);
  EXPECT_FALSE(src->mute());
  EXPECT_FALSE(src->loop());
  EXPECT_FALSE(src->playOnAwake());
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.f);
  EXPECT_TRUE(rec->events().empty());
}

TEST_F(AudioSourceTest, PlayEndsAfterItsLengthUnlessLooping) {
  src->setClip(bg);
  src->Play();
  now = 3.9;
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 3.9f, 1e-5);
  now = 4.1;
  EXPECT_FALSE(src->isPlaying());

  src->setLoop(true);
  src->setVolume(0.6f);
  src->Play();  // restarts from the beginning
  now = 4.1 + 9.0;
  EXPECT_TRUE(src->isPlaying());
  // 9 s modulo 4 s leaves 1 s.
  EXPECT_NEAR(src->time(), 1.0f, 1e-4);  // 9 s into a 4 s loop
  // The first sound ran out without a "stop" event, and setLoop sent nothing; the volume change
  // was passed on although nothing was playing.
  EXPECT_EQ(rec->EventLines(), (Lines{"play bg 1", "volume 0.6", "play bg loop 0.6"}));
}

TEST_F(AudioSourceTest, MuteAndVolumeApplyToWhatIsPlaying) {
  src->setClip(bg);
  src->setLoop(true);
  src->Play();
  src->setMute(true);
  src->setVolume(0.5f);  // remembered, still silent
  // Unmuting sends the volume set in the meantime, hence "volume 0.5" below and no event for the
  // setVolume call made while muted.
  src->setMute(false);
  // Limited to the range 0 to 1: 7 is sent as 1, and -1 on the next line as 0.
  src->setVolume(7.f);  // clamped
  src->setVolume(-1.f);
  EXPECT_EQ(src->volume(), 0.f);
  EXPECT_EQ(rec->EventLines(), (Lines{"play bg loop 1", "volume 0", "volume 0.5", "volume 1", "volume 0"}));
  src->setMute(true);
  src->setVolume(1.f);
  src->Play();  // a muted source plays at volume 0, it is still "playing"
  EXPECT_EQ(rec->events().back().ToString(), "play bg loop 0");
  EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsThemAll) {
  src->setVolume(0.8f);
  src->PlayOneShot(click);
  now = 0.2;
  // The scale multiplies the source's volume: 0.8 * 0.5 gives the 0.4 in the event. This sound
  // ends at 0.7, the first one at 0.5.
  src->PlayOneShot(click, 0.5f);
  now = 0.6;  // first one over, second still going
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.f);  // one-shots are not the main sound
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(rec->EventLines(), (Lines{"oneshot goods_get 0.8", "oneshot goods_get 0.4", "stop"}));
  src->PlayOneShot(nullptr);  // a missing clip plays nothing, quietly
  // Still the three events from before, so the null clip never reached the backend.
  EXPECT_EQ(rec->events().size(), 3u);
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(AudioSourceTest, PauseFreezesAndUnPauseContinues) {
  src->setClip(bg);
  src->Play();
  now = 1.0;
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  // A long jump while paused must not count: the position stays at 1 s.
  now = 50.0;
  EXPECT_NEAR(src->time(), 1.0f, 1e-5);
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  now = 52.5;
  // 1 s before the pause plus 2.5 s after it makes 3.5 s. The remaining 3 s run out at 53.0, so at
  // 53.1 the sound is over.
  EXPECT_NEAR(src->time(), 3.5f, 1e-4);
  now = 53.1;
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(rec->EventLines(), (Lines{"play bg 1", "pause", "resume"}));
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsTheSound) {
  src->setClip(bg);
  src->setLoop(true);
  src->Play();
  obj->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(rec->events().back().ToString(), "stop");

  obj->SetActive(true);  // not playOnAwake: stays silent
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  src->setEnabled(false);
  EXPECT_FALSE(src->isPlaying());
  src->setEnabled(true);

  src->Play();
  // Clears the earlier stops, so that the single "stop" expected below can only come from
  // destroying the object.
  rec->ClearEvents();
  Destroy(obj);
  rt.FlushDestroyed();
  EXPECT_EQ(rec->EventLines(), (Lines{"stop"}));
}

TEST_F(AudioSourceTest, InactiveSourceRefusesToPlay) {
  obj->SetActive(false);
  src->setClip(bg);
  src->Play();
  src->PlayOneShot(click);
  // Neither call may reach the backend while the object is inactive; the refusal shows up in the
  // log instead.
  EXPECT_TRUE(rec->events().empty());
  EXPECT_TRUE(Log::Contains("play ignored"));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabled) {
  SceneObject* child = obj->CreateChild("BackgroundMusic");
  // Deactivated before the component is added, so clip, loop and playOnAwake are all set by the
  // time the source is first enabled.
  child->SetActive(false);
  auto* music = child->AddComponent<AudioSource>();
  music->setClip(bg);
  music->setLoop(true);
  music->setPlayOnAwake(true);
  EXPECT_TRUE(rec->events().empty());
  child->SetActive(true);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(rec->EventLines(), (Lines{"play bg loop 1"}));
}

TEST_F(AudioSourceTest, SourcesMoveToANewlyInstalledBackend) {
  src->setClip(bg);
  src->setLoop(true);
  src->Play();
  // Replaces the backend under a playing source. The source must notice that its old voice is gone
  // and get a new one on the next Play.
  auto& second = RecordingAudioBackend::InstallNew([this] { return now; });
  EXPECT_FALSE(src->isPlaying());  // the old device and its sounds are gone
  src->Stop();                     // nothing to stop on the new one
  EXPECT_TRUE(second.events().empty());
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(second.EventLines(), (Lines{"play bg loop 1"}));
}

TEST_F(AudioSourceTest, RegisteredFieldsAreTheBoundOnes) {
  const TypeInfo* info = TypeRegistry::Instance().Find("AudioSource");
  ASSERT_NE(info, nullptr);
  for (const char* f : {"volume", "mute", "loop", "playOnAwake"}) EXPECT_NE(info->FindField(f), nullptr) << f;
  EXPECT_EQ(std::string(src->TypeName()), "AudioSource");
}

// The Runtime drops its services before the scene, so the last Stop of a playing source arrives
// with no backend left; it must be a no-op, not a use of a freed backend.
TEST(AudioSourceShutdownTest, TearingDownWhilePlayingIsSafe) {
  Runtime rt;
  auto* src = rt.CreateRoot("a")->AddComponent<AudioSource>();
  src->setClip(std::make_shared<AudioClip>("bg", "", 1.f));
  src->setLoop(true);
  src->Play();  // installs the default silent backend
  ASSERT_NE(RecordingAudioBackend::Active(), nullptr);
  // The real test comes after this line: leaving the scope destroys the runtime while the loop is
  // still playing.
  EXPECT_TRUE(src->isPlaying());
}

// Lengths are frames divided by rate: 22050 / 44100 is 0.5 s, 12000 / 8000 is 1.5 s and 96000 /
// 48000 is 2 s. Files that are damaged, of another kind or absent give 0.
TEST(AudioClipTest, HeaderLengthOfWavAndOgg) {
  rrtest::TempDir dir;
  rrtest::WriteFile(dir / "a.wav", rrtest::MakeWav(44100, 2, 22050));
  // The extra chunk has 5 bytes and a pad byte, so a reader that skips only the declared size
  // misses the "data" chunk behind it.
  rrtest::WriteFile(dir / "b.wav", rrtest::MakeWav(8000, 1, 12000, /*extraChunk=*/true));
  rrtest::WriteFile(dir / "c.ogg", rrtest::MakeOggHeaderOnly(48000, 96000));
  rrtest::WriteFile(dir / "d.wav", "RIFF....WAVEjunk");
  rrtest::WriteFile(dir / "e.txt", "hello");
  EXPECT_FLOAT_EQ(ReadAudioFileLength(dir / "a.wav"), 0.5f);
  EXPECT_FLOAT_EQ(ReadAudioFileLength(dir / "b.wav"), 1.5f);
  EXPECT_FLOAT_EQ(ReadAudioFileLength(dir / "c.ogg"), 2.0f);
  EXPECT_EQ(ReadAudioFileLength(dir / "d.wav"), 0.f);
  EXPECT_EQ(ReadAudioFileLength(dir / "e.txt"), 0.f);
  EXPECT_EQ(ReadAudioFileLength(dir / "missing.wav"), 0.f);
}

TEST(AudioClipTest, RecordingBackendLoadsByFileName) {
  Runtime rt;
  Log::SetEcho(false);
  rrtest::TempDir dir;
  rrtest::WriteFile(dir / "goods_get.wav", rrtest::MakeWav(22050, 1, 11025));
  auto clip = AudioClip::Load(dir / "goods_get.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "goods_get");
  // 11025 frames at 22050 per second.
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(AudioClip::Load(dir / "nope.wav"), nullptr);
  EXPECT_TRUE(Log::Contains("nope.wav"));
  Log::SetEcho(true);
}

}  // namespace
}  // namespace engine
