/*
 * Turns the text of a sound manifest into SoundEntry values and checks each field on the way.
 * ParseSoundManifest walks the entries and hands each layer object to ParseLayer, which fills a
 * Layer from its defaults and passes melody text to ParseNotes and NoteFrequency. A failed check
 * throws ManifestError through a Where, which carries the position of the entry or layer, so the
 * caller gets the whole list or nothing. The ranges enforced here are what keeps later divisions
 * by tempo, frequency or decay away from zero.
 */
#include "tools/soundgen/SoundManifest.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "tools/common/Files.h"
#include "tools/common/ManifestJson.h"

using nlohmann::json;

namespace rrtools::sound {

namespace {

// Carries the position text put before each error. With a prefix of "sounds[2] (Click): ", a gain
// of 12 gives "sounds[2] (Click): gain: value 12 is outside 0.000000..10.000000"; an empty field
// name leaves that part out. Fail is noreturn, so the parse functions can end in it without
// returning a value.
struct Where {
  std::string prefix;
  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw ManifestError(prefix + (field.empty() ? "" : field + ": ") + what);
  }
};

// Must list each key that ParseLayer looks up, or a manifest using it is refused as having an
// unknown key. The check ignores the layer's kind: "tempo" on a tone is accepted and has no
// effect.
const std::set<std::string> kLayerKeys = {
    "kind", "at", "gain", "duration", "repeat", "interval", "freq", "to", "curve", "wave",
    "pulse_width", "harmonics", "envelope", "vibrato", "tremolo", "color", "filter", "grain",
    "decay", "brightness", "partials", "tempo", "notes", "instrument", "gate", "transpose", "text",
    "voice", "pitch", "speed"};
// Must share no name with kLayerKeys: in the one-layer form these keys are erased before the layer
// is parsed, so a shared one would never reach it.
const std::set<std::string> kEntryKeys = {"name", "volume", "loop", "length", "layers"};

// Both limits are inclusive, and they are compared after the conversion to float, so a manifest
// value of 0.1 passes a lower limit written 0.1f.
float Num(const json& j, const char* field, const Where& w, float lo, float hi) {
  if (!j.is_number()) w.Fail(field, "expected a number");
  float v = j.get<float>();
  if (!std::isfinite(v) || v < lo || v > hi) {
    w.Fail(field, "value " + j.dump() + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
  }
  return v;
}

// Reads a two-number list whose first number is the rate and whose second is the depth, each from
// 0 up to its own limit. A vibrato of [6, 0.3] means 6 Hz and 0.3 semitones.
void Pair(const json& j, const char* field, const Where& w, float& a, float& b, float hiA, float hiB) {
  if (!j.is_array() || j.size() != 2) w.Fail(field, "expected [rate, depth]");
  a = Num(j[0], field, w, 0, hiA);
  b = Num(j[1], field, w, 0, hiB);
}

// Serves both "wave" and "instrument"; field only decides which of them the error names.
Wave ParseWave(const std::string& s, const char* field, const Where& w) {
  if (s == "sine") return Wave::Sine;
  if (s == "triangle") return Wave::Triangle;
  if (s == "square") return Wave::Square;
  if (s == "saw") return Wave::Saw;
  if (s == "pulse") return Wave::Pulse;
  w.Fail(field, "unknown wave \"" + s + "\" (sine, triangle, square, saw, pulse)");
}

Kind ParseKind(const json& j, const Where& w) {
  if (!j.is_string()) w.Fail("kind", "expected a string");
  std::string s = j.get<std::string>();
  if (s == "tone") return Kind::Tone;
  if (s == "chirp") return Kind::Chirp;
  if (s == "noise") return Kind::Noise;
  if (s == "pluck") return Kind::Pluck;
  if (s == "bell") return Kind::Bell;
  if (s == "melody") return Kind::Melody;
  if (s == "speech") return Kind::Speech;
  w.Fail("kind", "unknown kind \"" + s + "\" (tone, chirp, noise, pluck, bell, melody, speech)");
}

std::string Str(const json& j, const char* field, const Where& w) {
  if (!j.is_string()) w.Fail(field, "expected a string");
  return j.get<std::string>();
}

// Starts from the Layer defaults and overwrites just the fields present. Keys are looked up in the
// order of this code, not of the JSON, so the kind is known before its defaults are set and the
// transposition before the notes are parsed. checkKeys is false for the one-layer form, whose keys
// ParseSoundManifest has already checked.
Layer ParseLayer(const json& j, const Where& w, bool checkKeys) {
  if (checkKeys) {
    for (auto& [k, v] : j.items()) {
      if (!IsComment(k) && !kLayerKeys.count(k)) w.Fail(k, "unknown layer key");
    }
  }
  Layer l;
  auto it = j.find("kind");
  if (it == j.end()) w.Fail("kind", "missing (tone, chirp, noise, pluck, bell, melody, speech)");
  l.kind = ParseKind(*it, w);
  // Defaults that depend on the kind go in before any field is read, so an explicit "decay" or
  // "envelope" still wins. A bell without "decay" rings for 1.2 seconds, a pluck for 0.6.
  if (l.kind == Kind::Bell) l.decay = 1.2f;
  if (l.kind == Kind::Noise) l.envelope = Envelope{0.005f, 0.05f, 0.8f, 0.08f};

  if ((it = j.find("at")) != j.end()) l.at = Num(*it, "at", w, 0, 120);
  if ((it = j.find("gain")) != j.end()) l.gain = Num(*it, "gain", w, 0, 10);
  if ((it = j.find("duration")) != j.end()) l.duration = Num(*it, "duration", w, 0.001f, 60);
  if ((it = j.find("repeat")) != j.end()) {
    // The type test comes first and refuses a number written as 2.0, which JSON parsing keeps as
    // floating point.
    if (!it->is_number_integer() || it->get<int>() < 1 || it->get<int>() > 200) {
      w.Fail("repeat", "expected a whole number 1..200");
    }
    l.repeat = it->get<int>();
  }
  if ((it = j.find("interval")) != j.end()) l.interval = Num(*it, "interval", w, 0, 60);
  if ((it = j.find("freq")) != j.end()) l.freq = Num(*it, "freq", w, 1, 20000);
  if ((it = j.find("to")) != j.end()) l.to = Num(*it, "to", w, 1, 20000);
  if ((it = j.find("curve")) != j.end()) {
    std::string c = Str(*it, "curve", w);
    if (c != "exp" && c != "linear") w.Fail("curve", "expected \"exp\" or \"linear\"");
    l.expCurve = c == "exp";
  }
  if ((it = j.find("wave")) != j.end()) l.wave = ParseWave(Str(*it, "wave", w), "wave", w);
  if ((it = j.find("pulse_width")) != j.end()) l.pulseWidth = Num(*it, "pulse_width", w, 0.01f, 0.99f);
  if ((it = j.find("harmonics")) != j.end()) {
    if (!it->is_array() || it->empty()) w.Fail("harmonics", "expected a list of amplitudes");
    for (const auto& h : *it) l.harmonics.push_back(Num(h, "harmonics", w, 0, 10));
  }
  if ((it = j.find("envelope")) != j.end()) {
    if (!it->is_array() || it->size() != 4) {
      w.Fail("envelope", "expected [attack, decay, sustain level, release]");
    }
    l.envelope = Envelope{Num((*it)[0], "envelope", w, 0, 60), Num((*it)[1], "envelope", w, 0, 60),
                          Num((*it)[2], "envelope", w, 0, 1), Num((*it)[3], "envelope", w, 0, 60)};
  }
  if ((it = j.find("vibrato")) != j.end()) Pair(*it, "vibrato", w, l.vibratoRate, l.vibratoDepth, 100, 24);
  if ((it = j.find("tremolo")) != j.end()) Pair(*it, "tremolo", w, l.tremoloRate, l.tremoloDepth, 200, 1);
  if ((it = j.find("color")) != j.end()) {
    std::string c = Str(*it, "color", w);
    if (c == "white") l.colour = NoiseColour::White;
    else if (c == "pink") l.colour = NoiseColour::Pink;
    else if (c == "brown") l.colour = NoiseColour::Brown;
    else w.Fail("color", "expected white, pink or brown");
  }
  if ((it = j.find("filter")) != j.end()) {
    if (!it->is_object()) w.Fail("filter", "expected {\"type\": ..., \"freq\": ...}");
    for (auto& [k, v] : it->items()) {
      if (k != "type" && k != "freq" && k != "to" && k != "q") w.Fail("filter", "unknown key " + k);
    }
    // A missing type means lowpass, so {"freq": 800} is a complete filter. Once a filter object is
    // present, its type is no longer None, which is what ApplyFilter tests.
    std::string t = Str(it->value("type", json("lowpass")), "filter", w);
    if (t == "lowpass") l.filter.type = FilterType::Lowpass;
    else if (t == "highpass") l.filter.type = FilterType::Highpass;
    else if (t == "bandpass") l.filter.type = FilterType::Bandpass;
    else w.Fail("filter", "type must be lowpass, highpass or bandpass");
    if (it->contains("freq")) l.filter.freq = Num((*it)["freq"], "filter.freq", w, 10, 20000);
    if (it->contains("to")) l.filter.to = Num((*it)["to"], "filter.to", w, 10, 20000);
    if (it->contains("q")) l.filter.q = Num((*it)["q"], "filter.q", w, 0.1f, 50);
  }
  if ((it = j.find("grain")) != j.end()) l.grain = Num(*it, "grain", w, 0, 20000);
  if ((it = j.find("decay")) != j.end()) l.decay = Num(*it, "decay", w, 0.01f, 30);
  if ((it = j.find("brightness")) != j.end()) l.brightness = Num(*it, "brightness", w, 0, 1);
  if ((it = j.find("partials")) != j.end()) {
    if (!it->is_array() || it->empty()) w.Fail("partials", "expected [[ratio, amplitude], ...]");
    for (const auto& p : *it) {
      if (!p.is_array() || p.size() != 2) w.Fail("partials", "expected [[ratio, amplitude], ...]");
      l.partials.emplace_back(Num(p[0], "partials", w, 0.01f, 64), Num(p[1], "partials", w, 0, 10));
    }
  }
  if ((it = j.find("tempo")) != j.end()) l.tempo = Num(*it, "tempo", w, 10, 600);
  if ((it = j.find("instrument")) != j.end()) {
    l.instrument = Str(*it, "instrument", w);
    if (l.instrument != "pluck" && l.instrument != "bell" && l.instrument != "organ") {
      // Called only for its error on an unknown name. The instrument stays a string, and
      // MelodyNote maps it to a wave when it renders.
      ParseWave(l.instrument, "instrument", w);
    }
  }
  if ((it = j.find("gate")) != j.end()) l.gate = Num(*it, "gate", w, 0.05f, 1);
  int transpose = 0;
  // The cast drops any fraction, so 1.9 shifts by one semitone.
  if ((it = j.find("transpose")) != j.end()) transpose = static_cast<int>(Num(*it, "transpose", w, -48, 48));
  if ((it = j.find("notes")) != j.end()) {
    try {
      l.notes = ParseNotes(Str(*it, "notes", w), transpose);
    } catch (const ManifestError& e) {
      // ParseNotes knows only the token at fault; rethrowing here adds the entry, layer and field.
      w.Fail("notes", e.what());
    }
  }
  // Text of nothing but spaces and "|" yields no notes and is refused here. A melody made only of
  // rests passes, since a rest is a Note too.
  if (l.kind == Kind::Melody && l.notes.empty()) w.Fail("notes", "a melody needs notes");
  if ((it = j.find("text")) != j.end()) l.text = Str(*it, "text", w);
  if ((it = j.find("voice")) != j.end()) {
    l.voice = Str(*it, "voice", w);
    for (char c : l.voice) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '_') {
        w.Fail("voice", "letters, digits, '-', '+' and '_' only");
      }
    }
    if (l.voice.empty() || l.voice[0] == '-') w.Fail("voice", "must start with a letter");
  }
  if ((it = j.find("pitch")) != j.end()) l.pitch = static_cast<int>(Num(*it, "pitch", w, 0, 99));
  if ((it = j.find("speed")) != j.end()) l.speed = static_cast<int>(Num(*it, "speed", w, 80, 450));
  // Guarantees at least one byte of text, whose first character Speak inspects.
  if (l.kind == Kind::Speech && l.text.empty()) w.Fail("text", "speech needs a text");
  return l;
}

// The clip name doubles as a file name, so dots, slashes and spaces are refused along with an
// empty name or a leading digit: "Click_1" passes, "1Click" does not.
bool IsIdentifier(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

}  // namespace

// A melody ends where its last note or rest ends, whatever its duration field says: four beats at
// tempo 120 give 4 * 60 / 120 = 2 seconds. Rests count because they carry beats as well, so a
// trailing one lengthens a loop.
float Layer::NominalLength() const {
  if (kind == Kind::Melody) {
    float beats = 0;
    for (const auto& n : notes) beats = std::max(beats, n.beat + n.beats);
    return beats * 60.0f / tempo;
  }
  return duration;
}

bool SoundEntry::HasSpeech() const {
  for (const auto& l : layers) {
    if (l.kind == Kind::Speech) return true;
  }
  return false;
}

// Converts the name to a MIDI number and then to equal temperament around A4, which is 69. "A4"
// gives (4 + 1) * 12 + 9 = 69 and 440 Hz; "Bb3" gives 4 * 12 + 11 - 1 = 58 and about 233 Hz. The
// octave is a single digit with an optional minus sign, and anything left over after it makes the
// name invalid.
float NoteFrequency(std::string_view name) {
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2) return -1;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return -1;
  int semi = kSemis[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') ++semi, ++i;
  else if (name[i] == 'b') --semi, ++i;
  if (i >= name.size()) return -1;
  bool negative = name[i] == '-';
  if (negative) ++i;
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
  int octave = (name[i] - '0') * (negative ? -1 : 1);
  int midi = (octave + 1) * 12 + semi;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Notes follow one another: each starts where the previous one ended. In "C5:0.5 E5 G5:1" the
// starts are 0, 0.5 and 1, because E5 inherits the length 0.5.
std::vector<Note> ParseNotes(std::string_view text, int transpose) {
  std::vector<Note> notes;
  float beat = 0, length = 1;
  size_t i = 0;
  // Transposing multiplies each frequency by one factor: 12 semitones double it, -12 halve it.
  const float shift = std::pow(2.0f, static_cast<float>(transpose) / 12.0f);
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::string_view token = text.substr(start, i - start);
    if (token.empty() || token == "|") continue;
    std::string_view pitch = token;
    if (size_t colon = token.find(':'); colon != std::string_view::npos) {
      pitch = token.substr(0, colon);
      std::string len(token.substr(colon + 1));
      char* end = nullptr;
      float v = std::strtof(len.c_str(), &end);
      // Written as !(v > 0) so that NaN, which strtof accepts as text, fails along with zero and
      // negatives. The test on *end refuses trailing characters, as in "0.5x".
      if (len.empty() || *end != '\0' || !(v > 0) || v > 64) {
        throw ManifestError("bad length in \"" + std::string(token) + "\"");
      }
      length = v;
    }
    Note n;
    n.beat = beat;
    n.beats = length;
    if (pitch != "R" && pitch != "r") {
      size_t p = 0;
      // Running up to and including the size makes a trailing "+" yield an empty last name, which
      // NoteFrequency refuses; "C5+" is therefore an error and not a single note.
      while (p <= pitch.size()) {
        size_t plus = pitch.find('+', p);
        if (plus == std::string_view::npos) plus = pitch.size();
        float f = NoteFrequency(pitch.substr(p, plus - p));
        if (f <= 0) throw ManifestError("bad note \"" + std::string(token) + "\"");
        n.freqs.push_back(f * shift);
        p = plus + 1;
      }
    }
    notes.push_back(std::move(n));
    beat += length;
  }
  return notes;
}

std::vector<SoundEntry> ParseSoundManifest(std::string_view text) {
  json root = ParseManifestRoot(text, {"sounds"});
  auto sounds = root.find("sounds");
  if (sounds == root.end() || !sounds->is_array()) throw ManifestError("sounds: expected a list");

  std::vector<SoundEntry> out;
  std::set<std::string> seen;
  for (size_t i = 0; i < sounds->size(); ++i) {
    const json& e = (*sounds)[i];
    Where w{"sounds[" + std::to_string(i) + "]: "};
    if (!e.is_object()) w.Fail("", "expected an object");
    SoundEntry s;
    auto name = e.find("name");
    if (name == e.end() || !name->is_string() || !IsIdentifier(name->get<std::string>())) {
      w.Fail("name", "expected the clip's name (letters, digits and '_')");
    }
    s.name = name->get<std::string>();
    // Until the name has been checked, errors can give only the index; from here on they show
    // both.
    w.prefix = "sounds[" + std::to_string(i) + "] (" + s.name + "): ";
    if (!seen.insert(s.name).second) w.Fail("name", "already made by an earlier entry");

    bool single = e.contains("kind");
    // Equality catches two mistakes at once, both keys present and neither present. Past this line
    // a non-single entry is sure to have "layers", which the const lookup below requires.
    if (single == e.contains("layers")) w.Fail("", "give either \"kind\" (one layer) or \"layers\"");
    for (auto& [k, v] : e.items()) {
      // Layer fields are allowed at entry level only in the one-layer form. Beside a "layers"
      // list, a stray "gain" is reported as unknown.
      if (IsComment(k) || kEntryKeys.count(k) || (single && kLayerKeys.count(k))) continue;
      w.Fail(k, "unknown key");
    }
    if (auto it = e.find("volume"); it != e.end()) s.volume = Num(*it, "volume", w, 0.01f, 1);
    if (auto it = e.find("loop"); it != e.end()) {
      if (!it->is_boolean()) w.Fail("loop", "expected true or false");
      s.loop = it->get<bool>();
    }
    if (auto it = e.find("length"); it != e.end()) s.length = Num(*it, "length", w, 0.01f, 120);

    if (single) {
      json layer = e;
      for (const auto& k : kEntryKeys) layer.erase(k);
      s.layers.push_back(ParseLayer(layer, w, false));
    } else {
      const json& layers = e["layers"];
      if (!layers.is_array() || layers.empty()) w.Fail("layers", "expected a non-empty list");
      for (size_t k = 0; k < layers.size(); ++k) {
        Where lw{w.prefix + "layers[" + std::to_string(k) + "]: "};
        if (!layers[k].is_object()) lw.Fail("", "expected an object");
        s.layers.push_back(ParseLayer(layers[k], lw, true));
      }
    }
    // Hashes the parsed entry, not its source text, so spacing and key order leave the fingerprint
    // unchanged while any changed value alters it. Defaults are not part of it: changing one in
    // Layer, or changing the synthesis code, leaves fingerprints as they were.
    s.fingerprint = Hex64(Fnv1a(e.dump()));
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace rrtools::sound
