/*
 * Checks the text table from raw CSV to the words on a label. ParseCsv splits the file into rows,
 * the header names one column per language, and GetText looks a key up in the column of the
 * current language. The fixture points the asset database at a small temporary table, while the
 * tests of the shipped table use the default roots. Since language and table are global, tests
 * reload after changing either, and TearDown resets the device language.
 */
#include "game/play/LTLocalization.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/play/LocalizedText.h"
#include "tests/engine/assets/TempAssets.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(LocalizedCsv, QuotedFieldsKeepCommasQuotesAndLineBreaks) {
  struct Case {
    const char* what;
    const char* text;
    Rows rows;
  };
  // Empty cells stay as empty strings, so later cells keep their column, while blank lines give no
  // row at all. A Windows line end inside quotes is stored as a plain "\n". A quote has a special
  // meaning only where it opens a field.
  const Case cases[] = {
      {"plain", "key,CN\nt1,你好\n", {{"key", "CN"}, {"t1", "你好"}}},
      {"comma", "t1,\"a, b\"", {{"t1", "a, b"}}},
      {"doubled quote", "t1,\"say \"\"hi\"\"\"", {{"t1", "say \"hi\""}}},
      {"line break", "t1,\"one\ntwo\",x\nt2,y", {{"t1", "one\ntwo", "x"}, {"t2", "y"}}},
      {"windows line ends", "t1,\"one\r\ntwo\"\r\nt2,y\r\n", {{"t1", "one\ntwo"}, {"t2", "y"}}},
      {"empty cells", "t1,,\"\"\n", {{"t1", "", ""}}},
      {"blank lines", "\n\nt1,a\n\n", {{"t1", "a"}}},
      {"stray quote inside a plain field", "t1,it\"s", {{"t1", "it\"s"}}},
      {"no final line end", "a,b", {{"a", "b"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(LTLocalization::ParseCsv(c.text), c.rows) << c.what;
}

class LTLocalizationTest : public ::testing::Test {
protected:
  // The members are built before this body runs, so the runtime and the temporary folder exist
  // when the roots are set. Row t2 stops after its Chinese cell on purpose, to serve as the
  // missing translation.
  LTLocalizationTest() {
    engine::AssetDatabase::Current().SetRoots({assets.root});
    assets.Write("Config/Localizedtest.csv",
                 "key,CN,JP,KR,EN\n"
                 "t1,\"先这样，再那样\",まず,먼저,\"First this, then \"\"that\"\"\"\n"
                 "1,\"第一行\n第二行\",一,하나,\"line one\nline two\"\n"
                 "t2,只有中文\n");
  }
  // The device language outlives the fixture, so it is put back for whichever test runs next.
  void TearDown() override { engine::Application::setSystemLanguage(engine::SystemLanguage::Unknown); }

  engine::Runtime rt;
  rrtest::TempAssets assets;
  rrtest::QuietLog quiet;
};

TEST_F(LTLocalizationTest, TheDeviceLanguagePicksTheColumn) {
  using L = engine::SystemLanguage;
  struct Case {
    L language;
    const char* code;
    const char* t1;
  };
  // All three Chinese settings share the CN column. German has no column of its own and stands for
  // the fallback to EN.
  const Case cases[] = {
      {L::ChineseSimplified, "CN", "先这样，再那样"},
      {L::ChineseTraditional, "CN", "先这样，再那样"},
      {L::Chinese, "CN", "先这样，再那样"},
      {L::Japanese, "JP", "まず"},
      {L::Korean, "KR", "먼저"},
      {L::German, "EN", "First this, then \"that\""},
  };
  for (const Case& c : cases) {
    engine::Application::setSystemLanguage(c.language);
    // The reload makes the table choose its column again for the language just set.
    LTLocalization::Reload();
    EXPECT_EQ(LTLocalization::Language(), c.code);
    EXPECT_EQ(LTLocalization::GetText("t1"), c.t1) << c.code;
  }
}

TEST_F(LTLocalizationTest, MissingKeysAndCellsAreMarked) {
  LTLocalization::SetLanguage("EN");
  EXPECT_EQ(LTLocalization::GetText("1"), "line one\nline two");
  EXPECT_EQ(LTLocalization::GetText("t2"), "[NoDefine]t2") << "a row without an EN cell";
  EXPECT_EQ(LTLocalization::GetText("t9"), "[NoDefine]t9");
  LTLocalization::SetLanguage("FR");
  EXPECT_EQ(LTLocalization::GetText("t1"), "[NoDefine]t1") << "a language the table lacks defines nothing";
}

TEST_F(LTLocalizationTest, ColumnsDescribeThemselves) {
  const auto& table = LTLocalization::Table();
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[3].LanguageType, "EN");
  // Keys come out sorted, "1" before "t1", and t2 is absent because its row has no Korean cell.
  EXPECT_EQ(table[2].ToString(), "LanguageType:KR\nKey:[1]|Value:[하나]\nKey:[t1]|Value:[먼저]");
}

// A broken table used to say nothing: every hint just read "[NoDefine]t1".
TEST_F(LTLocalizationTest, ABrokenTableSaysWhatIsWrongWithIt) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<const char*> lines;
  };
  // Byte offsets count from zero: the header line takes 16 bytes, row t1 takes 11 and "t2," takes
  // 3, so the first bad byte is at 30. The NUL case passes its length of 14, since a plain literal
  // would end at the NUL. An unclosed quote swallows the rest of the file, so its row has just 2
  // fields and is reported as short too.
  const Case cases[] = {
      {"junk bytes",
       "key,CN,JP,KR,EN\nt1,a,b,c,d\nt2,\xff\xfe,c,d,e\n",
       {"bytes that are not UTF-8 text at byte 30 (line 3)"}},
      {"a NUL byte", std::string("key,CN\nt1,a\0b\n", 14), {"bytes that are not UTF-8 text at byte 11 (line 2)"}},
      {"an unbalanced quote",
       "key,CN,JP,KR,EN\nt1,\"open,b,c,d\nt2,a,b,c,d\n",
       {"the quoted field opened on line 2 is never closed",
        "1 row lacks columns of the header's 5 (the first: row 2, key 't1', has 2)"}},
      {"missing columns",
       "key,CN,JP,KR,EN\nt1,a,b\nt2,a,b,c,d\nt3\n",
       {"2 rows lack columns of the header's 5 (the first: row 2, key 't1', has 3)"}},
      {"a comma outside quotes",
       "key,CN,JP,KR,EN\nt1,a,b,c,d\nt2,a,b,c, d,e\nt3,a,b,c,d,e\n",
       {"2 rows have more fields than the header's 5 (the first: row 3, key 't2', has 6): a comma outside quotes?"}},
      {"no header", "t1,a,b,c,d\n", {"the first row is not a header"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    assets.Write("Config/Localizedtest.csv", c.text);
    LTLocalization::Reload();
    // The log is emptied after Reload and before the lookup, because the table is read and its
    // faults are reported on the first GetText.
    engine::Log::Clear();
    LTLocalization::GetText("t1");
    for (const char* line : c.lines) EXPECT_EQ(engine::Log::Count(line), 1u) << line;
    // The three counts together demand each expected line once, no further complaint about the
    // table and no other log line.
    EXPECT_EQ(engine::Log::Count("LTLocalization: table Localizedtest: "), c.lines.size());
    EXPECT_EQ(engine::Log::Lines().size(), c.lines.size());
  }
  // The shipped table has nothing to say.
  engine::AssetDatabase::Current().SetRoots(engine::AssetDatabase::DefaultRoots());
  LTLocalization::Reload();
  engine::Log::Clear();
  LTLocalization::GetText("t1");
  EXPECT_EQ(engine::Log::Lines().size(), 0u);
}

TEST(LTLocalizationShipped, EveryHintHasItsTextsInEveryLanguage) {
  engine::Runtime rt;
  const auto& table = LTLocalization::Table();
  ASSERT_EQ(table.size(), 4u);
  // Each id needs two entries in each language: "t7" and "7", for example, for the seventh hint.
  for (const auto& column : table)
    for (int id = 1; id <= 30; ++id) {
      EXPECT_EQ(column.LanguageData.count("t" + std::to_string(id)), 1u) << column.LanguageType << " t" << id;
      EXPECT_EQ(column.LanguageData.count(std::to_string(id)), 1u) << column.LanguageType << " " << id;
    }
}

}  // namespace

// A scene's words follow the language; a missing entry keeps the template's own string rather
// than showing the table's "[NoDefine]" marker.
TEST_F(LTLocalizationTest, LocalizedTextTakesTheEntryOrKeepsItsOwnString) {
  engine::Application::setSystemLanguage(engine::SystemLanguage::Japanese);
  LTLocalization::Reload();
  engine::SceneObject* o = rt.CreateRoot("label");
  auto* text = o->AddComponent<engine::Text>();
  // This string is replaced by the first found entry. After that a missing key keeps what the
  // label shows at the time, not this first text.
  text->text = "fallback";
  auto* words = o->AddComponent<LocalizedText>();
  words->SetKey("t1");
  EXPECT_EQ(text->text, "まず");
  // Row t2 exists but has no JP cell, while "nothing" has no row; both must leave the label alone.
  words->SetKey("t2");  // no Japanese text
  EXPECT_EQ(text->text, "まず");
  words->SetKey("nothing");
  EXPECT_EQ(text->text, "まず");
}
