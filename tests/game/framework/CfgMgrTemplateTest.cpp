/*
 * Feeds short JSON texts to four kinds of config table and checks what is stored, returned and
 * logged. Init takes the text, the CfgRecordReader specialization parses it into rows through
 * from_json, and the tests then look the rows up through the manager that SP() returns. The tables
 * live in the current engine::Runtime, so the Runtime held by the fixture lets each test start
 * with empty tables.
 */
#include "game/framework/CfgMgrTemplate.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/framework/CfgJson.h"

namespace cfgtest {

// One record type serves the four tables: id is the single key, and id with key forms the double
// key. A record may leave fields out; {"id":10} still loads.
struct Row : Tanquil::ITabItemWith2Key<int, std::string> {
  int id = 0;
  std::string key;
  std::string name;
  int GetKey1() const override { return id; }
  std::string GetKey2() const override { return key; }
};

// The JSON library finds this by argument-dependent lookup, so it has to stay in the namespace of
// Row.
void from_json(const nlohmann::json& j, Row& r) {
  Tanquil::CfgField(j, "id", r.id);
  Tanquil::CfgField(j, "key", r.key);
  Tanquil::CfgField(j, "name", r.name);
}

class OneKey : public Tanquil::CCfg1KeyMgrTemplate<OneKey, int, Row> {};
class Grouped : public Tanquil::CCfg1GroupMgrTemplate<Grouped, int, Row> {};
class TwoKey : public Tanquil::CCfg2KeyMgrTemplate<TwoKey, int, std::string, Row> {};
class Listed : public Tanquil::CCfgListMgrTemplate<Listed, Row> {};

}  // namespace cfgtest

// A specialization must be declared before the first use that would instantiate the general
// template for Row, so it stands ahead of the tests that call Init.
template <>
struct Tanquil::CfgRecordReader<cfgtest::Row> {
  static bool Parse(std::string_view text, std::vector<cfgtest::Row>& out, std::string& error) {
    return Tanquil::ParseCfgRecords(text, out, error);
  }
};

namespace {

using namespace cfgtest;

class CfgMgrTemplateTest : public ::testing::Test {
protected:
  // Many tests provoke errors on purpose. Echo is off while they run, and the log can still be
  // searched with Count and Contains.
  CfgMgrTemplateTest() { engine::Log::SetEcho(false); }
  ~CfgMgrTemplateTest() override { engine::Log::SetEcho(true); }
  template <class Table>
  static std::vector<int> Keys(const Table& t) {
    std::vector<int> k;
    // Collects keys in iteration order, so comparing the result also checks how the table is
    // sorted.
    for (auto& [key, v] : t) k.push_back(key);
    return k;
  }
  engine::Runtime rt;
};

TEST_F(CfgMgrTemplateTest, OneKeyTableSortsByKeyAndTheFirstRecordOfAKeyWins) {
  EXPECT_TRUE(OneKey::SP().Init(R"([{"id":3,"name":"first"},{"id":1,"name":"one"},{"id":3,"name":"again"},
                                    {"id":10},{"id":9}])"));
  EXPECT_EQ(Keys(OneKey::SP().ItemTable()), (std::vector<int>{1, 3, 9, 10}));
  ASSERT_NE(OneKey::SP().GetConfig(3), nullptr);
  EXPECT_EQ(OneKey::SP().GetConfig(3)->name, "first");
  EXPECT_EQ(OneKey::SP()[1]->name, "one");
  // The repeated id 3 is the third record, so "line" is a zero-based index. Here a duplicate is
  // logged as an error but Init still returns true and goes on to load 10 and 9.
  EXPECT_EQ(engine::Log::Count("multi key:3, line:2"), 1u);
  EXPECT_EQ(engine::Log::Count("[ERROR] Failed to init TabManager:cfgtest::OneKey"), 1u);
  EXPECT_EQ(OneKey::SP().GetConfig(2), nullptr);
  EXPECT_FALSE(OneKey::SP().Has(2));
  EXPECT_TRUE(OneKey::SP().Has(9));
}

TEST_F(CfgMgrTemplateTest, GroupsKeepArrayOrderWithinAKey) {
  EXPECT_TRUE(Grouped::SP().Init(R"([{"id":2,"name":"a"},{"id":1,"name":"b"},{"id":2,"name":"c"}])"));
  EXPECT_EQ(Keys(Grouped::SP().ItemTable()), (std::vector<int>{1, 2}));
  const auto* two = Grouped::SP().GetGroup(2);
  ASSERT_NE(two, nullptr);
  ASSERT_EQ(two->size(), 2u);
  EXPECT_EQ((*two)[0].name, "a");
  EXPECT_EQ((*two)[1].name, "c");
  EXPECT_EQ(Grouped::SP()[1]->at(0).name, "b");
  EXPECT_EQ(Grouped::SP().GetGroup(3), nullptr);
}

TEST_F(CfgMgrTemplateTest, TwoKeyDuplicateStopsLoadingAndKeepsWhatCameBefore) {
  // Record 2 repeats the pair (1, x). Unlike the one-key table, Init returns false and stops
  // there, so (2, z) is never stored while the two earlier records stay.
  EXPECT_FALSE(TwoKey::SP().Init(
      R"([{"id":1,"key":"x","name":"1x"},{"id":1,"key":"y"},{"id":1,"key":"x","name":"dup"},{"id":2,"key":"z"}])"));
  EXPECT_TRUE(TwoKey::SP().Has(1, "x"));
  EXPECT_TRUE(TwoKey::SP().Has(1, "y"));
  EXPECT_FALSE(TwoKey::SP().Has(2, "z"));
  EXPECT_EQ(TwoKey::SP().GetConfig(1, "x")->name, "1x");
  EXPECT_EQ(TwoKey::SP()(1, "y")->key, "y");
  EXPECT_EQ(TwoKey::SP()[1]->size(), 2u);
  EXPECT_EQ(TwoKey::SP().GetGroup(2), nullptr);
  EXPECT_TRUE(engine::Log::Contains("multi key1:1, key2:x, line:2"));
}

TEST_F(CfgMgrTemplateTest, ListKeepsTheAssetOrder) {
  EXPECT_TRUE(Listed::SP().Init(R"([{"id":5},{"id":4},{"id":5}])"));
  ASSERT_EQ(Listed::SP().ItemTable().size(), 3u);
  // A list is indexed by position, not by id: index 1 holds id 4, and index 3 is one past the end.
  EXPECT_EQ(Listed::SP()[1].id, 4);
  EXPECT_THROW(Listed::SP()[3], std::out_of_range);
}

TEST_F(CfgMgrTemplateTest, AFilledTableRefusesASecondInit) {
  ASSERT_TRUE(OneKey::SP().Init(R"([{"id":1,"name":"kept"}])"));
  EXPECT_FALSE(OneKey::SP().Init(R"([{"id":2}])"));
  EXPECT_TRUE(engine::Log::Contains("already inited"));
  EXPECT_EQ(Keys(OneKey::SP().ItemTable()), std::vector<int>{1});
}

TEST_F(CfgMgrTemplateTest, AnEmptyFirstInitDoesNotCountAsFilled) {
  EXPECT_TRUE(Grouped::SP().Init("[]"));
  EXPECT_TRUE(Grouped::SP().Init(R"([{"id":1}])"));
  EXPECT_EQ(Grouped::SP().ItemTable().size(), 1u);
}

TEST_F(CfgMgrTemplateTest, MissingOrBrokenTextIsALoggedFailureWithAnEmptyTable) {
  EXPECT_FALSE(OneKey::SP().Init(std::nullopt));
  EXPECT_TRUE(engine::Log::Contains("[ERROR] Failed to init TabManager:cfgtest::OneKey, text is null"));
  // In turn: no text, an object instead of an array, an unclosed array, elements that are not
  // objects, and a string where id needs an int.
  for (const char* bad : {"", "{\"id\":1}", "[{\"id\":1},", "[1, 2]", R"([{"id":"seven"}])"}) {
    engine::Log::Clear();
    EXPECT_FALSE(Listed::SP().Init(std::string(bad))) << bad;
    EXPECT_TRUE(engine::Log::Contains("[ERROR] Failed to init TabManager:cfgtest::Listed")) << bad;
    EXPECT_TRUE(Listed::SP().ItemTable().empty()) << bad;
  }
  EXPECT_TRUE(Listed::SP().Init(R"([{"id":1}])")) << "a failed Init leaves the table open for a good one";
}

TEST_F(CfgMgrTemplateTest, TablesBelongToTheRuntime) {
  ASSERT_TRUE(OneKey::SP().Init(R"([{"id":1}])"));
  // The newest Runtime becomes the current one, so SP() now finds a table without the row loaded
  // above.
  engine::Runtime fresh;
  EXPECT_TRUE(OneKey::SP().ItemTable().empty());
}

}  // namespace
