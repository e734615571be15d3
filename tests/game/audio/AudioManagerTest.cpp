/*
 * Checks AudioManager's channels, volumes, clip choice and saved settings without any sound
 * device. The fixture writes small WAV files into a test asset folder and installs a backend that
 * records playback as text lines, which the tests read and compare. Playback time comes from a
 * variable that the tests set by hand, while Restart builds the game again over the same save
 * folder so that Audio.json is read back. The closing tests cover the conversion between sound
 * types and names, and the presence of the game's own clips in each language.
 */
#include "game/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/FileUtil.h"
#include "game/base/ResourcesManager.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/engine/platform/HostileFiles.h"
#include "tests/game/data/GameEnv.h"

namespace {

using engine::AudioEvent;
using engine::AudioSource;
using engine::Log;
using engine::SceneObject;
using Lines = std::vector<std::string>;

class AudioManagerTest : public ::testing::Test {
protected:
  // The last argument of MakeWav is the number of samples, so at a rate of 8000 a count of 8000
  // lasts one second. The file names match the AudioSoundType names, because the manager finds a
  // clip by that name.
  AudioManagerTest() {
    // Clips of known lengths: music loops, effects of a second or two.
    env.assets.Write("Audio/bg.wav", rrtest::MakeWav(8000, 1, 8000 * 4));
    env.assets.Write("Audio/BG2.wav", rrtest::MakeWav(8000, 1, 8000 * 4));
    env.assets.Write("Audio/goods_get.wav", rrtest::MakeWav(8000, 1, 8000));
    env.assets.Write("Audio/goods_use.wav", rrtest::MakeWav(8000, 1, 8000));
    env.assets.Write("Audio/jingbao.wav", rrtest::MakeWav(8000, 1, 8000 * 2));
    Install();
  }
  void Install() {
    // The backend reads the clock through this lambda, so assigning to now moves playback time for
    // sounds already started.
    rec = &engine::RecordingAudioBackend::InstallNew([this] { return now; });
  }
  void Restart() {
    // The environment goes first and the backend second, so that rec points at the backend the
    // restarted game uses. Its event list starts empty, and the manager is made again at the next
    // call of am().
    env.Restart();
    Install();
  }
  // Asks for the instance on every call and keeps no pointer, since Restart and OnDestory both
  // lead to a new manager.
  static AudioManager& am() { return AudioManager::Instance(); }
  static SceneObject* AudioParent() { return am().gameObject()->Find("AudioParent"); }
  // The shared effects channel sits on the manager's own object; music and temporary sounds have
  // objects below it.
  static AudioSource* Effects() { return am().GetComponent<AudioSource>(); }
  Lines Events() {
    Lines l = rec->EventLines();
    // Reading empties the list, so each check sees only what happened since the one before.
    rec->ClearEvents();
    return l;
  }
  // Children of "AudioParent" that are not on their way out.
  static Lines TempChannels() {
    // A destroyed object remains among the children until the end of the frame, so a plain list of
    // children would still show cleared channels.
    Lines names;
    for (const auto& c : AudioParent()->children())
      if (!c->IsDestroyPending()) names.push_back(c->name());
    return names;
  }

  rrtest::GameEnv env;
  engine::RecordingAudioBackend* rec = nullptr;
  // In seconds. Runtime frames do not move it, so a sound keeps playing until a test sets a later
  // time.
  double now = 0;
};

TEST_F(AudioManagerTest, MakesItsChannelsOnFirstUse) {
  // The manager is made lazily, so nothing may exist before the first call of am().
  EXPECT_EQ(env.runtime->FindRoot("AudioManager"), nullptr);
  AudioManager& m = am();
  EXPECT_EQ(&am(), &m);
  SceneObject* root = env.runtime->FindRoot("AudioManager");
  ASSERT_EQ(root, m.gameObject());
  ASSERT_EQ(root->childCount(), 2u);
  SceneObject* music = root->GetChild(0);
  EXPECT_EQ(music->name(), "BackgroundMusic");
  EXPECT_EQ(root->GetChild(1)->name(), "AudioParent");
  // This object is only a parent for temporary channels and plays nothing itself.
  EXPECT_EQ(root->GetChild(1)->GetComponent<AudioSource>(), nullptr);
  EXPECT_EQ(m.MusicSource(), music->GetComponent<AudioSource>());
  for (AudioSource* s : {Effects(), m.MusicSource()}) {
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->playOnAwake());
    EXPECT_EQ(s->volume(), 1.f);
    EXPECT_FALSE(s->mute());
    EXPECT_FALSE(s->loop());
  }
  EXPECT_FALSE(env.HasSave("Audio.json")) << "nothing is saved until a setting changes";

  m.OnDestory();
  EXPECT_NE(&am(), &m) << "a forgotten manager is replaced by a new one";
}

TEST_F(AudioManagerTest, MusicLoopsAtItsShareAndTheSameTrackIsNotRestarted) {
  am().PlayMusic(AudioSoundType::bg);
  // Starting a track sets the music channel to 0.6, though the channel was made with volume 1.
  EXPECT_EQ(Events(), (Lines{"play bg loop 0.6"}));
  EXPECT_FLOAT_EQ(am().MusicValue(), 0.6f);

  // The check is on the clip that is loaded, not on whether it is playing. A second request for bg
  // therefore does nothing, even after StopMusic.
  am().PlayMusic(AudioSoundType::bg);
  am().StopMusic();
  am().PlayMusic(AudioSoundType::bg);  // loaded and stopped: stays silent
  EXPECT_EQ(Events(), (Lines{"stop"}));
  EXPECT_FALSE(am().MusicSource()->isPlaying());

  am().SoundValue(0.5f);
  // The slider has just put music at 0.5 * 0.6 = 0.3, yet starting another track sets it to 0.6
  // again.
  am().PlayMusic(AudioSoundType::BG2);
  Lines e = Events();
  ASSERT_FALSE(e.empty());
  // Only the last event matters here, as the slider and the change of track can record events of
  // their own.
  EXPECT_EQ(e.back(), "play BG2 loop 0.6");
  EXPECT_FLOAT_EQ(am().MusicValue(), 0.6f);
}

// A spoken clip comes in the player's language where that variant exists and as the plain clip
// otherwise; either way it goes by the sound's own name, so channels and the music check still
// find it.
TEST_F(AudioManagerTest, ClipsComeInThePlayersLanguageOrPlain) {
  env.assets.Write("Audio/mama.wav", rrtest::MakeWav(8000, 1, 8000));
  // Three lengths, so the variants differ in content as well as in file name. There is no bg@jp or
  // goods_get@en, which gives the cases that fall back to the plain clip.
  env.assets.Write("Audio/mama@en.wav", rrtest::MakeWav(8000, 1, 8000 * 2));
  env.assets.Write("Audio/mama@jp.wav", rrtest::MakeWav(8000, 1, 8000 * 3));
  env.assets.Write("Audio/bg@en.wav", rrtest::MakeWav(8000, 1, 8000 * 5));
  struct Case {
    const char* variant;
    AudioSoundType sound;
    const char* file;
  } cases[] = {
      {"", AudioSoundType::mama, "mama.wav"},      {"en", AudioSoundType::mama, "mama@en.wav"},
      {"jp", AudioSoundType::mama, "mama@jp.wav"}, {"en", AudioSoundType::goods_get, "goods_get.wav"},
      {"jp", AudioSoundType::bg, "bg.wav"},        {"en", AudioSoundType::bg, "bg@en.wav"},
  };
  for (const auto& c : cases) {
    // Each case starts afresh, so a clip cached under the previous language cannot answer for this
    // one.
    Restart();
    engine::AssetDatabase::Current().SetLanguageVariant(c.variant);
    const std::string name(EnumToName(c.sound));
    AudioSource* channel = am().PlayTempSound(c.sound);
    ASSERT_NE(channel, nullptr);
    ASSERT_NE(channel->clip(), nullptr) << c.file;
    // The path shows which variant was loaded, while the clip's name stays the plain sound name
    // that channels are found by.
    EXPECT_EQ(std::filesystem::path(channel->clip()->path()).filename(), c.file) << c.variant;
    EXPECT_EQ(channel->clip()->name(), name) << c.file;
    EXPECT_EQ(TempChannels(), Lines{name}) << c.file;
    am().StopSound(c.sound);
    EXPECT_FALSE(channel->isPlaying()) << c.file << ": stopped by the sound's name";
  }
  // Music in a variant is one track: asking for it again does not restart it.
  am().PlayMusic(AudioSoundType::bg);
  am().PlayMusic(AudioSoundType::bg);
  EXPECT_EQ(rec->Count(AudioEvent::Kind::Play, "bg"), 1u);
  // The last case left the language at en, so the music is the English variant too.
  EXPECT_EQ(std::filesystem::path(am().MusicSource()->clip()->path()).filename(), "bg@en.wav");
}

TEST_F(AudioManagerTest, SliderSetsBothChannelsAndSavesOneLine) {
  // The slider value goes to the effects as it is and to the music times 0.6, so 0.5 gives 0.5 and
  // 0.3.
  am().SoundValue(0.5f);
  EXPECT_FLOAT_EQ(Effects()->volume(), 0.5f);
  EXPECT_FLOAT_EQ(am().SoundValue(), 0.5f);
  EXPECT_FLOAT_EQ(am().MusicValue(), 0.3f);
  // Values are written as strings, and the stored music volume is the scaled one. The key muisc is
  // part of the file format: the loader reads the same spelling.
  EXPECT_EQ(env.ReadSave("Audio.json"), R"({"mute":"False","muisc":"0.3","sound":"0.5"})");

  am().MusicValue(1.f);  // music alone is not saved
  // MusicValue scales what it is given in the same way, so 1 becomes 0.6.
  EXPECT_FLOAT_EQ(am().MusicValue(), 0.6f);
  am().MuteSource(true);  // nor is the effects mute
  EXPECT_EQ(env.ReadSave("Audio.json"), R"({"mute":"False","muisc":"0.3","sound":"0.5"})");

  am().SoundValue(1.f);
  // This save writes the current music volume, but mute is still False: MuteSource silences the
  // effects channel without changing the saved flag.
  EXPECT_EQ(env.ReadSave("Audio.json"), R"({"mute":"False","muisc":"0.6","sound":"1"})");
}

TEST_F(AudioManagerTest, MuteAndVolumeComeBackAfterARestart) {
  // Started before the mute, to show that MuteAllSound reaches the two fixed channels and not the
  // temporary ones that already exist.
  am().PlayTempSound(AudioSoundType::jingbao, 0, true, false);
  am().SoundValue(0.5f);
  am().MuteAllSound(true);
  EXPECT_TRUE(am().MusicMute());
  EXPECT_TRUE(Effects()->mute());
  EXPECT_FALSE(AudioParent()->Find("jingbao")->GetComponent<AudioSource>()->mute())
      << "a temporary channel already playing keeps its flag";
  EXPECT_EQ(env.ReadSave("Audio.json"), R"({"mute":"True","muisc":"0.3","sound":"0.5"})");

  Restart();
  EXPECT_TRUE(am().MusicMute());
  EXPECT_TRUE(Effects()->mute());
  // The file holds the scaled volume, so loading must use 0.3 as it stands. Scaling it again would
  // give 0.18.
  EXPECT_FLOAT_EQ(am().MusicValue(), 0.3f);
  EXPECT_FLOAT_EQ(am().SoundValue(), 0.5f);
  AudioSource* temp = am().PlayTempSound(AudioSoundType::goods_get, 0, false, false);
  // A new temporary channel takes over the mute flag of the effects, unlike the one that was
  // playing when the mute was set.
  EXPECT_TRUE(temp->mute());
  am().PlaySound(AudioSoundType::goods_use, false);
  // Muted sounds are still played; they are recorded with volume 0.
  EXPECT_EQ(Events(), (Lines{"oneshot goods_get 0", "oneshot goods_use 0"}));

  am().MuteAllSound(false);
  // Unmuting must be saved as well, or the old True would come back here.
  Restart();
  EXPECT_FALSE(am().MusicMute());
  EXPECT_FALSE(Effects()->mute());
}

// A row holds the text of a settings file and what the manager must show after loading it. Where
// keptAside is true the values are the defaults for all members, even those that could be read.
struct SettingsCase {
  const char* what;
  std::string file;
  bool mute;  // both channels
  float music, sound;
  bool keptAside;  // and replaced by the defaults
};

// Each member is taken on its own; one that is there but cannot be read makes the file damaged,
// kept aside whole like any save, instead of being dropped quietly and overwritten by the next save.
TEST_F(AudioManagerTest, SettingsMembersAreTakenEachOnItsOwnAndAnUnreadableOneKeepsTheFileAside) {
  // Volumes are accepted as strings or as JSON numbers, and spaces around a number are allowed. A
  // missing or null member takes its own default and leaves the others alone. 1e39 is valid JSON
  // but lies above the largest float, about 3.4e38, so it counts as unreadable.
  const SettingsCase cases[] = {
      {"all three", R"({"mute":"True","muisc":"0.2","sound":"0.7"})", true, 0.2f, 0.7f, false},
      {"any member order", R"({"sound":"0.7","muisc":"0.2","mute":"False"})", false, 0.2f, 0.7f, false},
      {"booleans in any case", R"({"mute":"true","muisc":"1E-01","sound":" 0.7 "})", true, 0.1f, 0.7f, false},
      {"a byte-order mark", "\xEF\xBB\xBF{\"mute\":\"True\",\"muisc\":\"0.2\",\"sound\":\"0.7\"}", true, 0.2f, 0.7f,
       false},
      {"no sound member", R"({"mute":"True","muisc":"0.2"})", true, 0.2f, 1.f, false},
      {"a numeric volume and no mute member", R"({"muisc":0.5})", false, 0.5f, 1.f, false},
      {"null counts as missing", R"({"mute":null,"muisc":"0.2","sound":0.7})", false, 0.2f, 0.7f, false},
      {"music unreadable", R"({"mute":"True","muisc":"loud","sound":"0.7"})", false, 1.f, 1.f, true},
      {"mute unreadable", R"({"mute":"yes","muisc":"0.2","sound":"0.7"})", false, 1.f, 1.f, true},
      {"a volume of the wrong kind", R"({"mute":"True","muisc":true,"sound":"0.7"})", false, 1.f, 1.f, true},
      {"not a number", R"({"mute":"True","muisc":"nan","sound":"0.7"})", false, 1.f, 1.f, true},
      {"beyond a float", R"({"mute":"True","muisc":0.2,"sound":1e39})", false, 1.f, 1.f, true},
      {"not an object", R"(["True","0.2","0.7"])", false, 1.f, 1.f, true},
      {"not JSON", "{\"mute\":\"Tr", false, 1.f, 1.f, true},
      {"empty", "", false, 1.f, 1.f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the files kept aside by the previous row, which would otherwise be counted again
    // below.
    std::filesystem::remove_all(env.data.path() + "/config");
    env.WriteSave("Audio.json", c.file);
    Restart();
    // The settings are loaded by the first am() after the restart, so clearing the log here keeps
    // the restart's own lines out and the loading line in.
    Log::Clear();
    EXPECT_EQ(am().MusicMute(), c.mute);
    EXPECT_EQ(Effects()->mute(), c.mute);
    EXPECT_FLOAT_EQ(am().MusicValue(), c.music);
    EXPECT_FLOAT_EQ(am().SoundValue(), c.sound);
    size_t aside = 0;
    // Compares only the start of the name, since what follows the prefix varies.
    for (const auto& n : env.SaveFolder()) aside += n.rfind("Audio.json.corrupt-", 0) == 0;
    EXPECT_EQ(aside, c.keptAside ? 1u : 0u);
    EXPECT_EQ(Log::Count("Audio.json is damaged ("), c.keptAside ? 1u : 0u);
    // The replacement is written during loading, without waiting for a setting to change. The
    // default music volume is 1; the share of 0.6 comes in only with PlayMusic or a volume setter.
    if (c.keptAside) EXPECT_EQ(env.ReadSave("Audio.json"), R"({"mute":"False","muisc":"1","sound":"1"})");
    else EXPECT_EQ(env.ReadSave("Audio.json"), c.file) << "read, not rewritten";
  }
}

// Members other than the three (a newer version's, a hand-edited "music") stay in the file.
TEST_F(AudioManagerTest, SettingsItDoesNotKnowAreWrittenBack) {
  // Holds both muisc and music. Only the first is read as the music volume, and the second is
  // carried along like any unknown member.
  env.WriteSave("Audio.json", R"({"mute":"True","eq":{"bass":2},"muisc":"0.2","sound":"0.7","music":0.5})");
  Restart();
  EXPECT_FLOAT_EQ(am().MusicValue(), 0.2f);
  am().SoundValue(0.5f);
  // The three known members come first in a fixed order, followed by the unknown ones in the order
  // they had. The nested object is kept whole.
  const std::string written = R"({"mute":"True","muisc":"0.3","sound":"0.5","eq":{"bass":2},"music":0.5})";
  EXPECT_EQ(env.ReadSave("Audio.json"), written);
  Restart();
  am().MuteAllSound(true);
  // Mute was already True, so this save must give the same text. It shows that the unknown members
  // survive a second round of loading and saving.
  EXPECT_EQ(env.ReadSave("Audio.json"), written);
}

// A settings file that cannot be read at all follows the rule of every save: kept aside with one
// line and replaced by the fresh-game settings (it used to be overwritten later without a trace).
TEST_F(AudioManagerTest, ADamagedSettingsFileIsKeptAsideAndReplaced) {
  rrtest::TempDir elsewhere;
  // A file outside the save folder, handed to MakeHostile for the entries it builds. It must be
  // neither read nor changed.
  const std::string outside = elsewhere / "passwd";
  struct Case {
    std::string what;
    std::function<void(const std::string&)> make;
  };
  // The text with the NUL byte is given its length of 20: 15 for the JSON, one for the NUL and
  // four for the rest. Without a length the string would end at the NUL and be valid settings.
  std::vector<Case> cases{
      {"not an object", [&](const std::string& p) { rrtest::WriteFile(p, R"(["True","0.2","0.7"])"); }},
      {"not JSON", [&](const std::string& p) { rrtest::WriteFile(p, "{\"mute\":\"Tr"); }},
      {"valid, then a NUL byte",
       [&](const std::string& p) { rrtest::WriteFile(p, std::string("{\"mute\":\"True\"}\0junk", 20)); }}};
  // The lambda runs after this loop has ended, so it copies kind; outside lives to the end of the
  // test and can be captured by reference.
  for (const auto& h : rrtest::HostileCases())
    cases.push_back({h.name, [&, kind = h.kind](const std::string& p) { rrtest::MakeHostile(kind, p, outside); }});
  const std::string kDefaults = R"({"mute":"False","muisc":"1","sound":"1"})";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(env.data.path() + "/config");
    std::filesystem::create_directories(env.data.path() + "/config");
    // Written anew for each case with mute set to True, so reading it by mistake would show up in
    // MusicMute and writing to it would show up in the last check.
    rrtest::WriteFile(outside, R"({"mute":"True"})");
    c.make(env.SavePath("Audio.json"));
    Restart();
    Log::Clear();
    EXPECT_FALSE(am().MusicMute());
    EXPECT_EQ(Log::Count("Audio.json is damaged ("), 1u);
    // The damage line must be the only line in the log, so a failed read may not add messages of
    // its own.
    EXPECT_EQ(Log::Lines().size(), 1u);
    // Whatever stood at the path, a regular file must have taken its place.
    EXPECT_EQ(rrtest::EntryKind(env.SavePath("Audio.json")), "file");
    EXPECT_EQ(env.ReadSave("Audio.json"), kDefaults);
    size_t aside = 0;
    for (const auto& n : env.SaveFolder()) aside += n.rfind("Audio.json.corrupt-", 0) == 0;
    EXPECT_EQ(aside, 1u);
    EXPECT_EQ(rrtest::ReadFile(outside), R"({"mute":"True"})");
  }
}

// The settings folder a link to a folder elsewhere: the settings there are neither read nor
// replaced; the link is kept aside and the settings saved in a real folder.
TEST_F(AudioManagerTest, ALinkedSettingsFolderIsNotFollowed) {
  rrtest::TempDir elsewhere;
  rrtest::WriteFile(elsewhere / "Audio.json", R"({"mute":"True"})");
  // The folder has to go first, because a symlink cannot be created where an entry already exists.
  std::filesystem::remove_all(env.data.path() + "/config");
  std::filesystem::create_directory_symlink(elsewhere.path(), env.data.path() + "/config");
  Restart();
  EXPECT_FALSE(am().MusicMute()) << "the settings came through the link";
  am().SoundValue(0.5f);
  // The entry at the old path is now a real folder, so later saves stay inside the data folder.
  EXPECT_EQ(rrtest::EntryKind(env.data.path() + "/config"), "folder");
  EXPECT_EQ(env.ReadSave("Audio.json"), R"({"mute":"False","muisc":"0.3","sound":"0.5"})");
  EXPECT_EQ(rrtest::ReadFile(elsewhere / "Audio.json"), R"({"mute":"True"})");
  // Listing the target shows that nothing was added there, neither a new file nor one kept aside.
  EXPECT_EQ(engine::FileUtil::List(elsewhere.path()), Lines{"Audio.json"});
}

TEST_F(AudioManagerTest, EffectsOverlapOnTheSharedChannel) {
  am().SoundValue(0.8f);
  // Setting the volume may record events, which are dropped so that only the two effects remain.
  rec->ClearEvents();
  AudioSource* a = am().PlaySound(AudioSoundType::goods_get, false);
  AudioSource* b = am().PlaySound(AudioSoundType::goods_use, false);
  EXPECT_EQ(a, Effects());
  EXPECT_EQ(b, Effects());
  // Both are one-shots on the same source, so the second does not cut off the first and no stop is
  // recorded between them.
  EXPECT_EQ(Events(), (Lines{"oneshot goods_get 0.8", "oneshot goods_use 0.8"}));
  EXPECT_TRUE(am().IsSoundPlaying());
  EXPECT_TRUE(TempChannels().empty());

  // Halfway through the one-second clips, so both are still sounding when StopSound comes. One
  // stop on the shared source ends them together.
  now = 0.5;
  am().StopSound();
  EXPECT_EQ(Events(), (Lines{"stop"}));
  EXPECT_FALSE(am().IsSoundPlaying());
}

TEST_F(AudioManagerTest, TemporaryChannelsOnePerSound) {
  am().SoundValue(0.8f);
  rec->ClearEvents();
  AudioSource* first = am().PlayTempSound(AudioSoundType::goods_get, 0, false, false);
  // The first clip has 0.75 seconds left, so the second request finds the channel busy. It must
  // still use that channel and play over the sound, not add another object.
  now = 0.25;
  AudioSource* second = am().PlayTempSound(AudioSoundType::goods_get, 0, false, false);
  EXPECT_EQ(first, second);
  EXPECT_EQ(TempChannels(), (Lines{"goods_get"}));
  EXPECT_EQ(Events(), (Lines{"oneshot goods_get 0.8", "oneshot goods_get 0.8"}));
  EXPECT_EQ(first->gameObject()->parent(), AudioParent());

  // A volume of its own, or the effects volume for 0.
  am().PlayTempSound(AudioSoundType::goods_use, 0.25f, false, false);
  EXPECT_EQ(Events(), (Lines{"oneshot goods_use 0.25"}));
  EXPECT_EQ(TempChannels(), (Lines{"goods_get", "goods_use"}));
}

TEST_F(AudioManagerTest, LoopedSoundsStopByTheirType) {
  AudioSource* loop = am().PlayTempSound(AudioSoundType::jingbao, 0, true, false);
  EXPECT_EQ(Events(), (Lines{"play jingbao loop 1"}));
  // Far beyond the clip's two seconds, so only a loop can still be playing.
  now = 10;
  EXPECT_TRUE(loop->isPlaying());
  am().PlayTempSound(AudioSoundType::jingbao, 0, true, false);  // restarts from the beginning
  // One new play and no stop: the restart happens on the channel that already exists.
  EXPECT_EQ(Events(), (Lines{"play jingbao loop 1"}));
  am().StopSound(AudioSoundType::jingbao);
  EXPECT_EQ(Events(), (Lines{"stop"}));
  EXPECT_FALSE(loop->isPlaying());

  // A loop asked of the shared channel gets a channel of its own, so it can be stopped the same way.
  AudioSource* viaShared = am().PlaySound(AudioSoundType::goods_use, true);
  // Stopping by type looks for a channel named after the sound, and the shared one has no such
  // name.
  EXPECT_NE(viaShared, Effects());
  EXPECT_EQ(Events(), (Lines{"play goods_use loop 1"}));
  am().StopSound(AudioSoundType::goods_use);
  EXPECT_FALSE(viaShared->isPlaying());
}

TEST_F(AudioManagerTest, StoppingASoundThatHasNoChannelOnlySaysSo) {
  am().PlaySound(AudioSoundType::goods_get, false);
  rec->ClearEvents();
  engine::Log::Clear();
  // goods_get was played as a one-shot on the shared channel, so no channel carries its name. The
  // call logs one line and leaves the shared channel sounding.
  am().StopSound(AudioSoundType::goods_get);
  EXPECT_EQ(engine::Log::Count("没有找到该音效"), 1u);
  EXPECT_TRUE(Events().empty());
}

TEST_F(AudioManagerTest, ClearingTemporaryChannelsForgetsOnlyTheirClips) {
  am().PlaySound(AudioSoundType::goods_use, false);  // shared channel only
  am().PlayTempSound(AudioSoundType::jingbao, 0, true, false);
  am().PlayTempSound(AudioSoundType::goods_get, 0, false, false);
  rec->ClearEvents();

  am().ClearAllTempAudio();
  // One stop for each temporary channel; the shared channel gets none.
  EXPECT_EQ(Events(), (Lines{"stop", "stop"})) << "the channels fall silent at once";
  EXPECT_TRUE(TempChannels().empty());
  // The removed sounds load their clips again; the shared-channel one is still cached.
  std::filesystem::remove(env.assets.root / "Audio/goods_get.wav");
  // With both files gone, a sound can play only if its clip is still cached. That tells the
  // forgotten clip from the kept one.
  std::filesystem::remove(env.assets.root / "Audio/goods_use.wav");
  AudioSource* again = am().PlayTempSound(AudioSoundType::goods_get, 0, false, false);
  am().PlaySound(AudioSoundType::goods_use, false);
  // goods_get has lost its clip and its file, so it stays silent, while goods_use plays from the
  // cache.
  EXPECT_EQ(Events(), (Lines{"oneshot goods_use 1"}));
  // A channel is made even when its clip cannot be found.
  EXPECT_EQ(TempChannels(), (Lines{"goods_get"}));
  EXPECT_EQ(am().PlayTempSound(AudioSoundType::goods_get, 0, false, false), again)
      << "the channel being destroyed is not picked up again within the frame";

  env.runtime->RunFrame(1.0 / 60);  // the old channels go at the end of the frame
  // Only the channel made after the clearing is left once the frame has removed the two old ones.
  ASSERT_EQ(AudioParent()->childCount(), 1u);
  EXPECT_EQ(AudioParent()->GetChild(0)->GetComponent<AudioSource>(), again);
}

TEST_F(AudioManagerTest, PauseResumeAndStopAllLeaveTemporaryChannelsAlone) {
  am().PlayMusic(AudioSoundType::bg);
  am().PlaySound(AudioSoundType::goods_get, false);
  AudioSource* loop = am().PlayTempSound(AudioSoundType::jingbao, 0, true, false);
  rec->ClearEvents();
  am().PauseAllSound();
  // One event each for the music and the shared effects channel. The looping temporary channel
  // gets none, and the same holds for resume and stop below.
  EXPECT_EQ(Events(), (Lines{"pause", "pause"}));
  EXPECT_TRUE(loop->isPlaying());
  am().ResumeAllSound();
  EXPECT_EQ(Events(), (Lines{"resume", "resume"}));
  am().StopAllSound();
  EXPECT_EQ(Events(), (Lines{"stop", "stop"}));
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_FALSE(am().MusicSource()->isPlaying());
}

TEST_F(AudioManagerTest, AMissingClipIsSilentAndLookedForOnce) {
  Log::Clear();
  am().PlaySound(AudioSoundType::mofa, false);
  am().PlayMusic(AudioSoundType::yinyue);
  // The file appears only after the first failed lookup. The miss is remembered, so the later
  // requests for mofa stay silent.
  env.assets.Write("Audio/mofa.wav", rrtest::MakeWav(8000, 1, 8000));
  am().PlaySound(AudioSoundType::mofa, false);
  am().PlayTempSound(AudioSoundType::mofa, 0, false, false);
  // None stands for no sound, so asking for it must not play anything.
  am().PlaySound(AudioSoundType::None, false);
  for (const auto& e : rec->events()) EXPECT_NE(e.kind, AudioEvent::Kind::PlayOneShot) << e.ToString();
  // One line per missing file, though the temporary channels' cache is cleared and looks again.
  am().PlayTempSound(AudioSoundType::shuidi, 0, false, false);
  // Forgetting the temporary clips makes the next request search for shuidi again. The log must
  // still hold a single line for it.
  am().ClearAllTempAudio();
  am().PlayTempSound(AudioSoundType::shuidi, 0, false, false);
  for (const char* name : {"mofa", "yinyue", "shuidi"})
    EXPECT_EQ(Log::Count(std::string("\"") + name + "\": no file Audio/"), 1u) << name;
}

TEST(AudioSoundTypeTest, NamesAreTheClipNamesAndConvertBothWays) {
  // Valid values run from 0 to 76. Some are pinned by number because a sound can also be given as
  // number text, so a sound added in the middle would change what such text means.
  EXPECT_EQ(kAudioSoundTypeCount, 77);
  EXPECT_EQ(static_cast<int>(AudioSoundType::None), 0);
  EXPECT_EQ(static_cast<int>(AudioSoundType::goods_get), 4);
  EXPECT_EQ(static_cast<int>(AudioSoundType::KaiMen), 43);
  EXPECT_EQ(static_cast<int>(AudioSoundType::BG2), 71);
  EXPECT_EQ(static_cast<int>(AudioSoundType::wanan), 76);
  // Goes through every value, so a missing or repeated name would fail here.
  for (int i = 0; i < kAudioSoundTypeCount; ++i) {
    const auto t = static_cast<AudioSoundType>(i);
    AudioSoundType back = AudioSoundType::None;
    ASSERT_TRUE(EnumFromName(EnumToName(t), back)) << i;
    EXPECT_EQ(back, t);
  }
  struct Case {
    const char* text;
    bool ok;
    AudioSoundType value;
  };
  // Names must match in full and in case, and numbers must lie within 0 to 76 with nothing after
  // them. That rules out Bg2, 77, the name with a space at its end and 4x.
  const Case cases[] = {
      {"bg", true, AudioSoundType::bg},
      {"BG2", true, AudioSoundType::BG2},
      {"71", true, AudioSoundType::BG2},
      {"0", true, AudioSoundType::None},
      {"Bg2", false, {}},
      {"77", false, {}},
      {"-1", false, {}},
      {"", false, {}},
      {"goods_get ", false, {}},
      {"4x", false, {}},
  };
  for (const auto& c : cases) {
    // Starts at a value that no good row expects, so the last check can tell that a failed
    // conversion left the output untouched.
    AudioSoundType t = AudioSoundType::wanan;
    EXPECT_EQ(EnumFromName(c.text, t), c.ok) << c.text;
    EXPECT_EQ(t, c.ok ? c.value : AudioSoundType::wanan) << c.text;
  }
  // A value outside the range gives an empty name and does not read past the last one.
  EXPECT_EQ(EnumToName(static_cast<AudioSoundType>(77)), "");
}

}  // namespace

namespace {

// Every sound but None has a clip among the game's assets in every language, under its own name;
// the voices have one of their own per language.
TEST(ShippedClips, EverySoundTypeHasItsClip) {
  engine::Runtime rt;
  engine::Log::SetEcho(false);
  engine::RecordingAudioBackend::InstallNew();
  engine::AssetDatabase& assets = engine::AssetDatabase::Current();
  // Uses the default asset roots in place of the fixture's folder, so the clips checked are the
  // game's own.
  assets.SetRoots(engine::AssetDatabase::DefaultRoots());
  for (const char* variant : {"", "en", "jp"}) {
    // The language changes within one run, so a clip fetched under one variant must not be handed
    // out for the next.
    assets.SetLanguageVariant(variant);
    // Starts at 1 because None has no clip.
    for (int i = 1; i < kAudioSoundTypeCount; ++i) {
      const std::string name(EnumToName(static_cast<AudioSoundType>(i)));
      auto clip = ResourcesManager::Instance().GetAudio(name);
      ASSERT_NE(clip, nullptr) << name << " " << variant;
      EXPECT_EQ(clip->name(), name) << variant;
      EXPECT_GT(clip->length(), 0.f) << name << " " << variant;
    }
    for (const char* voice : {"mama", "wanan", "girl_nzzsm"}) {
      auto clip = ResourcesManager::Instance().GetAudio(voice);
      ASSERT_NE(clip, nullptr) << voice;
      const std::string file = std::filesystem::path(clip->path()).stem().string();
      // The plain language expects mama, English expects mama@en. The file name is compared
      // because the fallback to the plain clip would pass the checks above while speaking the
      // wrong language.
      EXPECT_EQ(file, *variant ? std::string(voice) + "@" + variant : std::string(voice)) << "spoken in its language";
    }
  }
  engine::Log::SetEcho(true);
}

}  // namespace
