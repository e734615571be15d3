/*
 * Turns the text of a sound manifest into a checked list of clips, each with its layers and a
 * fingerprint of the JSON it came from. ParseSoundManifest checks an entry's shape, splits one
 * with per-language values into a JSON copy per language through ResolveLayer, and only then hands
 * the layers to ParseLayer, which therefore expects plain values. ParseLayer checks ranges and
 * passes melody text to ParseNotes, which gets its pitches from NoteFrequency. A Where travels
 * along so that a mistake is reported with its place; the first one ends the whole parse and no
 * clips are returned.
 */
#include "tools/soundgen/SoundManifest.h"

#include <cmath>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "tools/common/Files.h"
#include "tools/common/ManifestJson.h"

using nlohmann::json;

namespace rrtools::sound {

namespace {

// Holds the place in the manifest for messages: prefix "sounds[3] (jump): " and field "gain" give
// "sounds[3] (jump): gain: expected a number", and an empty field drops the middle part. Fail
// never returns, so the parsers below can end in a call to it without a return statement, and code
// after a check can rely on the value.
struct Where {
  std::string prefix;
  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw ManifestError(prefix + (field.empty() ? "" : field + ": ") + what);
  }
};

// An entry with "kind" holds these keys side by side with those of kEntryKeys, so the two sets
// must share no name. A new layer key has to be added here as well as read in ParseLayer, or it is
// refused as unknown.
const std::set<std::string> kLayerKeys = {
    "kind",   "at",        "gain",        "duration",   "repeat",   "interval", "freq",    "to",
    "curve",  "wave",      "pulse_width", "harmonics",  "envelope", "vibrato",  "tremolo", "color",
    "filter", "grain",     "decay",       "brightness", "partials", "tempo",    "notes",   "instrument",
    "gate",   "transpose", "text",        "voice",      "pitch",    "speed",    "lang"};
const std::set<std::string> kEntryKeys = {"name", "volume", "loop", "length", "layers"};

// The game's languages; the first is the default clip, the others its variants.
const char* const kLanguages[] = {"ch", "en", "jp"};
// Layer keys that may be given once per language, {"ch": …, "en": …, "jp": …}.
const char* const kPerLanguageKeys[] = {"text", "voice", "pitch", "speed"};

bool IsLanguage(const std::string& s) {
  for (const char* l : kLanguages)
    if (s == l) return true;
  return false;
}

float Num(const json& j, const char* field, const Where& w, float lo, float hi) {
  if (!j.is_number()) w.Fail(field, "expected a number");
  float v = j.get<float>();
  if (!std::isfinite(v) || v < lo || v > hi) {
    w.Fail(field, "value " + j.dump() + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
  }
  return v;
}

void Pair(const json& j, const char* field, const Where& w, float& a, float& b, float hiA, float hiB) {
  if (!j.is_array() || j.size() != 2) w.Fail(field, "expected [rate, depth]");
  a = Num(j[0], field, w, 0, hiA);
  b = Num(j[1], field, w, 0, hiB);
}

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

// Expects a layer already resolved for one language; a per-language object left in "text" or
// "pitch" would fail as the wrong type. Keys are read whatever the kind is, so a "tempo" on a tone
// is still range-checked and stored. Absent keys keep the defaults of Layer, apart from those the
// kind changes.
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
  // Defaults that depend on the kind go in before the other keys are read, so an explicit "decay"
  // or "envelope" still overrides them.
  if (l.kind == Kind::Bell) l.decay = 1.2f;
  if (l.kind == Kind::Noise) l.envelope = Envelope{0.005f, 0.05f, 0.8f, 0.08f};

  if ((it = j.find("at")) != j.end()) l.at = Num(*it, "at", w, 0, 120);
  if ((it = j.find("gain")) != j.end()) l.gain = Num(*it, "gain", w, 0, 10);
  if ((it = j.find("duration")) != j.end()) l.duration = Num(*it, "duration", w, 0.001f, 60);
  if ((it = j.find("repeat")) != j.end()) {
    // The type test comes first, since get<int> on a string would throw the JSON library's own
    // exception instead of a ManifestError. 2.0 is refused too, because it parses as a
    // floating-point number.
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
    // Braced initialisers are evaluated left to right, so the first bad number is the one
    // reported. The third is a level and stops at 1; the others may reach 60.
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
    // A filter without "type" is a lowpass. Taking the default as JSON lets Str report a "type"
    // that is not a string.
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
      // Called only for its exception: a name that is none of the three above must be a wave, and
      // the returned value is dropped.
      ParseWave(l.instrument, "instrument", w);
    }
  }
  if ((it = j.find("gate")) != j.end()) l.gate = Num(*it, "gate", w, 0.05f, 1);
  // Read before "notes" because ParseNotes applies it while computing frequencies. The cast cuts
  // fractions towards zero: 2.7 becomes 2 and -2.7 becomes -2.
  int transpose = 0;
  if ((it = j.find("transpose")) != j.end()) transpose = static_cast<int>(Num(*it, "transpose", w, -48, 48));
  if ((it = j.find("notes")) != j.end()) {
    try {
      l.notes = ParseNotes(Str(*it, "notes", w), transpose);
    } catch (const ManifestError& e) {
      // ParseNotes sees only the text and can name just the bad token, so the clip and field are
      // added here.
      w.Fail("notes", e.what());
    }
  }
  // Tests the parsed notes, not the key, so text holding only spaces and "|" is refused as well.
  // Rests count as notes and pass.
  if (l.kind == Kind::Melody && l.notes.empty()) w.Fail("notes", "a melody needs notes");
  if ((it = j.find("text")) != j.end()) l.text = Str(*it, "text", w);
  if ((it = j.find("voice")) != j.end()) {
    l.voice = Str(*it, "voice", w);
    for (char c : l.voice) {
      // The cast matters: isalnum is undefined for a negative char, which a UTF-8 byte can be.
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '_') {
        w.Fail("voice", "letters, digits, '-', '+' and '_' only");
      }
    }
    if (l.voice.empty() || l.voice[0] == '-') w.Fail("voice", "must start with a letter");
  }
  if ((it = j.find("pitch")) != j.end()) l.pitch = static_cast<int>(Num(*it, "pitch", w, 0, 99));
  if ((it = j.find("speed")) != j.end()) l.speed = static_cast<int>(Num(*it, "speed", w, 80, 450));
  if (l.kind == Kind::Speech && l.text.empty()) w.Fail("text", "speech needs a text");
  return l;
}

// As '@' is not allowed, a plain name can never equal the NAME@en form that FileName builds for a
// variant.
bool IsIdentifier(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// One such layer is enough to split the whole clip into a file per language. "lang" counts by
// itself, even when the layer's text is a plain string.
bool SpeaksPerLanguage(const json& layer) {
  if (layer.contains("lang")) return true;
  for (const char* k : kPerLanguageKeys)
    if (auto it = layer.find(k); it != layer.end() && it->is_object()) return true;
  return false;
}

// The languages a layer sounds in: all of them, or those its "lang" names.
std::set<std::string> LayerLanguages(const json& layer, const Where& w) {
  auto it = layer.find("lang");
  if (it == layer.end()) return {std::begin(kLanguages), std::end(kLanguages)};
  // A single name is treated as a list of one, so "en" and ["en"] mean the same. Repeated names
  // collapse in the set.
  std::vector<json> names = it->is_array() ? std::vector<json>(it->begin(), it->end()) : std::vector<json>{*it};
  if (names.empty()) w.Fail("lang", "expected a language or a list of them (ch, en, jp)");
  std::set<std::string> out;
  for (const auto& n : names) {
    if (!n.is_string() || !IsLanguage(n.get<std::string>())) {
      w.Fail("lang", "unknown language " + n.dump() + " (ch, en, jp)");
    }
    out.insert(n.get<std::string>());
  }
  return out;
}

// The layer as it sounds in `lang`, every per-language value replaced by that language's; nullopt
// when the layer is not heard in it. A per-language value must name each language the layer
// sounds in, so that no clip silently falls back to another language's line.
std::optional<json> ResolveLayer(const json& layer, const std::string& lang, const Where& w) {
  // The checks run over all the layer's languages before `lang` is looked at, so a mistake is
  // found even when the layer is not heard in `lang`. With "lang": ["en", "jp"] and "text": {"en":
  // "Hi", "jp": "Yo"}, "ch" gives nullopt and "en" gives the layer with "text": "Hi".
  const std::set<std::string> langs = LayerLanguages(layer, w);
  for (const char* k : kPerLanguageKeys) {
    auto it = layer.find(k);
    if (it == layer.end() || !it->is_object()) continue;
    for (auto& [l, v] : it->items()) {
      if (!IsLanguage(l)) w.Fail(k, "unknown language \"" + l + "\" (ch, en, jp)");
    }
    for (const std::string& l : langs) {
      if (!it->contains(l)) w.Fail(k, "no value for \"" + l + "\"");
    }
  }
  if (!langs.count(lang)) return std::nullopt;
  json out = layer;
  // Leaves "lang" out of the fingerprinted JSON, so adding "jp" to a layer's ["en"] does not
  // change the fingerprint of the English clip.
  out.erase("lang");
  for (const char* k : kPerLanguageKeys) {
    // The value is copied out first because it lives inside the object being overwritten. It is
    // sure to exist: the loop above has checked each language the layer sounds in.
    if (auto it = out.find(k); it != out.end() && it->is_object()) *it = json((*it)[lang]);
  }
  return out;
}

}  // namespace

std::string SoundEntry::FileName() const { return variant.empty() ? name + ".wav" : name + "@" + variant + ".wav"; }

// Covers one pass of the layer, without its "at" offset or repeats. A melody lasts until its
// latest note ends, trailing rests included: 5 beats at tempo 120 give 5 * 60 / 120 = 2.5 seconds.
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

// Takes a letter in either case, an optional '#' or 'b', and an octave of one digit with an
// optional '-'; anything else gives -1. "Bb3" has semitone 11 - 1 = 10, so midi is (3 + 1) * 12 +
// 10 = 58, eleven semitones below A4 (69, 440 Hz), or about 233.1 Hz. "Cb4" needs no special case:
// its semitone of -1 lands on B3.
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

// Notes follow one another, and a length holds until the next one is given, even when a rest gave
// it. "C4:2 E4+G4 R:0.5 | D4" puts C4 at beat 0 for 2 beats, the chord at 2 for 2, a rest at 4 for
// 0.5 and D4 at 4.5 for 0.5. Empty text gives an empty list.
std::vector<Note> ParseNotes(std::string_view text, int transpose) {
  std::vector<Note> notes;
  float beat = 0, length = 1;
  size_t i = 0;
  const float shift = std::pow(2.0f, static_cast<float>(transpose) / 12.0f);
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::string_view token = text.substr(start, i - start);
    // The token is empty when only spaces were left at the end of the text. "|" is a bar mark for
    // the reader and takes no time.
    if (token.empty() || token == "|") continue;
    std::string_view pitch = token;
    if (size_t colon = token.find(':'); colon != std::string_view::npos) {
      pitch = token.substr(0, colon);
      std::string len(token.substr(colon + 1));
      char* end = nullptr;
      float v = std::strtof(len.c_str(), &end);
      // Written as !(v > 0) so that "nan", which strtof accepts, is refused too. The *end test
      // catches trailing text such as "2x".
      if (len.empty() || *end != '\0' || !(v > 0) || v > 64) {
        throw ManifestError("bad length in \"" + std::string(token) + "\"");
      }
      length = v;
    }
    Note n;
    n.beat = beat;
    n.beats = length;
    // A rest is stored as a note without frequencies, so it still takes up its beats.
    if (pitch != "R" && pitch != "r") {
      size_t p = 0;
      // The <= gives an empty last name one more turn, so "C4+" and ":2" fail as bad notes instead
      // of passing unnoticed.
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
    auto name = e.find("name");
    if (name == e.end() || !name->is_string() || !IsIdentifier(name->get<std::string>())) {
      w.Fail("name", "expected the clip's name (letters, digits and '_')");
    }
    w.prefix = "sounds[" + std::to_string(i) + "] (" + name->get<std::string>() + "): ";
    if (!seen.insert(name->get<std::string>()).second) w.Fail("name", "already made by an earlier entry");

    bool single = e.contains("kind");
    // The two flags are equal when both keys are present or both are missing, and either is a
    // mistake.
    if (single == e.contains("layers")) w.Fail("", "give either \"kind\" (one layer) or \"layers\"");
    for (auto& [k, v] : e.items()) {
      if (IsComment(k) || kEntryKeys.count(k) || (single && kLayerKeys.count(k))) continue;
      w.Fail(k, "unknown key");
    }
    // The key loop above lets "lang" through, as it is a layer key. Refusing it here also ensures
    // that ResolveLayer finds a one-layer clip audible in each language.
    if (single && e.contains("lang")) w.Fail("lang", "a clip of one layer sounds in every language; give \"layers\"");

    // A clip with lines per language is one clip per language: the Chinese one under the plain
    // name, the others as NAME@en and NAME@jp, each fingerprinted on its own so that editing one
    // language's line redoes only that file.
    const json* layers = single ? nullptr : &e["layers"];
    if (layers && (!layers->is_array() || layers->empty())) w.Fail("layers", "expected a non-empty list");
    auto layerWhere = [&](size_t k) { return Where{w.prefix + "layers[" + std::to_string(k) + "]: "}; };
    bool perLanguage = single && SpeaksPerLanguage(e);
    // `layers` is null for a one-layer entry, which skips the loop. Each layer must be known to be
    // an object before its keys are searched.
    for (size_t k = 0; layers && k < layers->size(); ++k) {
      if (!(*layers)[k].is_object()) layerWhere(k).Fail("", "expected an object");
      perLanguage = perLanguage || SpeaksPerLanguage((*layers)[k]);
    }
    std::vector<std::pair<std::string, json>> variants;  // (variant, entry as it sounds there)
    if (!perLanguage) {
      variants.emplace_back("", e);
    } else {
      for (const char* lang : kLanguages) {
        json one = e;
        if (single) {
          // Dereferenced without a test because an entry without "lang" sounds in all languages,
          // so nullopt cannot come back.
          one = *ResolveLayer(e, lang, w);
        } else {
          json kept = json::array();
          for (size_t k = 0; k < layers->size(); ++k) {
            if (auto l = ResolveLayer((*layers)[k], lang, layerWhere(k))) kept.push_back(std::move(*l));
          }
          // Each language needs a clip of its own, so a list whose layers all say "lang": "en"
          // fails at "ch".
          if (kept.empty()) w.Fail("layers", std::string("no layer sounds in \"") + lang + "\"");
          one["layers"] = std::move(kept);
        }
        variants.emplace_back(std::string(lang) == kLanguages[0] ? "" : lang, std::move(one));
      }
    }

    for (const auto& [variant, v] : variants) {
      SoundEntry s;
      s.name = name->get<std::string>();
      s.variant = variant;
      // The same entry is parsed once per variant, so the variant joins the message: "sounds[2]
      // (hello, en): ".
      Where vw{variant.empty() ? w.prefix : "sounds[" + std::to_string(i) + "] (" + s.name + ", " + variant + "): "};
      if (auto it = v.find("volume"); it != v.end()) s.volume = Num(*it, "volume", vw, 0.01f, 1);
      if (auto it = v.find("loop"); it != v.end()) {
        if (!it->is_boolean()) vw.Fail("loop", "expected true or false");
        s.loop = it->get<bool>();
      }
      if (auto it = v.find("length"); it != v.end()) s.length = Num(*it, "length", vw, 0.01f, 120);

      if (single) {
        json layer = v;
        for (const auto& k : kEntryKeys) layer.erase(k);
        // Key checking is off because the entry's keys were all checked above, layer keys
        // included.
        s.layers.push_back(ParseLayer(layer, vw, false));
      } else {
        // Layer numbers are those of the manifest, not of the layers kept for this language.
        size_t kept = 0;
        // `k` counts the manifest's layers and `kept` those left in v["layers"]. The language test
        // must agree with ResolveLayer's, or the two would drift apart. With layer 1 only in "ch"
        // and layer 2 only in "en", the English clip takes k = 0 from kept 0, skips 1, and takes k
        // = 2 from kept 1, with errors naming layers[2].
        for (size_t k = 0; k < layers->size(); ++k) {
          if (perLanguage &&
              !LayerLanguages((*layers)[k], layerWhere(k)).count(variant.empty() ? kLanguages[0] : variant))
            continue;
          Where lw{vw.prefix + "layers[" + std::to_string(k) + "]: "};
          s.layers.push_back(ParseLayer(v["layers"][kept++], lw, true));
        }
      }
      // Hashes the parsed JSON as it stands for this variant. Objects are dumped with sorted keys
      // and no spacing, so reordering or reindenting the manifest changes nothing, while editing a
      // '_' comment inside the entry does.
      s.fingerprint = Hex64(Fnv1a(v.dump()));
      out.push_back(std::move(s));
    }
  }
  return out;
}

}  // namespace rrtools::sound
