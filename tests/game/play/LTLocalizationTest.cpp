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
  LTLocalizationTest() {
    engine::AssetDatabase::Current().SetRoots({assets.root});
    assets.Write("Config/Localizedtest.csv",
                 "key,CN,JP,KR,EN\n"
                 "t1,\"先这样，再那样\",まず,먼저,\"First this, then \"\"that\"\"\"\n"
                 "1,\"第一行\n第二行\",一,하나,\"line one\nline two\"\n"
                 "t2,只有中文\n");
  }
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
  const Case cases[] = {
      {L::ChineseSimplified, "CN", "先这样，再那样"}, {L::ChineseTraditional, "CN", "先这样，再那样"},
      {L::Chinese, "CN", "先这样，再那样"},           {L::Japanese, "JP", "まず"},
      {L::Korean, "KR", "먼저"},                      {L::German, "EN", "First this, then \"that\""},
  };
  for (const Case& c : cases) {
    engine::Application::setSystemLanguage(c.language);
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
  EXPECT_EQ(table[2].ToString(), "LanguageType:KR\nKey:[1]|Value:[하나]\nKey:[t1]|Value:[먼저]");
}

TEST(LTLocalizationShipped, EveryHintHasItsTextsInEveryLanguage) {
  engine::Runtime rt;
  const auto& table = LTLocalization::Table();
  ASSERT_EQ(table.size(), 4u);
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
  text->text = "fallback";
  auto* words = o->AddComponent<LocalizedText>();
  words->SetKey("t1");
  EXPECT_EQ(text->text, "まず");
  words->SetKey("t2");  // no Japanese text
  EXPECT_EQ(text->text, "まず");
  words->SetKey("nothing");
  EXPECT_EQ(text->text, "まず");
}
