/*
 * Checks how sound manifests and their note strings become numbers the synthesiser can use.
 * NoteFrequency turns one note name into hertz, ParseNotes places a string of notes on a beat
 * line, and ParseSoundManifest builds sound entries made of layers. The two parsers report
 * mistakes by throwing ManifestError, whereas NoteFrequency answers with a negative number.
 */
#include "tools/soundgen/SoundManifest.h"

#include <gtest/gtest.h>

using namespace rrtools::sound;
using rrtools::ManifestError;

namespace {

TEST(NoteFrequency, EqualTemperamentFromA4) {
  EXPECT_FLOAT_EQ(NoteFrequency("A4"), 440.0f);
  // C4 lies nine semitones below A4: 440 * 2^(-9/12) = 261.626.
  EXPECT_NEAR(NoteFrequency("C4"), 261.626f, 0.01f);
  EXPECT_NEAR(NoteFrequency("C#5"), NoteFrequency("Db5"), 0.001f);
  EXPECT_NEAR(NoteFrequency("A3"), 220.0f, 0.001f);
  // A name needs a letter from A to G and an octave of one digit, so both "A" and "A44" fail.
  for (const char* bad : {"", "H4", "A", "A44", "Ax4", "4"}) EXPECT_LT(NoteFrequency(bad), 0) << bad;
}

TEST(ParseNotes, LengthsCarryOverAndChordsAndRestsTakeTime) {
  // A note without a length takes that of the one before, rests included. C4 starts at 0 for 0.5,
  // E4 at 0.5 for 0.5, the rest at 1 for 2, the chord at 3 for an inherited 2, and A4 at 5. The
  // bar line makes no entry and takes no time.
  auto notes = ParseNotes("C4:0.5 E4 | R:2 C4+E4+G4 A4:1", 0);
  ASSERT_EQ(notes.size(), 5u);
  EXPECT_FLOAT_EQ(notes[1].beats, 0.5f);
  EXPECT_FLOAT_EQ(notes[1].beat, 0.5f);
  EXPECT_TRUE(notes[2].freqs.empty());
  EXPECT_FLOAT_EQ(notes[3].beat, 3.0f);
  EXPECT_EQ(notes[3].freqs.size(), 3u);
  EXPECT_FLOAT_EQ(notes[3].beats, 2.0f);
  EXPECT_FLOAT_EQ(notes[4].beat, 5.0f);

  // The second argument transposes in semitones; 12 is an octave, so 440 becomes 880.
  auto up = ParseNotes("A4", 12);
  EXPECT_NEAR(up[0].freqs[0], 880.0f, 0.01f);
  EXPECT_THROW(ParseNotes("C4:x", 0), ManifestError);
  EXPECT_THROW(ParseNotes("C4 Q4", 0), ManifestError);
  EXPECT_THROW(ParseNotes("C4+", 0), ManifestError);
}

TEST(ParseSoundManifest, OneLayerShorthandAndLayerLists) {
  auto sounds = ParseSoundManifest(R"({ "sounds": [
    { "name": "click", "kind": "noise", "duration": 0.02, "volume": 0.5 },
    { "name": "tune", "loop": true, "layers": [
      { "kind": "melody", "tempo": 60, "notes": "C4 D4 E4:2" },
      { "kind": "speech", "text": "你好", "voice": "cmn+f2", "at": 1 } ] } ] })");
  ASSERT_EQ(sounds.size(), 2u);
  // An entry with its own "kind" and no "layers" becomes a sound with a single layer.
  EXPECT_EQ(sounds[0].layers.size(), 1u);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.5f);
  EXPECT_FALSE(sounds[0].HasSpeech());
  EXPECT_TRUE(sounds[1].loop);
  EXPECT_TRUE(sounds[1].HasSpeech());
  // At tempo 60 a beat lasts one second: 1 + 1 + 2 = 4 seconds.
  EXPECT_FLOAT_EQ(sounds[1].layers[0].NominalLength(), 4.0f);
}

TEST(ParseSoundManifest, MistakesNameTheEntryAndTheField) {
  // "either" covers two opposite mistakes: giving both "kind" and "layers", or neither. Unknown
  // keys are errors too, which is how "frequency" gets reported.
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
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that each case starts empty; if nothing is thrown it stays empty
    // and the check below fails.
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
