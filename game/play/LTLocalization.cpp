#include "game/play/LTLocalization.h"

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
  const LTLocalizationData* used = nullptr;
};

LocalizationState& State() { return engine::Runtime::Current().Get<LocalizationState>(); }

void Pick(LocalizationState& s) {
  s.used = nullptr;
  for (const LTLocalizationData& column : s.table)
    if (column.LanguageType == s.language) {
      s.used = &column;
      return;
    }
}

void Load(LocalizationState& s) {
  s.loaded = true;
  s.table.clear();
  if (!s.languageSet) s.language = LTLocalization::DeviceLanguageCode();
  const std::string text = ResourcesManager::Instance().GetJson("Localizedtest");
  if (text.empty()) {
    Debug::LogError("[ERROR] LTLocalization: no table Localizedtest");
    Pick(s);
    return;
  }
  const auto rows = LTLocalization::ParseCsv(text);
  if (rows.empty()) {
    Pick(s);
    return;
  }
  const auto& header = rows[0];
  for (size_t c = 1; c < header.size(); ++c) {
    LTLocalizationData column;
    column.LanguageType = header[c];
    for (size_t r = 1; r < rows.size(); ++r) {
      const auto& row = rows[r];
      if (row.empty() || row[0].empty() || c >= row.size()) continue;
      // The first row of a key wins; a repeated key is a mistake in the table, not a reason to
      // lose the whole language.
      if (!column.LanguageData.emplace(row[0], row[c]).second && c == 1)
        Debug::LogWarning("LTLocalization: key " + row[0] + " appears twice; the first row is used");
    }
    s.table.push_back(std::move(column));
  }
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

const std::string& LTLocalization::Language() { return Loaded().language; }

void LTLocalization::SetLanguage(const std::string& code) {
  LocalizationState& s = State();
  s.languageSet = true;
  s.language = code;
  if (s.loaded) Pick(s);
}

const std::vector<LTLocalizationData>& LTLocalization::Table() { return Loaded().table; }

void LTLocalization::Reload() {
  LocalizationState& s = State();
  s.loaded = false;
  s.languageSet = false;
  s.table.clear();
  s.used = nullptr;
}

std::vector<std::vector<std::string>> LTLocalization::ParseCsv(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;     // inside a quoted part
  bool rowStarted = false; // something (even an empty field before a comma) belongs to this row
  auto endField = [&] {
    row.push_back(std::move(field));
    field.clear();
  };
  auto endRow = [&] {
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
    if (quoted) {
      if (ch == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else if (ch == '\r') {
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
        if (field.empty()) quoted = true;
        else field += ch;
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
  endRow();
  return rows;
}
