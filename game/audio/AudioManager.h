#pragma once
// The single owner of the game's sound: one looping music channel, one shared channel for short
// effects (overlapping one-shots), and one temporary channel per sound that has to be looped or
// stopped on its own. The player's settings (one mute switch, the volume slider) live in
// UtilPath::audioConfigPath(), one line such as {"mute":"False","muisc":"0.3","sound":"0.5"}.
//
// Scene layout: root "AudioManager" (this component and the effects channel), its children
// "BackgroundMusic" (the music channel) and "AudioParent", under which each temporary channel is a
// child named after the sound it plays. One manager per engine::Runtime, made on first use.
#include <map>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/audio/AudioSoundType.h"

class AudioManager : public engine::Component {
  RR_COMPONENT(AudioManager)
public:
  // Creates the manager (and restores the saved settings) on first use.
  static AudioManager& Instance();

  engine::AudioSource* MusicSource() const { return _musicSource.get(); }
  float MusicValue() const;
  void MusicValue(float value);  // music volume = value × 0.6; not saved
  float SoundValue() const;
  // Music volume = 0.6 × value, effects volume = value, then the settings are saved.
  void SoundValue(float value);
  bool MusicMute() const;
  bool IsSoundPlaying() const;

  // Nothing when the music channel already holds this clip (even stopped); otherwise the clip
  // loops from its start at volume 0.6.
  void PlayMusic(AudioSoundType musicType);
  // Reads every music track that is not read yet. A level that changes the music would otherwise
  // read a track of megabytes in the frame it opens; the grid calls this while a tile is read
  // ahead, once the level's own reading is done.
  void LoadMusicAhead();
  void StopMusic();
  void PauseMusic();
  void ResumeMusic();

  // A one-shot on the shared effects channel, returned. Asked to loop, the sound goes to its own
  // temporary channel instead (returned then), since only there can StopSound(soundType) end it.
  engine::AudioSource* PlaySound(AudioSoundType soundType, bool isLoop = false);
  // The sound on its own temporary channel at `volume` (0: the effects channel's volume) with the
  // effects channel's mute; looping restarts it, otherwise it overlaps as a one-shot. `pause` is
  // unused.
  engine::AudioSource* PlayTempSound(AudioSoundType soundType, float volume = 0, bool isLoop = false,
                                     bool pause = false);
  void StopSound();                          // the effects channel and all its one-shots
  void StopSound(AudioSoundType soundType);  // the temporary channel of that sound
  void MuteSource(bool isOn);                // effects channel mute; not saved

  // Music and effects channels only; temporary channels are left alone.
  void PauseAllSound();
  void ResumeAllSound();
  void StopAllSound();
  // Mutes (or unmutes) music and effects, then saves. Temporary channels keep their flag.
  void MuteAllSound(bool isMute);

  // Removes the temporary channels and forgets their clips (a frame is going away).
  void ClearAllTempAudio();
  // Forgets the shared instance: the next Instance() makes a new manager.
  void OnDestory();

private:
  void Setup();
  void LoadSettings();
  void SaveSettings() const;
  engine::AudioClipPtr GetClip(std::map<AudioSoundType, engine::AudioClipPtr>& cache, AudioSoundType type);
  // The live child of "AudioParent" named after `type` (one being destroyed does not count).
  engine::SceneObject* FindTempChannel(AudioSoundType type) const;
  engine::AudioSource* effects() const { return _soundSource.get(); }

  engine::Ref<engine::AudioSource> _soundSource;
  engine::Ref<engine::AudioSource> _musicSource;
  engine::Ref<engine::SceneObject> tempAudioParent;
  // Misses are cached too (nullptr): a clip that is not there is looked for once.
  std::map<AudioSoundType, engine::AudioClipPtr> sound_clipDict;
  std::map<AudioSoundType, engine::AudioClipPtr> music_clipDict;
  // Sounds whose missing file the log has named: once each, though a cleared cache looks again.
  std::set<AudioSoundType> _missingTold;
  // Members of the settings file other than the three it is made of (a newer version's, say), as
  // ",\"key\":value…" in file order: written back after them, so a save loses nothing.
  std::string _otherSettings;
};
