/*
 * Boots a game on a prepared unlock record, opens the level grid from the menu and checks which
 * tiles are open, coloured, marked and startable. Every test calls Start before it touches the
 * panel, because Tile, TileColor and Preview read through the pointer that Start fills in. Tiles
 * are tapped by level number: the first tap on an open one selects it, a second tap on the same
 * one enters the level. Locked tiles ignore both.
 */
#include "game/menu/MainSelectPanel.h"

#include <gtest/gtest.h>

#include "engine/automation/SceneFacts.h"

#include <fstream>
#include <sstream>

#include "engine/ui/Image.h"
#include "game/menu/MainFrame.h"
#include "game/menu/MainSelectItem.h"
#include "game/play/LevelFrame.h"
#include "game/shell/FrameManager.h"
#include "game/base/GameController.h"
#include "tests/game/shell/GameWorld.h"

namespace shelltest {
namespace {

const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
// Worn by tiles 21 and 30 once a secret step is recorded, whether or not the tile is open.
const engine::Color kTint{228 / 255.f, 194 / 255.f, 143 / 255.f, 1};

// The tolerance of 0.001 absorbs float rounding yet stays below one 8-bit colour step, 1/255 or
// about 0.004.
bool Near(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
         std::abs(a.a - b.a) < 1e-3f;
}

// Without boolalpha the flags would print as 1 and 0. Barrier(29, 5, false, false) gives
// {"maxLevel":29,"unlockLevel":5,"unlock1":false,"unlock2":false}.
std::string Barrier(int maxLevel, int unlockLevel, bool u1, bool u2) {
  std::ostringstream s;
  s << std::boolalpha << R"({"maxLevel":)" << maxLevel << R"(,"unlockLevel":)" << unlockLevel << R"(,"unlock1":)" << u1
    << R"(,"unlock2":)" << u2 << "}";
  return s.str();
}

// The grid of a game whose unlock record is `barrier`, shown.
class GridTest : public ::testing::Test {
protected:
  std::unique_ptr<World> w;
  // Belongs to the menu inside w, so it is good only while that world lives.
  MainSelectPanel* panel = nullptr;

  // The saves are written before Boot so that the game starts from them. A failed ASSERT leaves
  // only this helper, not the calling test, and panel may then still be null.
  void Start(const std::string& barrier, const std::string& levels = "") {
    w = std::make_unique<World>(false);
    w->WriteSave("Set.json", barrier);
    if (!levels.empty()) w->WriteSave("Level.json", levels);
    w->Boot();
    w->Frames(2);
    auto* menu = dynamic_cast<MainFrame*>(FrameManager::Instance()->MainFrame());
    ASSERT_NE(menu, nullptr);
    panel = menu->selectPanel.get();
    ASSERT_EQ(w->Run("tap startBtn\nframes 1"), "");
    // A game with no level passed opens the introduction along with the grid; it is closed here so
    // that later taps reach the tiles.
    if (engine::SceneObject* intro = w->runtime.Find("BeginNode"); intro && intro->activeInHierarchy()) {
      ASSERT_EQ(w->Run("tap btnClose\nframes 1"), "");
    }
  }
  // Null for a level the grid has no tile for. TileColor does not check for that, so ask it only
  // about levels that are shown.
  MainSelectItem* Tile(int level) const {
    for (const auto& item : panel->levelItems())
      if (item && item->LevelData().id == level) return item.get();
    return nullptr;
  }
  engine::Color TileColor(int level) const { return Tile(level)->GetComponent<engine::Image>()->color; }
  std::string Preview() const { return panel->levelIcon->sprite ? panel->levelIcon->sprite->name : ""; }
  // Read from the file rather than from memory, to prove that the change was really saved.
  std::string SavedBarrier() const {
    std::ifstream in(w->dataDir / "config" / "Set.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(GridTest, FreshGameOpensOnlyTileOneAndGreyTilesDoNotReact) {
  Start(Barrier(29, 1, false, false));
  ASSERT_EQ(panel->levelItems().size(), 29u);
  EXPECT_TRUE(Tile(1)->IsOpen());
  EXPECT_TRUE(Near(TileColor(1), engine::Color::white()));
  for (int level = 2; level <= 29; ++level) {
    EXPECT_FALSE(Tile(level)->IsOpen()) << level;
    EXPECT_TRUE(Near(TileColor(level), kGrey)) << level;
  }
  EXPECT_EQ(Tile(30), nullptr);
  EXPECT_EQ(Tile(7)->gameObject()->name(), "7");
  EXPECT_EQ(Preview(), "1") << "the preview shows where the player stands";
  EXPECT_EQ(panel->CurLevelItem(), nullptr) << "without selecting it";
  EXPECT_FALSE(Tile(1)->lockMark->activeSelf());
  EXPECT_TRUE(Tile(2)->lockMark->activeSelf());
  EXPECT_FALSE(Tile(1)->passMark->activeSelf());

  // On an open tile these two taps would select it and start the level; here neither may happen.
  ASSERT_EQ(w->Run("tap 2\ntap 2\nframes 1"), "");
  EXPECT_EQ(panel->CurLevelItem(), nullptr);
  EXPECT_EQ(FrameManager::Instance()->CurrentFrame(), nullptr);
}

TEST_F(GridTest, SelectionMovesAndASecondTapStartsTheLevel) {
  Start(Barrier(29, 5, false, false));
  ASSERT_EQ(w->Run("tap 3\nframes 1"), "");
  EXPECT_EQ(panel->CurLevelItem(), Tile(3));
  EXPECT_TRUE(Tile(3)->select->activeSelf());
  EXPECT_EQ(Preview(), "3");
  ASSERT_EQ(w->Run("tap 5\nframes 1"), "");
  EXPECT_EQ(panel->CurLevelItem(), Tile(5));
  EXPECT_FALSE(Tile(3)->select->activeSelf());
  EXPECT_TRUE(Tile(5)->select->activeSelf());
  EXPECT_EQ(Preview(), "5");
  // Shown at its native size.
  EXPECT_EQ(panel->levelIcon->rectTransform()->sizeDelta, panel->levelIcon->sprite->size());

  // The earlier tap on 5 only moved the selection from 3. This one lands on the selected tile and
  // so starts the level.
  ASSERT_EQ(w->Run("tap 5\nframes 1\nexpect frame Lv_5\nexpect level 5"), "");
  EXPECT_EQ(GameController::Instance()->CurLevel(), 5);
}

TEST_F(GridTest, TilesMarkLockedAndPassedLevels) {
  // Levels 1 and 2 are passed; 3 to 30 carry no isPass and count as not passed. The closing
  // bracket is added in the call to Start.
  std::string levels = R"([{"id":1,"isPass":true},{"id":2,"isPass":true})";
  for (int id = 3; id <= 30; ++id) levels += R"(,{"id":)" + std::to_string(id) + "}";
  Start(Barrier(29, 4, false, false), levels + "]");
  ASSERT_EQ(panel->levelItems().size(), 29u);
  for (int level : {1, 2}) {
    EXPECT_TRUE(Tile(level)->passMark->activeSelf()) << level;
    EXPECT_FALSE(Tile(level)->lockMark->activeSelf()) << level;
  }
  // Open but not yet passed, so neither mark shows.
  for (int level : {3, 4}) {
    EXPECT_FALSE(Tile(level)->passMark->activeSelf()) << level;
    EXPECT_FALSE(Tile(level)->lockMark->activeSelf()) << level;
  }
  for (int level = 5; level <= 29; ++level) EXPECT_TRUE(Tile(level)->lockMark->activeSelf()) << level;
  EXPECT_EQ(Preview(), "4");
  // The close button lies clear of every tile.
  const engine::Vector2 screen{1136, 640};
  const engine::Rect close = engine::SceneFacts::ScreenRect(panel->backMainBtn.get(), screen);
  for (const auto& item : panel->levelItems()) {
    const engine::Rect r = engine::SceneFacts::ScreenRect(item->gameObject(), screen);
    // Two rectangles overlap only when their ranges cross on both axes. The comparisons are
    // strict, so edges that merely touch count as clear.
    EXPECT_FALSE(r.xMin() < close.xMax() && close.xMin() < r.xMax() && r.yMin() < close.yMax() &&
                 close.yMin() < r.yMax())
        << "the close button covers tile " << item->LevelData().id;
  }
}

TEST_F(GridTest, BackClearsTheSelection) {
  Start(Barrier(29, 5, false, false));
  ASSERT_EQ(w->Run("tap 4\nframes 1\ntap backMainBtn\nframes 1\nexpect inactive selectPanel"), "");
  EXPECT_EQ(panel->CurLevelItem(), nullptr);
  EXPECT_FALSE(Tile(4)->select->activeSelf());
  EXPECT_EQ(Preview(), "5") << "no selection: the highest open level";
  ASSERT_EQ(w->Run("tap startBtn\nframes 1\nexpect active selectPanel"), "");
  EXPECT_EQ(panel->CurLevelItem(), nullptr);
}

TEST_F(GridTest, OneSecretStepShowsThirtyTilesTintsTwentyOneAndThirtyAndSavesIt) {
  Start(Barrier(29, 25, true, false));
  ASSERT_EQ(panel->levelItems().size(), 30u);
  EXPECT_TRUE(Near(TileColor(21), kTint));
  EXPECT_TRUE(Near(TileColor(30), kTint)) << "the tint replaces the grey";
  EXPECT_TRUE(Near(TileColor(20), engine::Color::white()));
  EXPECT_FALSE(Tile(30)->IsOpen());
  EXPECT_TRUE(Tile(21)->IsOpen());
  // The record was written with maxLevel 29. One found step makes the grid grow to 30 tiles, and
  // the new maximum goes back to disk while the unlock level stays at 25.
  EXPECT_EQ(SavedBarrier(), R"({"maxLevel":30,"unlockLevel":25,"unlock1":true,"unlock2":false})");
  ASSERT_EQ(w->Run("tap 30\nframes 1"), "");
  EXPECT_EQ(panel->CurLevelItem(), nullptr);
}

TEST_F(GridTest, BothStepsAndLevelThirtyReachedStartTheHiddenLevel) {
  Start(Barrier(30, 30, true, true));
  ASSERT_EQ(panel->levelItems().size(), 30u) << "no extra tile when the grid already has 30";
  EXPECT_TRUE(Near(TileColor(30), kTint));
  EXPECT_TRUE(Tile(30)->IsOpen());
  ASSERT_EQ(w->Run("tap 30\nframes 1\ntap 30\nframes 1\nexpect frame Lv_30\nexpect level 30"), "");
}

TEST_F(GridTest, BothStepsButLevelThirtyNotReachedKeepItLocked) {
  // Tile 30 needs both steps and an unlock level of 30. With 12 it stays shut, though the steps
  // alone are enough for the tint.
  Start(Barrier(30, 12, true, true));
  EXPECT_FALSE(Tile(30)->IsOpen());
  EXPECT_TRUE(Near(TileColor(30), kTint));
}

}  // namespace
}  // namespace shelltest
