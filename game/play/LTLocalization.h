#pragma once
// Texts in the player's language from the table "Localizedtest" under "Config": comma-separated
// values, row 0 the header (column 0 "key", then one language code per column: CN, JP, KR, EN),
// column 0 of every later row the key. Fields may be quoted ("…") and then hold commas, line
// breaks and doubled quotes (""). Loaded on first use, once per run.
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One language column of the table.
struct LTLocalizationData {
  std::string LanguageType;                         // the column's language code
  std::map<std::string, std::string> LanguageData;  // key → text

  std::string ToString() const;
};

class LTLocalization {
public:
  // The text of `key` in the language in use; "[NoDefine]" + key when the key has no text there.
  static std::string GetText(const std::string& key);
  // Whether `key` has a text in the language in use.
  static bool HasText(const std::string& key);

  // The column code for the device language: CN (Chinese of any script), JP, KR, else EN.
  static std::string DeviceLanguageCode();
  // The language column in use; by default the device's. Setting one that the table lacks leaves
  // every key undefined.
  static const std::string& Language();
  static void SetLanguage(const std::string& code);
  // Every column of the table (loading it if needed), in header order.
  static const std::vector<LTLocalizationData>& Table();
  // Forgets the loaded table and any language set by hand; the next lookup reads the asset again
  // and takes the device's language.
  static void Reload();

  // Rows of comma-separated text: fields split at commas and records at line breaks (\n, \r\n or
  // \r) outside quotes; a quoted field keeps commas and line breaks, "" stands for one quote, and
  // line breaks inside it are \n. A blank line is no record.
  // A quoted field that is never closed runs to the end of the text; `problems`, when given, gets
  // a line saying so.
  static std::vector<std::vector<std::string>> ParseCsv(std::string_view text,
                                                        std::vector<std::string>* problems = nullptr);
};
