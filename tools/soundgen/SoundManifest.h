#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/common/ManifestError.h"

namespace rrtools::sound {

enum class Wave { Sine, Triangle, Square, Saw, Pulse };
enum class Kind { Tone, Chirp, Noise, Pluck, Bell, Melody, Speech };
enum class NoiseColour { White, Pink, Brown };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct Envelope {
  float attack = 0.005f, decay = 0.05f, sustain = 0.8f, release = 0.05f;  // seconds, level
};

struct Filter {
  FilterType type = FilterType::None;
  float freq = 1000;  // Hz at the start
  float to = 0;       // Hz at the end; 0 keeps freq
  float q = 0.707f;
};

struct Note {
  std::vector<float> freqs;  // empty: a rest; several: a chord
  float beat = 0;            // start, in beats from the melody's start
  float beats = 1;           // length in beats
};

// One sound source placed in time. Which fields matter depends on the kind.
struct Layer {
  Kind kind = Kind::Tone;
  float at = 0;  // start, seconds
  float gain = 1;
  float duration = 0.2f;
  int repeat = 1;
  float interval = 0;  // seconds between repeats

  // tone, chirp, and the voice of a melody
  float freq = 440, to = 0;
  bool expCurve = true;
  Wave wave = Wave::Sine;
  float pulseWidth = 0.25f;
  std::vector<float> harmonics;  // amplitudes of partials 1, 2, 3… (sine only)
  Envelope envelope;
  float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  float tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1

  // noise
  NoiseColour colour = NoiseColour::White;
  Filter filter;    // also applied to tones when set
  float grain = 0;  // impulses per second; 0 is continuous noise

  // pluck, bell
  float decay = 0.6f;                             // seconds until about -60 dB
  float brightness = 0.5f;                        // pluck: 0 dull .. 1 bright
  std::vector<std::pair<float, float>> partials;  // bell: (frequency ratio, amplitude)

  // melody
  float tempo = 120;  // beats per minute
  std::vector<Note> notes;
  std::string instrument = "triangle";  // a wave name, "pluck", "bell" or "organ"
  float gate = 0.9f;                    // fraction of a note's length that it sounds before its release

  // speech
  std::string text;
  std::string voice = "cmn";
  int pitch = 50;   // 0..99
  int speed = 150;  // words per minute

  // Seconds from the layer's start to its musical end (for loops), one repeat.
  float NominalLength() const;
};

struct SoundEntry {
  std::string name;     // the clip's asset name
  std::string variant;  // "" for the default (Chinese) clip, else the language ("en", "jp")
  std::vector<Layer> layers;
  float volume = 0.8f;  // peak level after normalising
  bool loop = false;    // wrap the tail into the start so the clip loops without a seam
  float length = 0;     // seconds; 0 takes the layers' own length
  std::string fingerprint;
  bool HasSpeech() const;
  // "boy_e.wav", or "boy_e@en.wav" for a language's variant, which the game prefers in it.
  std::string FileName() const;
};

// "A4" = 440 Hz, "C#5", "Bb3"; negative when the name is not a note.
float NoteFrequency(std::string_view name);

// "C5:0.5 E5 G5:1 | R:0.5 C5+E5+G5:2": pitch (or R for a rest, or a chord joined with +),
// optionally ":" and a length in beats that also applies to the notes after it; "|" is ignored.
std::vector<Note> ParseNotes(std::string_view text, int transpose);

// { "sounds": [ { "name": ..., "layers": [ ... ] or the fields of one layer, ... } ] }.
// An entry whose layers give `text`, `voice`, `pitch` or `speed` per language ({"ch": …,
// "en": …, "jp": …}) or hear only in some languages ("lang") is one SoundEntry per language.
// Throws ManifestError naming the entry and field on any mistake.
std::vector<SoundEntry> ParseSoundManifest(std::string_view text);

}  // namespace rrtools::sound
