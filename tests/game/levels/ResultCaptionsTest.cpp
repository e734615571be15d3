// Every failing walkthrough ends on a result popup that tells its own story: it checks the
// caption's row with `expect caption`, rows of different causes never read the same in any
// language, and a level's own picture of a cause carries that cause's row name. (The walkthroughs
// themselves run as ctests; here are the scripts, the table and the picture sources.)
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtil.h"
#include "game/play/LTLocalization.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) { return engine::FileUtil::ReadAllText(p.string()).value_or(""); }

struct Walkthrough {
  std::string name;
  int level = 0;
  bool pass = false;
};

// Whitespace-separated words of `text` from `pos` on, up to the first ')'.
std::vector<std::string> WordsUntilParen(const std::string& text, size_t pos) {
  std::vector<std::string> words;
  const size_t end = text.find(')', pos);
  std::istringstream in(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The walkthroughs as tests/levels_walkthrough*.cmake register them: rr_level_walkthrough(NAME LEVEL
// pass|fail …). (Plain string scanning: std::regex trips GCC 12's uninitialised-use warning under
// the sanitizers.)
std::vector<Walkthrough> Registered() {
  std::vector<Walkthrough> out;
  const std::string call = "rr_level_walkthrough(";
  for (const auto& entry : fs::directory_iterator(fs::path(RR_SOURCE_DIR) / "tests")) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("levels_walkthrough", 0) != 0 || entry.path().extension() != ".cmake") continue;
    const std::string text = ReadFile(entry.path());
    for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
      const size_t lineStart = text.rfind('\n', at);
      const size_t first = text.find_first_not_of(" \t", lineStart == std::string::npos ? 0 : lineStart + 1);
      if (first != at) continue;  // in a comment, or inside the function's own definition
      const std::vector<std::string> w = WordsUntilParen(text, at + call.size());
      if (w.size() < 3 || (w[2] != "pass" && w[2] != "fail") ||
          w[1].find_first_not_of("0123456789") != std::string::npos)
        continue;
      out.push_back({w[0], std::stoi(w[1]), w[2] == "pass"});
    }
  }
  return out;
}

// The row a script's `expect caption` names ("" without one).
std::string ExpectedCaption(const std::string& script) {
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string a, b, key;
    if (words >> a >> b >> key && a == "expect" && b == "caption") return key;
  }
  return {};
}

// Every row of every localisation fragment: key → one text per column.
std::map<std::string, std::vector<std::string>> Rows(std::vector<std::string>& columns) {
  std::map<std::string, std::vector<std::string>> rows;
  for (const auto& entry : fs::directory_iterator(fs::path(RR_SOURCE_DIR) / "assets/tables/Localizedtest")) {
    if (entry.path().extension() != ".csv") continue;
    const auto table = LTLocalization::ParseCsv(ReadFile(entry.path()));
    if (table.empty()) continue;
    columns.assign(table[0].begin() + 1, table[0].end());
    for (size_t r = 1; r < table.size(); ++r)
      if (!table[r].empty()) rows[table[r][0]] = std::vector<std::string>(table[r].begin() + 1, table[r].end());
  }
  return rows;
}

TEST(ResultCaptions, EveryFailingWalkthroughChecksItsOwnLevelsRow) {
  const std::vector<Walkthrough> all = Registered();
  ASSERT_FALSE(all.empty()) << "no walkthrough registrations found under tests/";
  std::vector<std::string> columns;
  const auto rows = Rows(columns);
  for (const Walkthrough& w : all) {
    if (w.pass) continue;
    const fs::path script = fs::path(RR_SOURCE_DIR) / "tests/scripts/levels" / (w.name + ".txt");
    const std::string text = ReadFile(script);
    // A walkthrough that leaves without a result (level 1 has no way to fail) has no caption to check.
    if (text.find("OverNode") == std::string::npos) continue;
    const std::string key = ExpectedCaption(text);
    EXPECT_FALSE(key.empty()) << script << ": a failing walkthrough checks its caption (expect caption over" << w.level
                              << "_CAUSE)";
    if (key.empty()) continue;
    EXPECT_EQ(key.rfind("over" + std::to_string(w.level) + "_", 0), 0u)
        << script << ": " << key << " is another level's row";
    EXPECT_TRUE(rows.count(key)) << script << ": no row " << key << " in assets/tables/Localizedtest";
  }
}

TEST(ResultCaptions, DifferentCausesNeverReadTheSame) {
  std::vector<std::string> columns;
  const auto rows = Rows(columns);
  std::set<std::string> failures;  // the rows failing walkthroughs end on: each a cause of its own
  for (const Walkthrough& w : Registered())
    if (!w.pass)
      if (std::string key =
              ExpectedCaption(ReadFile(fs::path(RR_SOURCE_DIR) / "tests/scripts/levels" / (w.name + ".txt")));
          rows.count(key))
        failures.insert(key);
  for (size_t c = 0; c < columns.size(); ++c) {
    std::map<std::string, std::string> seen;  // text → the first row that had it
    for (const std::string& key : failures) {
      const auto& texts = rows.at(key);
      if (c >= texts.size()) continue;
      EXPECT_FALSE(texts[c].empty()) << key << " has no " << columns[c] << " text";
      auto [it, fresh] = seen.emplace(texts[c], key);
      EXPECT_TRUE(fresh) << key << " and " << it->second << " both read \"" << texts[c] << "\" in " << columns[c];
    }
  }
}

// A level's own result picture is found by the name "over<N>_<cause>", the same key as the caption
// row of that cause; one whose name matches no row (a typo in the cause, another level's number)
// is never shown, and the level goes on showing the picture of another level's story.
TEST(ResultCaptions, EveryOwnResultPictureIsNamedAfterACauseWithItsCaption) {
  std::vector<std::string> columns;
  const auto rows = Rows(columns);
  int pictures = 0;
  for (const auto& sheet : fs::directory_iterator(fs::path(RR_SOURCE_DIR) / "assets/art")) {
    const fs::path over = sheet.path() / "Sprites/Over";
    if (!fs::is_directory(over)) continue;
    for (const auto& entry : fs::directory_iterator(over)) {
      const std::string stem = entry.path().stem().string();
      if (entry.path().extension() != ".svg" || stem.rfind("over", 0) != 0) continue;
      ++pictures;
      EXPECT_TRUE(rows.count(stem)) << entry.path() << ": no caption row " << stem
                                    << " in assets/tables/Localizedtest, so no cause of that name shows it";
    }
  }
  EXPECT_GT(pictures, 0) << "no level draws its own result picture under assets/art/*/Sprites/Over";
}

}  // namespace
