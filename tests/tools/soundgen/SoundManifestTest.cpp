/*
 * Checks how the sound manifest becomes a flat list of sounds, from single note names through note
 * strings to whole manifests. Wrong note names give a negative frequency, while faulty note
 * strings and manifests throw a ManifestError that has to point at the mistake. The language tests
 * rely on the order of the resulting list, because they address the clips by index.
 */
#include "tools/soundgen/SoundManifest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace rrtools::sound;
using rrtools::ManifestError;

namespace {

// Each semitone is a factor of 2^(1/12). C4 lies nine below A4, so 440 * 2^(-9/12) = 261.626, and
// C#5 and Db5 are the same key.
TEST(NoteFrequency, EqualTemperamentFromA4) {
  EXPECT_FLOAT_EQ(NoteFrequency("A4"), 440.0f);
  EXPECT_NEAR(NoteFrequency("C4"), 261.626f, 0.01f);
  EXPECT_NEAR(NoteFrequency("C#5"), NoteFrequency("Db5"), 0.001f);
  EXPECT_NEAR(NoteFrequency("A3"), 220.0f, 0.001f);
  // A bad name is reported by a negative value, so callers have to test the result before using it
  // as a pitch.
  for (const char* bad : {"", "H4", "A", "A44", "Ax4", "4"}) EXPECT_LT(NoteFrequency(bad), 0) << bad;
}

// A note without a length takes the one before it, and "|" is only for the eye. Starts and lengths
// in beats: C4 at 0 for 0.5, E4 at 0.5 for 0.5, the rest at 1 for 2, the chord at 3 for 2 taken
// from the rest, A4 at 5.
TEST(ParseNotes, LengthsCarryOverAndChordsAndRestsTakeTime) {
  auto notes = ParseNotes("C4:0.5 E4 | R:2 C4+E4+G4 A4:1", 0);
  ASSERT_EQ(notes.size(), 5u);
  EXPECT_FLOAT_EQ(notes[1].beats, 0.5f);
  EXPECT_FLOAT_EQ(notes[1].beat, 0.5f);
  // A rest is kept as a note with no frequencies, so that its time still counts.
  EXPECT_TRUE(notes[2].freqs.empty());
  EXPECT_FLOAT_EQ(notes[3].beat, 3.0f);
  EXPECT_EQ(notes[3].freqs.size(), 3u);
  EXPECT_FLOAT_EQ(notes[3].beats, 2.0f);
  EXPECT_FLOAT_EQ(notes[4].beat, 5.0f);

  // The second argument shifts by semitones: 12 of them make an octave, and 440 Hz becomes 880.
  auto up = ParseNotes("A4", 12);
  EXPECT_NEAR(up[0].freqs[0], 880.0f, 0.01f);
  EXPECT_THROW(ParseNotes("C4:x", 0), ManifestError);
  EXPECT_THROW(ParseNotes("C4 Q4", 0), ManifestError);
  EXPECT_THROW(ParseNotes("C4+", 0), ManifestError);
}

TEST(ParseSoundManifest, OneLayerShorthandAndLayerLists) {
  // "click" puts its layer fields straight into the entry and must come out as a list of one
  // layer, the same form that "tune" writes out in full.
  auto sounds = ParseSoundManifest(R"({ "sounds": [
    { "name": "click", "kind": "noise", "duration": 0.02, "volume": 0.5 },
    { "name": "tune", "loop": true, "layers": [
      { "kind": "melody", "tempo": 60, "notes": "C4 D4 E4:2" },
      { "kind": "speech", "text": "你好", "voice": "cmn+f2", "at": 1 } ] } ] })");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].layers.size(), 1u);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.5f);
  EXPECT_FALSE(sounds[0].HasSpeech());
  EXPECT_TRUE(sounds[1].loop);
  EXPECT_TRUE(sounds[1].HasSpeech());
  // The notes last 1 + 1 + 2 = 4 beats, and at 60 beats a minute that is 4 seconds.
  EXPECT_FLOAT_EQ(sounds[1].layers[0].NominalLength(), 4.0f);
}

// A line per language makes the plain clip (Chinese) and one variant per other language, each
// with only its own language's values and layers, and each fingerprinted apart so that editing
// one language's line leaves the other files alone.
TEST(ParseSoundManifest, LinesPerLanguageMakeOneClipPerLanguage) {
  // Only the English line varies, so two parsed manifests can differ in nothing else.
  auto parse = [](const std::string& enText) {
    return ParseSoundManifest(R"({ "sounds": [
      { "name": "plain", "kind": "tone" },
      { "name": "hi", "kind": "speech", "pitch": 60,
        "text": { "ch": "你好", "en": ")" +
                              enText + R"(", "jp": "やあ" },
        "voice": { "ch": "cmn", "en": "en+f2", "jp": "ja" } },
      { "name": "hum", "layers": [
        { "kind": "bell", "freq": 880 },
        { "kind": "speech", "lang": ["ch", "en"], "text": { "ch": "嗯", "en": "Hm" }, "speed": { "ch": 120, "en": 160 } },
        { "kind": "tone", "lang": "jp", "freq": 220, "duration": 0.5 } ] } ] })");
  };
  auto sounds = parse("Hello");
  std::vector<std::string> files;
  for (const auto& s : sounds) files.push_back(s.FileName());
  // Clips stay grouped by entry, in the order ch, en, jp. "plain" has nothing per language and
  // makes one file, so index 0 is plain, 1 to 3 are hi and 4 to 6 are hum; the checks below use
  // these positions.
  EXPECT_EQ(files, (std::vector<std::string>{"plain.wav", "hi.wav", "hi@en.wav", "hi@jp.wav", "hum.wav", "hum@en.wav",
                                             "hum@jp.wav"}));
  ASSERT_EQ(sounds.size(), 7u);
  EXPECT_EQ(sounds[1].name, "hi");
  EXPECT_EQ(sounds[1].variant, "");
  EXPECT_EQ(sounds[2].variant, "en");
  struct Spoken {
    size_t entry;
    const char *text, *voice;
  } spoken[] = {{1, "你好", "cmn"}, {2, "Hello", "en+f2"}, {3, "やあ", "ja"}};
  for (const auto& c : spoken) {
    ASSERT_EQ(sounds[c.entry].layers.size(), 1u) << c.text;
    EXPECT_EQ(sounds[c.entry].layers[0].text, c.text);
    EXPECT_EQ(sounds[c.entry].layers[0].voice, c.voice);
    EXPECT_EQ(sounds[c.entry].layers[0].pitch, 60) << "a value given once holds for every language";
  }
  // Layers heard in some languages only.
  ASSERT_EQ(sounds[5].layers.size(), 2u);
  // In hum@en the bell, which has no "lang", comes first and the speech layer second, with the
  // English speed picked from its table.
  EXPECT_EQ(sounds[5].layers[1].speed, 160);
  ASSERT_EQ(sounds[6].layers.size(), 2u);
  // hum@jp drops the speech layer and takes the tone meant for Japanese, so it needs no
  // synthesiser at all.
  EXPECT_EQ(sounds[6].layers[1].kind, Kind::Tone);
  EXPECT_FALSE(sounds[6].HasSpeech());

  auto edited = parse("Hi there");
  for (size_t i = 0; i < sounds.size(); ++i) {
    // Index 2 is hi@en, the one clip whose text changed. Its fingerprint must differ and the other
    // six must stay equal.
    EXPECT_EQ(sounds[i].fingerprint == edited[i].fingerprint, i != 2) << files[i];
  }
  std::set<std::string> distinct;
  for (const auto& s : sounds) distinct.insert(s.fingerprint);
  EXPECT_EQ(distinct.size(), sounds.size()) << "every language's clip has its own fingerprint";
}

// "either" is expected both when an entry has "kind" and "layers" together and when it has
// neither. In the last case the layer sounds in ch and en but has text for ch and jp, so the gap
// reported is "en": a table must cover the languages of its own layer.
TEST(ParseSoundManifest, MistakesNameTheEntryAndTheField) {
  struct Case {
    const char* manifest;
    const char* mustMention;
  } cases[] = {
      {R"({ "sounds": [ { "name": "a", "kind": "tone", "frequency": 3 } ] })", "frequency"},
      {R"({ "sounds": [ { "name": "a", "kind": "tone", "layers": [] } ] })", "either"},
      {R"({ "sounds": [ { "name": "a" } ] })", "either"},
      {R"({ "sounds": [ { "name": "a", "kind": "boom" } ] })", "boom"},
      {R"({ "sounds": [ { "name": "../a", "kind": "tone" } ] })", "name"},
      {R"({ "sounds": [ { "name": "a", "kind": "tone" }, { "name": "a", "kind": "tone" } ] })", "sounds[1]"},
      {R"({ "sounds": [ { "name": "a", "layers": [ { "kind": "tone", "wave": "sinus" } ] } ] })", "layers[0]"},
      {R"({ "sounds": [ { "name": "a", "kind": "melody" } ] })", "notes"},
      {R"({ "sounds": [ { "name": "a", "kind": "melody", "notes": "C4 X9" } ] })", "X9"},
      {R"({ "sounds": [ { "name": "a", "kind": "speech" } ] })", "text"},
      {R"({ "sounds": [ { "name": "a", "kind": "speech", "text": "x", "voice": "-w /tmp/x" } ] })", "voice"},
      {R"({ "sounds": [ { "name": "a", "kind": "tone", "duration": -1 } ] })", "duration"},
      {R"({ "sounds": [ { "name": "a", "kind": "noise", "filter": { "type": "notch" } } ] })", "filter"},
      // lines per language
      {R"({ "sounds": [ { "name": "a", "kind": "speech", "text": { "ch": "x", "en": "x" } } ] })",
       "sounds[0] (a): text: no value for \"jp\""},
      {R"({ "sounds": [ { "name": "a", "kind": "speech", "text": { "ch": "x", "en": "x", "jp": "x", "ko": "x" } } ] })",
       "\"ko\""},
      {R"({ "sounds": [ { "name": "a", "kind": "speech", "text": "x", "voice": { "ch": "cmn", "en": 3, "jp": "ja" } } ] })",
       "(a, en): voice: expected a string"},
      {R"({ "sounds": [ { "name": "a", "kind": "speech", "text": "x", "lang": "en" } ] })", "lang"},
      {R"({ "sounds": [ { "name": "a", "layers": [ { "kind": "tone", "lang": ["ch", "fr"] } ] } ] })",
       "layers[0]: lang: unknown language \"fr\""},
      {R"({ "sounds": [ { "name": "a", "layers": [ { "kind": "tone", "lang": [] } ] } ] })", "layers[0]: lang"},
      {R"({ "sounds": [ { "name": "a", "layers": [ { "kind": "tone", "lang": ["ch", "en"] } ] } ] })",
       "layers: no layer sounds in \"jp\""},
      {R"({ "sounds": [ { "name": "a", "layers": [ { "kind": "tone" },
            { "kind": "speech", "lang": ["ch", "en"], "text": { "ch": "x", "jp": "x" } } ] } ] })",
       "layers[1]: text: no value for \"en\""},
  };
  for (const auto& c : cases) {
    // Stays empty when nothing is thrown. The search below then fails, so a manifest that was
    // wrongly accepted is reported as "(none)".
    std::string err;
    try {
      ParseSoundManifest(c.manifest);
    } catch (const ManifestError& e) {
      err = e.what();
    }
    EXPECT_NE(err.find(c.mustMention), std::string::npos)
        << "manifest: " << c.manifest << "\nerror: " << (err.empty() ? "(none)" : err);
  }
}

}  // namespace
