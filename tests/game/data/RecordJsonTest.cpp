/*
 * Pins the JSON form of the row types by comparing written text exactly and reading it back into
 * fresh lists that must equal the originals. The failure half feeds malformed text to the same
 * reader and checks both the caller's list and the reported reason.
 */
#include "game/data/RecordJson.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordJsonTest, RowsOfEveryKindGoBackAndForthInFieldOrder) {
  const std::vector<GoodsData> goods{
      {2, "d_ykq", {"sw_ds", "sw_pm"}, true, false, "", true, "d_dc", "d_ykq2", "goods_use"},
      {1, "遥控器", {}, false, true, "http://x", false, "", "", ""},
  };
  const std::string text = RecordJson::Write(goods);
  // Cuts at the first closing brace, so only the first row's text is compared; the second row,
  // with its non-ASCII name and empty array, is covered by the read back.
  EXPECT_EQ(text.substr(0, text.find('}') + 1),
            R"([{"Num":2,"IconID":"d_ykq","UseTarget":["sw_ds","sw_pm"],"IsUse":true,"IsShow":false,)"
            R"("ShowUrl":"","IsCanCombine":true,"ComposeID":"d_dc","CombineItemID":"d_ykq2","Sound":"goods_use"})");
  std::vector<GoodsData> back;
  ASSERT_TRUE(RecordJson::Read(text, back));
  EXPECT_EQ(back, goods);

  const std::vector<HintData> hints{{7, 3, "lv3_1", true}, {8, 3, "lv3_2", false}};
  EXPECT_EQ(
      RecordJson::Write(hints),
      R"([{"Id":7,"Level":3,"TipImg":"lv3_1","UnLock":true},{"Id":8,"Level":3,"TipImg":"lv3_2","UnLock":false}])");
  std::vector<HintData> hintsBack;
  ASSERT_TRUE(RecordJson::Read(RecordJson::Write(hints), hintsBack));
  EXPECT_EQ(hintsBack, hints);

  EXPECT_EQ(RecordJson::Write(LevelData{4, true, false, true}), R"({"id":4,"hint":true,"answer":false,"isPass":true})");
}

TEST(RecordJsonTest, AFailedReadLeavesTheTargetAndSaysWhy) {
  struct Case {
    const char* text;
    const char* why;  // a fragment of the reason
  };
  const Case cases[] = {
      {"", "empty"},
      {"[{\"Num\":1,", "JSON"},
      {R"({"Num":1})", "array"},
      {R"([{"Num":1},"d_ykq"])", "element 1"},
      {R"([{"UseTarget":"sw_ds"}])", "UseTarget"},
      {R"([{"UseTarget":["sw_ds",3]}])", "UseTarget"},
      {R"([{"Num":3000000000}])", "Num"},
  };
  for (const auto& c : cases) {
    // Starts with one row, so a reader that clears or appends before failing is caught. In the
    // "element 1" case row 0 is well formed, yet it must not reach the list.
    std::vector<GoodsData> list{{.Num = 5, .IconID = "keep"}};
    std::string why;
    EXPECT_FALSE(RecordJson::Read(c.text, list, &why)) << c.text;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.text << " → " << why;
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].IconID, "keep");
  }
}

}  // namespace
