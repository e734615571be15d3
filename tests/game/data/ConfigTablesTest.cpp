// The tables the game ships, read the way the game reads them.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "game/audio/AudioSoundType.h"
#include "game/data/DataManage.h"
#include "game/data/RecordJson.h"
#include "tests/engine/platform/TempDir.h"

namespace {

// Reads the real asset folders but points the persistent data at an empty temporary folder, so
// Init finds no earlier progress and the results describe a new game.
class ShippedTables : public ::testing::Test {
protected:
  ShippedTables() {
    engine::Application::SetPersistentDataPath(data.path());
    engine::AssetDatabase::Current().SetRoots(engine::AssetDatabase::DefaultRoots());
  }
  engine::Runtime rt;
  rrtest::TempDir data;
};

TEST_F(ShippedTables, FreshGameHasThirtyLevelsWithTheFirstOneOpen) {
  DataManage& d = DataManage::Instance();
  d.Init();
  ASSERT_EQ(d.levelList.size(), 30u);
  // Fields other than id are left at their defaults in the expected value, so a level that starts
  // with any progress fails the comparison.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(d.levelList[static_cast<size_t>(i)], (LevelData{.id = i + 1})) << i;
  EXPECT_EQ(d.GetBarrierData(), (BarrierData{29, 1, false, false}));
}

TEST_F(ShippedTables, EveryLevelHasAHintAndGoodsRowsAreUsable) {
  DataManage& d = DataManage::Instance();
  d.Init();
  std::set<int> levels, ids;
  for (const auto& h : d.hintList) {
    levels.insert(h.Level);
    // insert reports false in second when the number is already in the set, which catches
    // duplicates as the rows are read.
    EXPECT_TRUE(ids.insert(h.Id).second) << "hint number " << h.Id << " twice";
    EXPECT_FALSE(h.TipImg.empty()) << h.Id;
  }
  for (int l = 1; l <= 30; ++l) EXPECT_TRUE(levels.count(l)) << "level " << l << " has no hint";

  ASSERT_FALSE(d.goodsList.empty());
  std::set<std::string> names;
  for (const auto& g : d.goodsList) {
    EXPECT_TRUE(names.insert(g.IconID).second) << g.IconID << " twice";
    EXPECT_GE(g.Num, 1) << g.IconID;
    AudioSoundType t{};
    if (!g.Sound.empty()) {
      // The column is free text, so a misspelled sound would otherwise go unnoticed; an empty one
      // is allowed.
      EXPECT_TRUE(EnumFromName(g.Sound, t)) << g.IconID << ": " << g.Sound;
    }
  }
  // This needs a second pass, because a row may refer to goods listed further down and names is
  // complete only after the first loop.
  for (const auto& g : d.goodsList) {
    if (!g.IsCanCombine) continue;
    EXPECT_TRUE(names.count(g.ComposeID)) << g.IconID;
    EXPECT_TRUE(names.count(g.CombineItemID)) << g.IconID;
  }
}

}  // namespace
