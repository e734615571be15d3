// Every word the game shows belongs to the language of its column and names people and things as
// the glossary (assets/tables/glossary.csv) does.
//
// Sources: every fragment of the localisation table (the folder is read, so new fragments are
// checked the day they appear), the glossary itself, the words drawn over pictures (every art sheet's
// words.json: goods names included) and the per-language lines of the sound manifests.
//
// The glossary has the table's columns. A row "person.X" or "thing.X" gives the one word per
// language; a row "person.X.not" / "thing.X.not" lists words that crept in for the same person or
// thing and must not be used (several in a cell are separated by "|"). Two rules follow:
//  - a refused word is refused anywhere: nothing else in the game goes by it;
//  - a person (a character of the story) named in one language of a row is named, by the
//    glossary's word, in every other language of that row. Things are left out of this rule on
//    purpose: translations drop or rephrase objects all the time ("no TV!" / "见ちゃダメ"), which
//    would drown real faults; people are what players follow from level to level.
// Words are matched longest first and a match hides the text it covers, so "お兄ちゃん" never
// trips over the refused "兄", "watermelon" over "melon" or "여동생" over "동생". English matches
// whole words whatever their case (plural "s" allowed); Korean matches at the start of a word,
// so the "형" of "보상형" is no brother.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtil.h"
#include "game/play/LTLocalization.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// ---- scripts -------------------------------------------------------------------------------

enum class Script { Other, Hangul, Kana, Han, CjkPunct };

Script ScriptOf(char32_t c) {
  if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
      (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xFFA0 && c <= 0xFFDC))
    return Script::Hangul;
  if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F) ||
      (c >= 0x1B000 && c <= 0x1B16F))
    return Script::Kana;
  if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
      (c >= 0x20000 && c <= 0x2FFFF))
    return Script::Han;
  // Ideographic punctuation and full-width forms: "、。「」！？（）". Chinese and Japanese text
  // is written with them; an English or Korean text that has one was typed in the wrong layout.
  if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFF65)) return Script::CjkPunct;
  return Script::Other;
}

// What each column may not hold. Latin letters, digits, ASCII and general punctuation ("…", "—"),
// arrows and emoji are allowed everywhere: hints draw with emoji, Korean writes "TV" and "VR" in
// Latin letters, and both Chinese and Japanese use Latin brand-like words ("VR眼镜", "OK").
// Japanese may hold ideographs (kanji) but no Hangul; Chinese no kana; Korean neither kana nor
// ideographs (Hanja is not used by the game).
bool Refused(const std::string& column, Script s) {
  if (s == Script::Other) return false;
  if (column == "EN") return true;
  if (column == "CN") return s == Script::Hangul || s == Script::Kana;
  if (column == "JP") return s == Script::Hangul;
  if (column == "KR") return s != Script::Hangul;
  return false;
}

// Code points of UTF-8 text with the byte offset each starts at; a bad byte reads as U+FFFD (the
// table loader reports bad bytes itself).
struct CodePoint {
  char32_t c;
  size_t at, size;
};
std::vector<CodePoint> Decode(const std::string& t) {
  std::vector<CodePoint> out;
  for (size_t i = 0; i < t.size();) {
    const auto b = static_cast<unsigned char>(t[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > t.size()) {
      out.push_back({0xFFFD, i, 1});
      ++i;
      continue;
    }
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
    out.push_back({c, i, n});
    i += n;
  }
  return out;
}

// ---- faults --------------------------------------------------------------------------------

struct Fault {
  std::string file, key, column, word, what;
  bool operator==(const Fault&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Fault& f) {
  return o << f.file << ", " << f.key << ", " << f.column << ": \"" << f.word << "\" " << f.what;
}
std::string Lines(const std::vector<Fault>& faults) {
  std::ostringstream o;
  for (const Fault& f : faults) o << "\n  " << f;
  return o.str();
}

// One row of words a player reads: a table row, a picture's label, a voice's line.
struct Row {
  std::string file, key;
  std::map<std::string, std::string> text;  // column (CN, JP, KR, EN) → text
};

// Runs of refused characters, each reported once with its neighbours of the same kind.
void CheckScripts(const Row& row, std::vector<Fault>& faults) {
  for (const auto& [column, text] : row.text) {
    const auto cps = Decode(text);
    for (size_t i = 0; i < cps.size();) {
      if (!Refused(column, ScriptOf(cps[i].c))) {
        ++i;
        continue;
      }
      size_t j = i;
      // A run goes on over spaces between refused characters, so a Korean sentence in English is
      // one fault, not one per word.
      while (j < cps.size() && (Refused(column, ScriptOf(cps[j].c)) ||
                                (cps[j].c == ' ' && j + 1 < cps.size() && Refused(column, ScriptOf(cps[j + 1].c)))))
        ++j;
      faults.push_back({row.file, row.key, column, text.substr(cps[i].at, cps[j - 1].at + cps[j - 1].size - cps[i].at),
                        "is not written in this column's script"});
      i = j;
    }
  }
}

// Japanese may hold ideographs, so a Chinese text copied into the Japanese column passes the
// script check; the same text in both columns gives it away. A word or two (仙丹, 猪八戒) is
// legitimately written alike, a phrase of four ideographs or more is not.
void CheckUntranslated(const Row& row, std::vector<Fault>& faults) {
  auto cn = row.text.find("CN"), jp = row.text.find("JP");
  if (cn == row.text.end() || jp == row.text.end() || cn->second != jp->second) return;
  const auto cps = Decode(jp->second);
  if (std::count_if(cps.begin(), cps.end(), [](const CodePoint& p) { return ScriptOf(p.c) == Script::Han; }) >= 4)
    faults.push_back({row.file, row.key, "JP", jp->second, "is the Chinese text, untranslated"});
}

// ---- the glossary --------------------------------------------------------------------------

struct Word {
  std::string text, entry;  // entry without ".not"
  bool refused = false;
};

struct Glossary {
  std::map<std::string, std::vector<Word>> words;                 // column → words, longest first
  std::map<std::string, std::map<std::string, std::string>> use;  // entry → column → the word to use

  static Glossary Read(const std::string& csv, std::vector<std::string>* problems) {
    Glossary g;
    const auto rows = LTLocalization::ParseCsv(csv, problems);
    if (rows.empty()) return g;
    const auto& header = rows[0];
    for (size_t r = 1; r < rows.size(); ++r) {
      const auto& row = rows[r];
      if (row.empty() || row[0].empty()) continue;
      const bool refused = row[0].size() > 4 && row[0].ends_with(".not");
      const std::string entry = refused ? row[0].substr(0, row[0].size() - 4) : row[0];
      for (size_t c = 1; c < header.size() && c < row.size(); ++c) {
        const std::string& cell = row[c];
        for (size_t from = 0; from <= cell.size();) {
          size_t bar = cell.find('|', from);
          if (bar == std::string::npos) bar = cell.size();
          if (bar > from) g.words[header[c]].push_back({cell.substr(from, bar - from), entry, refused});
          from = bar + 1;
        }
        if (!refused) g.use[entry][header[c]] = cell;
      }
    }
    for (auto& [column, list] : g.words)
      std::stable_sort(list.begin(), list.end(),
                       [](const Word& a, const Word& b) { return a.text.size() > b.text.size(); });
    return g;
  }

  // The glossary words that `text` uses, each match hiding what it covers from shorter words.
  std::vector<Word> Find(const std::string& column, const std::string& text) const {
    std::vector<Word> found;
    auto it = words.find(column);
    if (it == words.end()) return found;
    const bool latin = column == "EN", hangul = column == "KR";
    auto fold = [&](std::string s) {
      if (latin)
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      return s;
    };
    const std::string original = fold(text);
    std::string open = original;  // matched bytes become NUL
    // Is the code point ending right before byte `at` (or starting at it) a letter of the
    // column's own words? Only English and Korean mark word edges.
    auto letterBefore = [&](size_t at) {
      if (at == 0) return false;
      size_t s = at - 1;
      while (s > 0 && (static_cast<unsigned char>(original[s]) & 0xC0) == 0x80) --s;
      const char32_t c = Decode(original.substr(s, at - s)).front().c;
      return latin ? (c < 0x80 && std::isalpha(static_cast<int>(c))) : hangul && ScriptOf(c) == Script::Hangul;
    };
    auto letterAt = [&](size_t at) {
      return latin && at < original.size() && std::isalpha(static_cast<unsigned char>(original[at]));
    };
    for (const Word& w : it->second) {
      const std::string needle = fold(w.text);
      for (size_t at = open.find(needle); at != std::string::npos; at = open.find(needle, at + 1)) {
        size_t end = at + needle.size();
        if (latin) {
          if (original.compare(end, 2, "es") == 0 && !letterAt(end + 2)) end += 2;
          else if (original.compare(end, 1, "s") == 0 && !letterAt(end + 1)) end += 1;
        }
        if (letterBefore(at) || letterAt(end)) continue;
        found.push_back(w);
        std::fill(open.begin() + static_cast<std::ptrdiff_t>(at), open.begin() + static_cast<std::ptrdiff_t>(end),
                  '\0');
      }
    }
    return found;
  }

  void Check(const Row& row, std::vector<Fault>& faults) const {
    std::map<std::string, std::vector<Word>> used;
    for (const auto& [column, text] : row.text) used[column] = Find(column, text);
    for (const auto& [column, list] : used)
      for (const Word& w : list)
        if (w.refused)
          faults.push_back({row.file, row.key, column, w.text,
                            "is not the glossary's word for " + w.entry + ": use \"" + Use(w.entry, column) + "\""});
    for (const auto& [column, list] : used)
      for (const Word& w : list) {
        if (w.refused || !w.entry.starts_with("person.")) continue;
        for (const auto& [other, otherList] : used) {
          if (other == column || Use(w.entry, other).empty()) continue;
          const bool named = std::any_of(otherList.begin(), otherList.end(),
                                         [&](const Word& o) { return !o.refused && o.entry == w.entry; });
          if (!named)
            faults.push_back({row.file, row.key, other, Use(w.entry, other),
                              "is missing: " + column + " names " + w.entry + " (\"" + w.text + "\")"});
        }
      }
  }

  std::string Use(const std::string& entry, const std::string& column) const {
    auto e = use.find(entry);
    if (e == use.end()) return "";
    auto c = e->second.find(column);
    return c == e->second.end() ? "" : c->second;
  }
};

// ---- reading the sources -------------------------------------------------------------------

std::string ReadFile(const fs::path& p) { return engine::FileUtil::ReadAllText(p.string()).value_or(""); }

// A table: the header names the columns; a row longer or shorter than the header lost or moved
// a text (an unquoted comma in a cell shifts every later column).
std::vector<Row> TableRows(const std::string& file, const std::string& csv, std::vector<Fault>& faults) {
  std::vector<std::string> problems;
  const auto rows = LTLocalization::ParseCsv(csv, &problems);
  for (const std::string& p : problems) faults.push_back({file, "", "", "", p});
  std::vector<Row> out;
  if (rows.empty()) return out;
  const auto& header = rows[0];
  for (size_t r = 1; r < rows.size(); ++r) {
    const auto& fields = rows[r];
    Row row{file, fields.empty() ? "" : fields[0], {}};
    if (fields.size() != header.size())
      faults.push_back({file, row.key, "", std::to_string(fields.size()) + " fields",
                        "where the header has " + std::to_string(header.size()) + " (a comma outside quotes?)"});
    for (size_t c = 1; c < header.size() && c < fields.size(); ++c) row.text[header[c]] = fields[c];
    out.push_back(std::move(row));
  }
  return out;
}

// The art and sound sources say "ch", "en", "jp" where the table says CN, EN, JP.
std::string Column(const std::string& language) {
  if (language == "ch") return "CN";
  if (language == "en") return "EN";
  if (language == "jp") return "JP";
  if (language == "ko") return "KR";
  return language;
}

// A picture of "Langs/" named with a language prefix is a title for a device language
// ("Langs/ko_mz"): its words are shown in that language only, whatever the other columns say.
// The unprefixed ones ("Langs/hint") serve every game language like any other picture.
std::optional<std::string> OwnColumn(const std::string& path) {
  const std::string langs = "Sprites/Langs/";
  if (!path.starts_with(langs)) return std::nullopt;
  const std::string name = path.substr(langs.size());
  const size_t cut = name.find_first_of("_0123456789");
  if (cut == std::string::npos) return std::nullopt;
  return Column(name.substr(0, cut));
}

// The words of one art sheet's words.json, a row per picture.
void WordRows(const std::string& file, const json& j, std::vector<Row>& out) {
  if (!j.is_object()) return;
  for (const auto& [path, entry] : j.items()) {
    if (!entry.is_object() || !entry.contains("text") || !entry["text"].is_object()) continue;
    Row row{file, path, {}};
    const std::optional<std::string> own = OwnColumn(path);
    for (const auto& [language, text] : entry["text"].items()) {
      if (!text.is_string()) continue;
      if (!own) row.text[Column(language)] = text.get<std::string>();
      // A language the game has no column of its own for (the Korean title) shows the same words
      // whatever the game's language: any of them is the picture's.
      else if (Column(language) == *own || !row.text.contains(*own)) row.text[*own] = text.get<std::string>();
    }
    out.push_back(std::move(row));
  }
}

// Spoken lines given per language ("text": {"ch": …, "en": …, "jp": …}), or a line for the
// languages its layer names ("lang": "jp" or ["ch", "en"]); a line for no language in particular
// is the voice's own and says nothing about a column. Rows are named by the nearest entry name.
void VoiceRows(const std::string& file, const json& j, const std::string& name, std::vector<Row>& out) {
  if (j.is_object()) {
    const std::string here = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : name;
    if (auto text = j.find("text"); text != j.end()) {
      Row row{file, here, {}};
      if (text->is_object()) {
        for (const auto& [language, line] : text->items())
          if (line.is_string()) row.text[Column(language)] = line.get<std::string>();
      } else if (text->is_string() && j.contains("lang")) {
        const json& lang = j["lang"];
        for (const json& l : lang.is_array() ? lang : json::array({lang}))
          if (l.is_string()) row.text[Column(l.get<std::string>())] = text->get<std::string>();
      }
      if (!row.text.empty()) out.push_back(std::move(row));
    }
    for (const auto& [k, v] : j.items()) VoiceRows(file, v, here, out);
  } else if (j.is_array()) {
    for (const auto& v : j) VoiceRows(file, v, name, out);
  }
}

std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> files;
  if (fs::is_directory(dir))
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// ---- tests ---------------------------------------------------------------------------------

TEST(LocalizedWords, EachColumnHoldsItsOwnLanguage) {
  struct Case {
    const char* column;
    const char* text;
    const char* refused;  // the run reported, or "" when the text is fine
  };
  const Case cases[] = {
      {"EN", "Hot or cold: which one does your brother need?", ""},
      {"EN", "🎾 → 🐕 → 🎮 → 📺  🚫 😴… (×2) — VR", ""},
      {"EN", " 형에게 필요한 건 어느 쪽일까요?", "형에게 필요한 건 어느 쪽일까요"},
      {"EN", "Tap the リモコン", "リモコン"},
      {"EN", "Drag the 遥控器", "遥控器"},
      {"EN", "Quit？", "？"},
      {"CN", "把VR眼镜拖到电视上。", ""},
      {"CN", "把リモコン拖到电视上", "リモコン"},
      {"CN", "리모컨", "리모컨"},
      {"JP", "お兄ちゃんに冷たい水を。", ""},
      {"JP", "형에게", "형에게"},
      {"KR", "TV로 끌어다 놓으세요…… (6시)", ""},
      {"KR", "리모컨을 テレビへ", "テレビへ"},
      {"KR", "리모컨을 電視", "電視"},
      {"KR", "안 돼요。", "。"},
  };
  for (const Case& c : cases) {
    std::vector<Fault> faults;
    CheckScripts({"f.csv", "k", {{c.column, c.text}}}, faults);
    if (*c.refused == 0) {
      EXPECT_TRUE(faults.empty()) << c.column << " " << c.text << Lines(faults);
    } else {
      ASSERT_EQ(faults.size(), 1u) << c.column << " " << c.text << Lines(faults);
      EXPECT_EQ(faults[0].word, c.refused) << c.text;
    }
  }
  std::vector<Fault> faults;
  for (const Row& row : {Row{"f.csv", "same word", {{"CN", "仙丹"}, {"JP", "仙丹"}}},
                         Row{"f.csv", "copied", {{"CN", "把遥控器拖到电视上"}, {"JP", "把遥控器拖到电视上"}}}})
    CheckUntranslated(row, faults);
  EXPECT_EQ(faults,
            (std::vector<Fault>{{"f.csv", "copied", "JP", "把遥控器拖到电视上", "is the Chinese text, untranslated"}}))
      << Lines(faults);
}

// One row of each fault the glossary catches, next to rows that look like faults and are not.
TEST(LocalizedWords, TheGlossaryCatchesWrongWordsAndPeopleLostInTranslation) {
  std::vector<std::string> problems;
  const Glossary g = Glossary::Read(
      "key,CN,JP,KR,EN\n"
      "person.brother,哥哥,お兄ちゃん,형,brother\n"
      "person.brother.not,弟弟,弟|兄,동생,little brother\n"
      "person.sister,妹妹,妹,여동생,sister\n"
      "thing.tiramisu,提拉米苏,ティラミス,티라미수,tiramisu\n"
      "thing.tiramisu.not,蛋糕,ケーキ,케이크,cake\n"
      "thing.watermelon,西瓜,スイカ,수박,watermelon\n"
      "thing.watermelon.not,,,,melon\n"
      "thing.tv,电视,テレビ,TV,TV\n",
      &problems);
  ASSERT_TRUE(problems.empty());
  std::vector<Fault> faults;
  const std::string table =
      "key,CN,JP,KR,EN\n"
      "brother,别给哥哥！,弟にはダメ！,형은 안 돼요!,Not your brother!\n"
      "cake,蛋糕给奶奶,ケーキはおばあちゃん,티라미수는 할머니,Tiramisu to Grandma\n"
      "fine,哥哥和妹妹,お兄ちゃんと妹,형과 여동생,Brothers and sisters\n"
      "melon,西瓜,スイカ,수박,Watermelons\n"
      "unsaid,给哥哥看电视,テレビを見せて,형에게 TV를,Let him watch TV\n"
      "video,激励视频,リワード動画,보상형 동영상,Rewarded video\n";
  for (const Row& row : TableRows("fixture.csv", table, faults)) g.Check(row, faults);
  const std::vector<Fault> want = {
      {"fixture.csv", "brother", "JP", "弟", "is not the glossary's word for person.brother: use \"お兄ちゃん\""},
      {"fixture.csv", "brother", "JP", "お兄ちゃん", "is missing: CN names person.brother (\"哥哥\")"},
      {"fixture.csv", "brother", "JP", "お兄ちゃん", "is missing: EN names person.brother (\"brother\")"},
      {"fixture.csv", "brother", "JP", "お兄ちゃん", "is missing: KR names person.brother (\"형\")"},
      {"fixture.csv", "cake", "CN", "蛋糕", "is not the glossary's word for thing.tiramisu: use \"提拉米苏\""},
      {"fixture.csv", "cake", "JP", "ケーキ", "is not the glossary's word for thing.tiramisu: use \"ティラミス\""},
      {"fixture.csv", "unsaid", "EN", "brother", "is missing: CN names person.brother (\"哥哥\")"},
      {"fixture.csv", "unsaid", "JP", "お兄ちゃん", "is missing: CN names person.brother (\"哥哥\")"},
      {"fixture.csv", "unsaid", "EN", "brother", "is missing: KR names person.brother (\"형\")"},
      {"fixture.csv", "unsaid", "JP", "お兄ちゃん", "is missing: KR names person.brother (\"형\")"},
  };
  EXPECT_EQ(faults, want) << Lines(faults);
}

TEST(LocalizedWords, ARowWiderThanItsHeaderIsAFault) {
  std::vector<Fault> faults;
  const auto rows = TableRows("t.csv", "key,CN,EN\nt1,一,one\nt2,二, 二, two\n", faults);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(faults,
            (std::vector<Fault>{{"t.csv", "t2", "", "4 fields", "where the header has 3 (a comma outside quotes?)"}}))
      << Lines(faults);
}

TEST(LocalizedWords, ShippedWordsAreInTheirLanguageAndFollowTheGlossary) {
  const fs::path root = fs::path(RR_SOURCE_DIR) / "assets";
  std::vector<Fault> faults;
  std::vector<std::string> problems;
  const Glossary glossary = Glossary::Read(ReadFile(root / "tables/glossary.csv"), &problems);
  for (const std::string& p : problems) faults.push_back({"glossary.csv", "", "", "", p});
  ASSERT_FALSE(glossary.words.empty()) << "no glossary at " << (root / "tables/glossary.csv");

  std::vector<Row> rows;
  auto add = [&](std::vector<Row> more) { rows.insert(rows.end(), more.begin(), more.end()); };
  const auto fragments = FilesIn(root / "tables/Localizedtest", ".csv");
  ASSERT_FALSE(fragments.empty()) << "no table fragments under " << (root / "tables/Localizedtest");
  for (const fs::path& f : fragments) add(TableRows(f.filename().string(), ReadFile(f), faults));
  std::vector<Row> glossaryRows = TableRows("glossary.csv", ReadFile(root / "tables/glossary.csv"), faults);
  for (Row& r : glossaryRows)
    for (auto& [column, text] : r.text) std::replace(text.begin(), text.end(), '|', ' ');
  for (const Row& r : glossaryRows) CheckScripts(r, faults);  // its own words are its rule

  int sheets = 0;
  for (const fs::path& f : FilesIn(root / "art", ".json")) {
    if (f.filename() != "words.json") continue;
    ++sheets;
    const std::string name = fs::relative(f, root).generic_string();
    const json j = json::parse(ReadFile(f), nullptr, false);
    if (j.is_discarded()) {
      faults.push_back({name, "", "", "", "is not JSON"});
      continue;
    }
    std::vector<Row> words;
    WordRows(name, j, words);
    add(std::move(words));
  }
  ASSERT_GT(sheets, 0) << "no words.json under " << (root / "art");
  for (const fs::path& f : FilesIn(root / "audio", ".json")) {
    const std::string name = fs::relative(f, root).generic_string();
    const json j = json::parse(ReadFile(f), nullptr, false);
    std::vector<Row> lines;
    if (!j.is_discarded()) VoiceRows(name, j, "", lines);
    add(std::move(lines));
  }

  for (const Row& row : rows) {
    CheckScripts(row, faults);
    CheckUntranslated(row, faults);
    glossary.Check(row, faults);
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " words out of place (file, row, column: word):" << Lines(faults);
}

}  // namespace
