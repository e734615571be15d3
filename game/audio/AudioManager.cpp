/*
 * Owns the game's sound output: it creates the music, effects and temporary channels, loads clips
 * on demand and keeps the player's sound settings on disk. The first call to Instance builds the
 * channels and then applies the saved settings to them. From then on the channels themselves hold
 * the current volume and mute state, and a save reads it back from there. Clips come through
 * GetClip, which remembers each result per sound type. Temporary channels are found again by
 * object name, so the name of a sound type links its clip, its channel and its log messages.
 */
#include "game/audio/AudioManager.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileUtil.h"
#include "game/data/SaveFailure.h"
#include "game/data/UtilPath.h"
#include "game/base/ResourcesManager.h"

RR_REGISTER(AudioManager)

void AudioManager::Bind(engine::ClassBinder<AudioManager>&) {}

namespace FileUtil = engine::FileUtil;

namespace {

// Music plays at this share of the slider's value.
constexpr float kMusicShare = 0.6f;

// Kept on the Runtime and not in a static, so each Runtime has its own manager.
struct AudioManagerSlot {
  engine::Ref<AudioManager> ref;
};

engine::AudioSource* NewSource(engine::SceneObject* go) {
  auto* s = go->AddComponent<engine::AudioSource>();
  s->setPlayOnAwake(false);
  return s;
}

// The result is a view into the caller's text, so that text must outlive it. The casts to unsigned
// char are needed because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Takes a JSON boolean or the words true and false in any letter case with blanks around them, so
// " TRUE " gives true. Anything else, the number 1 included, gives nullopt, which LoadSettings
// treats as damage.
std::optional<bool> ParseBool(const nlohmann::ordered_json& j) {
  if (j.is_boolean()) return j.get<bool>();
  if (!j.is_string()) return std::nullopt;
  const std::string_view s = Trim(j.get_ref<const std::string&>());
  if (EqualsNoCase(s, "True")) return true;
  if (EqualsNoCase(s, "False")) return false;
  return std::nullopt;
}

// Takes a JSON number or a string that is a number as a whole: " +0.5 " gives 0.5, while "0.5x"
// and "" give nullopt.
std::optional<float> ParseFloat(const nlohmann::ordered_json& j) {
  float v = 0;
  if (j.is_number()) {
    const double d = j.get<double>();
    // Written as a negated comparison so that NaN fails it too. A value such as 1e39, beyond the
    // float range, stops here.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return std::nullopt;  // converting is undefined
    v = static_cast<float>(d);
  } else if (j.is_string()) {
    std::string_view s = Trim(j.get_ref<const std::string&>());
    // std::from_chars accepts a minus sign but no plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const char* last = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), last, v);
    if (s.empty() || ec != std::errc() || p != last) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // std::from_chars also reads words such as "inf" and "nan", which are no use as a volume.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// Shortest text that reads back as the same float: 0.3, 0.6, 1, 1e-05.
std::string FloatText(float v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

}  // namespace

AudioManager& AudioManager::Instance() {
  auto& slot = engine::Runtime::Current().Get<AudioManagerSlot>();
  if (AudioManager* m = slot.ref.get()) return *m;
  engine::SceneObject* go = engine::Runtime::Current().CreateRoot("AudioManager");
  auto* m = go->AddComponent<AudioManager>();
  // The slot is filled before Setup runs, so a call to Instance made during Setup finds this
  // manager and does not create a second one.
  slot.ref = m;
  m->Setup();
  return *m;
}

void AudioManager::OnDestory() {
  auto& slot = engine::Runtime::Current().Get<AudioManagerSlot>();
  // The check keeps an older manager from clearing the slot once a newer one has taken it.
  if (slot.ref.get() == this) slot.ref.reset();
}

void AudioManager::Setup() {
  engine::SceneObject* go = gameObject();
  engine::AudioSource* own = GetComponent<engine::AudioSource>();
  if (!own) own = NewSource(go);
  own->setPlayOnAwake(false);
  _musicSource = NewSource(go->CreateChild("BackgroundMusic"));
  tempAudioParent = go->CreateChild("AudioParent");
  _soundSource = own;
  // Has to come last: loading writes to both channels, and its damaged-file branch saves what they
  // hold.
  LoadSettings();
}

// All three members are parsed and checked before the first one is applied, so a damaged file
// never leaves the channels half set. Other members are appended to _otherSettings without
// clearing it, so this is to run once per manager, as Setup does.
void AudioManager::LoadSettings() {
  const std::string path = UtilPath::audioConfigPath();
  if (!UtilPath::PrepareConfigFolder()) return;
  const FileUtil::ReadResult read = FileUtil::ReadDataFile(path);
  if (read.status == FileUtil::ReadStatus::Missing) return;
  std::string why = read.why;
  nlohmann::ordered_json j;
  if (read.ok()) {
    // The parser takes a NUL byte for the end of the text.
    if (read.text.find('\0') != std::string::npos) why = "a NUL byte in the text";
    else j = nlohmann::ordered_json::parse(read.text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a syntax error shows up as a discarded value. Testing why first keeps
    // an earlier reason from being replaced by this one.
    if (why.empty() && (j.is_discarded() || !j.is_object())) why = "not a JSON object";
  }
  if (!why.empty()) {
    // As every save: kept aside and replaced by the fresh-game settings, which are in place now.
    FileUtil::SetAsideDamaged(path, why, "starting again from the default sound settings");
    SaveSettings();
    return;
  }
  // Each member is taken on its own: a missing (or null) one keeps its default. One that is there
  // but cannot be read as its kind is a damaged file like any other, kept aside whole, rather than
  // dropped quietly and then overwritten by the next save.
  auto member = [&](const char* key) -> const nlohmann::ordered_json* {
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
  };
  const nlohmann::ordered_json* m = member("mute");
  const nlohmann::ordered_json* mv = member("muisc");
  const nlohmann::ordered_json* sv = member("sound");
  const std::optional<bool> mute = m ? ParseBool(*m) : std::nullopt;
  const std::optional<float> musicVolume = mv ? ParseFloat(*mv) : std::nullopt;
  const std::optional<float> soundVolume = sv ? ParseFloat(*sv) : std::nullopt;
  // Names the first member that is present but unreadable. With "mute":"False" and "muisc":"loud"
  // the result is "muisc"; an absent member is not wrong.
  const char* wrong = m && !mute ? "mute" : mv && !musicVolume ? "muisc" : sv && !soundVolume ? "sound" : nullptr;
  if (wrong) {
    FileUtil::SetAsideDamaged(path, std::string("member \"") + wrong + "\" has the wrong kind of value",
                              "starting again from the default sound settings");
    SaveSettings();
    return;
  }
  engine::AudioSource* fx = effects();
  engine::AudioSource* music = _musicSource.get();
  if (mute) {
    fx->setMute(*mute);
    music->setMute(*mute);
  }
  // The stored music volume already includes kMusicShare, so it is not scaled again:
  // SoundValue(0.5) saves 0.3 and 0.5, and both are set back unchanged.
  if (musicVolume) music->setVolume(*musicVolume);
  if (soundVolume) fx->setVolume(*soundVolume);
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "mute" || it.key() == "muisc" || it.key() == "sound") continue;
    // A member "x" with value 2 becomes ,"x":2 with its leading comma, ready to follow the "sound"
    // member. The key goes through the JSON writer so that it is quoted and escaped.
    _otherSettings += "," + nlohmann::ordered_json(it.key()).dump() + ":" +
                      it->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
}

// The single mute flag is read from the music channel, so a change made by MuteSource alone does
// not reach the file.
void AudioManager::SaveSettings() const {
  const engine::AudioSource* music = _musicSource.get();
  const engine::AudioSource* fx = _soundSource.get();
  if (!music || !fx) return;
  // Built by hand: the member order, the spelling "muisc" and the string-typed numbers are the
  // file's format.
  std::string text = "{\"mute\":\"";
  text += music->mute() ? "True" : "False";
  text += "\",\"muisc\":\"" + FloatText(music->volume());
  text += "\",\"sound\":\"" + FloatText(fx->volume()) + "\"" + _otherSettings + "}";
  // If the folder cannot be prepared, no write is tried and the save counts as failed. The outcome
  // is reported either way.
  const bool written =
      UtilPath::PrepareConfigFolder() && FileUtil::WriteAllTextAtomic(UtilPath::audioConfigPath(), text);
  SaveFailure::Report(UtilPath::audioConfigPath(), written);
}

// Returns the channel's volume with the share already applied: after MusicValue(0.5) this gives
// 0.3.
float AudioManager::MusicValue() const { return _musicSource ? _musicSource->volume() : 0.f; }

void AudioManager::MusicValue(float value) {
  if (auto* music = _musicSource.get()) music->setVolume(value * kMusicShare);
}

float AudioManager::SoundValue() const { return _soundSource ? _soundSource->volume() : 0.f; }

void AudioManager::SoundValue(float value) {
  MusicValue(value);
  if (auto* fx = effects()) fx->setVolume(value);
  SaveSettings();
}

bool AudioManager::MusicMute() const { return _musicSource && _musicSource->mute(); }

bool AudioManager::IsSoundPlaying() const { return _soundSource && _soundSource->isPlaying(); }

engine::AudioClipPtr AudioManager::GetClip(std::map<AudioSoundType, engine::AudioClipPtr>& cache, AudioSoundType type) {
  if (auto it = cache.find(type); it != cache.end()) return it->second;
  const std::string_view name = EnumToName(type);
  engine::AudioClipPtr clip;
  // None and numbers outside the enum skip the lookup and cache a null clip. In the warning's
  // condition the insert into _missingTold stands last, so a type is marked as told only when a
  // warning is really due.
  if (!name.empty() && type != AudioSoundType::None) {
    clip = ResourcesManager::Instance().GetAudio(std::string(name));
    // A file that is there but does not decode is reported by the audio layer; a missing one
    // would otherwise leave the sound silent with no word of why.
    if (!clip && !engine::AssetDatabase::Current().Exists(name, engine::AssetKind::Audio) &&
        _missingTold.insert(type).second)
      Debug::LogWarning("[WARN] sound \"" + std::string(name) + "\": no file Audio/" + std::string(name) +
                        " (.wav or .ogg); it stays silent");
  }
  cache[type] = clip;
  return clip;
}

void AudioManager::PlayMusic(AudioSoundType musicType) {
  engine::AudioSource* music = _musicSource.get();
  if (!music) return;
  // The channel knows its clip but not the sound type, so the names are compared. This relies on a
  // clip carrying the name it was requested by.
  if (music->clip() && music->clip()->name() == EnumToName(musicType)) return;
  music->setClip(GetClip(music_clipDict, musicType));
  music->setVolume(kMusicShare);
  music->setLoop(true);
  music->Play();
}

void AudioManager::LoadMusicAhead() {
  // The clips land in the cache PlayMusic reads from, so a repeated call costs only map lookups,
  // even for a missing track.
  for (const AudioSoundType track : {AudioSoundType::bg, AudioSoundType::BG2}) (void)GetClip(music_clipDict, track);
}

void AudioManager::StopMusic() {
  if (auto* music = _musicSource.get()) music->Stop();
}
void AudioManager::PauseMusic() {
  if (auto* music = _musicSource.get()) music->Pause();
}
void AudioManager::ResumeMusic() {
  if (auto* music = _musicSource.get()) music->UnPause();
}

engine::AudioSource* AudioManager::PlaySound(AudioSoundType soundType, bool isLoop) {
  if (isLoop) return PlayTempSound(soundType, 0, true, false);
  engine::AudioSource* fx = effects();
  if (!fx) return nullptr;
  // Without a clip nothing plays, yet the channel is still returned; a non-null result does not
  // mean that a sound started.
  if (engine::AudioClipPtr clip = GetClip(sound_clipDict, soundType)) fx->PlayOneShot(clip);
  return fx;
}

engine::SceneObject* AudioManager::FindTempChannel(AudioSoundType type) const {
  engine::SceneObject* parent = tempAudioParent.get();
  if (!parent) return nullptr;
  const std::string_view name = EnumToName(type);
  // Destroyed children stay in the list until the frame ends. Skipping them gives a sound replayed
  // right after ClearAllTempAudio a new channel instead of a dying one.
  for (const auto& child : parent->children())
    if (!child->IsDestroyPending() && child->name() == name) return child.get();
  return nullptr;
}

engine::AudioSource* AudioManager::PlayTempSound(AudioSoundType soundType, float volume, bool isLoop, bool /*pause*/) {
  engine::SceneObject* parent = tempAudioParent.get();
  engine::AudioSource* fx = effects();
  if (!parent || !fx) return nullptr;
  engine::AudioSource* channel = nullptr;
  // Every temporary channel has an entry in sound_clipDict, because GetClip below adds it and
  // ClearAllTempAudio removes both together. The reverse does not hold: PlaySound caches clips
  // without making a channel, so the search may still find nothing.
  if (sound_clipDict.count(soundType))
    if (engine::SceneObject* child = FindTempChannel(soundType)) channel = child->GetComponent<engine::AudioSource>();
  if (!channel) channel = NewSource(parent->CreateChild(std::string(EnumToName(soundType))));
  engine::AudioClipPtr clip = GetClip(sound_clipDict, soundType);
  channel->setClip(clip);
  channel->setLoop(isLoop);
  // Volume and mute are copied at each play. A channel already running does not follow later
  // changes to the effects channel until its sound is played again through here.
  channel->setVolume(volume == 0 ? fx->volume() : volume);
  channel->setMute(fx->mute());
  if (isLoop) channel->Play();
  else if (clip) channel->PlayOneShot(clip);
  return channel;
}

void AudioManager::StopSound() {
  if (auto* fx = effects()) fx->Stop();
}

// Reaches only temporary channels; a one-shot started by PlaySound on the shared channel is not
// found. The stopped channel stays in place for the next PlayTempSound.
void AudioManager::StopSound(AudioSoundType soundType) {
  engine::SceneObject* child = FindTempChannel(soundType);
  engine::AudioSource* channel = child ? child->GetComponent<engine::AudioSource>() : nullptr;
  if (!channel) {
    Debug::Log("没有找到该音效");
    return;
  }
  channel->Stop();
}

void AudioManager::MuteSource(bool isOn) {
  if (auto* fx = effects()) fx->setMute(isOn);
}

void AudioManager::PauseAllSound() {
  PauseMusic();
  if (auto* fx = effects()) fx->Pause();
}
void AudioManager::ResumeAllSound() {
  ResumeMusic();
  if (auto* fx = effects()) fx->UnPause();
}
void AudioManager::StopAllSound() {
  StopMusic();
  StopSound();
}

void AudioManager::MuteAllSound(bool isMute) {
  if (auto* music = _musicSource.get()) music->setMute(isMute);
  if (auto* fx = effects()) fx->setMute(isMute);
  SaveSettings();
}

// Walks the clip cache to find the channels, which works because each channel has an entry there.
// Sounds without a channel keep their cached clip.
void AudioManager::ClearAllTempAudio() {
  std::vector<AudioSoundType> removed;
  for (const auto& [type, clip] : sound_clipDict) {
    engine::SceneObject* child = FindTempChannel(type);
    if (!child) continue;
    // Destruction waits for the end of the frame; the old level's sound should not run on into
    // the new one until then.
    if (auto* s = child->GetComponent<engine::AudioSource>()) s->Stop();
    engine::Destroy(child);
    removed.push_back(type);
  }
  // Erased after the loop, since removing the current entry of a std::map inside a range-for would
  // invalidate its iterator.
  for (AudioSoundType t : removed) sound_clipDict.erase(t);
}
