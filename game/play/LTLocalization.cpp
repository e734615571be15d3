/*
 * Serves translated texts from one CSV table whose first column holds the keys and whose other
 * columns each hold a language. The first lookup loads the table: the text is checked for bad
 * bytes, split by ParseCsv, checked for its shape, and turned into one key-to-text map per
 * language. Pick then selects the map of the current language, which GetText and HasText read. The
 * state belongs to the current engine runtime, and Reload empties it so that the next lookup loads
 * again.
 */
#include "game/play/LTLocalization.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "game/base/ResourcesManager.h"

namespace {

struct LocalizationState {
  bool loaded = false;
  bool languageSet = false;
  std::string language;
  std::vector<LTLocalizationData> table;
  // Points into table, so it has to be cleared or picked again whenever table changes.
  const LTLocalizationData* used = nullptr;
};

// Offset of the first byte that does not belong to a well-formed UTF-8 sequence (NUL counts as
// bad: no text holds one), or npos.
size_t FirstInvalidUtf8(std::string_view t) {
  for (size_t i = 0; i < t.size();) {
    const auto c = static_cast<unsigned char>(t[i]);
    // The lead byte's high bits give the sequence length: 0xE4 >> 4 is 0xE, so three bytes. A
    // stray continuation byte such as 0x80 matches no pattern and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Leads 0xC0 and 0xC1 could only encode ASCII in two bytes, which UTF-8 forbids. The length
    // test also keeps the loops below from reading past the end of a cut-off sequence.
    if (c == 0 || n == 0 || (n == 2 && c < 0xC2) || i + n > t.size()) return i;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) return i;
    if (n == 3) {
      const auto c1 = static_cast<unsigned char>(t[i + 1]);
      if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) return i;  // overlong, surrogate
    } else if (n == 4) {
      const auto c1 = static_cast<unsigned char>(t[i + 1]);
      // Rejects four-byte forms of values that fit in three, and values above U+10FFFF.
      if (c > 0xF4 || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90)) return i;
    }
    i += n;
  }
  return std::string_view::npos;
}

LocalizationState& State() { return engine::Runtime::Current().Get<LocalizationState>(); }

// A language without a column leaves used null, and every GetText then answers with the
// "[NoDefine]" form.
void Pick(LocalizationState& s) {
  s.used = nullptr;
  for (const LTLocalizationData& column : s.table)
    if (column.LanguageType == s.language) {
      s.used = &column;
      return;
    }
}

void Load(LocalizationState& s) {
  // Set before anything can fail, so a missing table is reported once and not looked for again on
  // each lookup until Reload.
  s.loaded = true;
  s.table.clear();
  // A language chosen through SetLanguage before the first load is kept.
  if (!s.languageSet) s.language = LTLocalization::DeviceLanguageCode();
  const std::string text = ResourcesManager::Instance().GetJson("Localizedtest");
  if (text.empty()) {
    Debug::LogError("[ERROR] LTLocalization: no table Localizedtest");
    Pick(s);
    return;
  }
  std::vector<std::string> problems;
  // Bad bytes are only reported; the table is still parsed and used.
  if (const size_t bad = FirstInvalidUtf8(text); bad != std::string::npos)
    problems.push_back(
        "bytes that are not UTF-8 text at byte " + std::to_string(bad) + " (line " +
        std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bad), '\n')) + ")");
  const auto rows = LTLocalization::ParseCsv(text, &problems);
  if (rows.empty()) problems.push_back("no rows");
  else if (rows[0].empty() || rows[0][0] != "key" || rows[0].size() < 2)
    problems.push_back("the first row is not a header \"key,CN,JP,KR,EN\"");
  if (!rows.empty()) {
    size_t shortRows = 0;
    std::string first;
    // The count goes up for each short row, but only the first is described. Index r counts from 0
    // with the header at 0, hence r + 1 in the message.
    for (size_t r = 1; r < rows.size(); ++r)
      if (rows[r].size() < rows[0].size() && shortRows++ == 0)
        first = "row " + std::to_string(r + 1) + ", key '" + (rows[r].empty() ? "" : rows[r][0]) + "', has " +
                std::to_string(rows[r].size());
    if (shortRows > 0)
      problems.push_back(std::to_string(shortRows) + " row" + (shortRows == 1 ? " lacks" : "s lack") +
                         " columns of the header's " + std::to_string(rows[0].size()) + " (the first: " + first +
                         "); their texts show as [NoDefine]");
    // A comma left outside quotes splits a text in two and pushes its tail into the next
    // language's column, which then reads as the wrong language without any other sign.
    size_t longRows = 0;
    std::string firstLong;
    for (size_t r = 1; r < rows.size(); ++r)
      if (rows[r].size() > rows[0].size() && longRows++ == 0)
        firstLong =
            "row " + std::to_string(r + 1) + ", key '" + rows[r][0] + "', has " + std::to_string(rows[r].size());
    if (longRows > 0)
      problems.push_back(std::to_string(longRows) + " row" + (longRows == 1 ? " has" : "s have") +
                         " more fields than the header's " + std::to_string(rows[0].size()) +
                         " (the first: " + firstLong + "): a comma outside quotes?");
  }
  // Said once per problem, so a broken table is found without hunting for why hints read "[NoDefine]".
  for (const std::string& p : problems) Debug::LogError("[ERROR] LTLocalization: table Localizedtest: " + p);
  if (rows.empty()) {
    Pick(s);
    return;
  }
  const auto& header = rows[0];
  // Builds one map per header column after the key. Fields beyond the header's width are never
  // read, and the repeated-key warning is tied to column 1 so that it is not given again for each
  // language.
  for (size_t c = 1; c < header.size(); ++c) {
    LTLocalizationData column;
    column.LanguageType = header[c];
    for (size_t r = 1; r < rows.size(); ++r) {
      const auto& row = rows[r];
      // A row too short for this column is skipped here only; its key still works in the languages
      // it does reach.
      if (row.empty() || row[0].empty() || c >= row.size()) continue;
      // The first row of a key wins; a repeated key is a mistake in the table, not a reason to
      // lose the whole language.
      if (!column.LanguageData.emplace(row[0], row[c]).second && c == 1)
        Debug::LogWarning("LTLocalization: key " + row[0] + " appears twice; the first row is used");
    }
    s.table.push_back(std::move(column));
  }
  // Picked only once the table is complete, since push_back may move the columns and leave an
  // earlier pointer dangling.
  Pick(s);
}

LocalizationState& Loaded() {
  LocalizationState& s = State();
  if (!s.loaded) Load(s);
  return s;
}

}  // namespace

std::string LTLocalizationData::ToString() const {
  std::string out = "LanguageType:" + LanguageType;
  for (const auto& [key, value] : LanguageData) out += "\nKey:[" + key + "]|Value:[" + value + "]";
  return out;
}

std::string LTLocalization::DeviceLanguageCode() {
  using L = engine::SystemLanguage;
  switch (engine::Application::systemLanguage()) {
    case L::Chinese:
    case L::ChineseSimplified:
    case L::ChineseTraditional: return "CN";
    case L::Japanese: return "JP";
    case L::Korean: return "KR";
    default: return "EN";
  }
}

std::string LTLocalization::GetText(const std::string& key) {
  const LocalizationState& s = Loaded();
  if (s.used)
    if (auto it = s.used->LanguageData.find(key); it != s.used->LanguageData.end()) return it->second;
  return "[NoDefine]" + key;
}

// A key whose text is empty still counts as present.
bool LTLocalization::HasText(const std::string& key) {
  const LocalizationState& s = Loaded();
  return s.used && s.used->LanguageData.count(key) != 0;
}

const std::string& LTLocalization::Language() { return Loaded().language; }

void LTLocalization::SetLanguage(const std::string& code) {
  LocalizationState& s = State();
  s.languageSet = true;
  s.language = code;
  // Before the first load there is nothing to pick from; Load does it with the language stored
  // here.
  if (s.loaded) Pick(s);
}

const std::vector<LTLocalizationData>& LTLocalization::Table() { return Loaded().table; }

// Also forgets a language set by SetLanguage, so the next load goes back to the device's.
void LTLocalization::Reload() {
  LocalizationState& s = State();
  s.loaded = false;
  s.languageSet = false;
  s.table.clear();
  s.used = nullptr;
}

// Walks the text once, with quoted deciding whether commas and line breaks are content or
// separators. For example, a,"x, ""y""", gives three fields: a, then x, "y", then an empty one,
// because the last comma has marked the row as started.
std::vector<std::vector<std::string>> LTLocalization::ParseCsv(std::string_view text,
                                                               std::vector<std::string>* problems) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;  // inside a quoted part
  int line = 1, quoteLine = 0;
  bool rowStarted = false;  // something (even an empty field before a comma) belongs to this row
  auto endField = [&] {
    row.push_back(std::move(field));
    field.clear();
  };
  auto endRow = [&] {
    // A blank line makes no row, so row numbers in the reported problems count parsed rows, not
    // lines of the text. A lone comma makes a row of two empty fields.
    if (rowStarted || !field.empty()) {
      endField();
      rows.push_back(std::move(row));
    }
    row.clear();
    field.clear();
    rowStarted = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\n') ++line;
    if (quoted) {
      if (ch == '"') {
        // A doubled quote inside a quoted part stands for one quote; the second is skipped so that
        // it does not close the part.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else if (ch == '\r') {
        // CR and CRLF inside quotes are both stored as a single line feed.
        field += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        field += ch;
      }
      continue;
    }
    switch (ch) {
      case '"':
        // A quote opens a quoted part at the start of a field; elsewhere it is an ordinary
        // character (a hand-edited table with a stray quote still reads).
        if (field.empty()) {
          quoted = true;
          quoteLine = line;
        } else {
          field += ch;
        }
        rowStarted = true;
        break;
      case ',':
        endField();
        rowStarted = true;
        break;
      case '\r':
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        endRow();
        break;
      case '\n': endRow(); break;
      default:
        field += ch;
        rowStarted = true;
        break;
    }
  }
  if (quoted && problems)
    problems->push_back("the quoted field opened on line " + std::to_string(quoteLine) +
                        " is never closed: it takes in the rest of the table");
  // Stores a last row that has no line break after it, including what an unclosed quote has
  // gathered.
  endRow();
  return rows;
}
