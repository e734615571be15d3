#pragma once
// A whole game for the level tests: booted on its own data folder with the grid opened up to the
// level under test, then entered from the grid with taps, as a player would. Everything after
// that goes through automation commands too, so taps and drags land where a player's would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/play/LevelFrame.h"
#include "game/shell/FrameManager.h"
#include "game/shell/NodeManager.h"
#include "game/shell/Node.h"
#include "tests/game/shell/GameWorld.h"

namespace leveltest {

class LevelWorld {
public:
  // Level `level` from the grid. `dataDir` empty: a fresh data folder of its own.
  explicit LevelWorld(int level, const shelltest::fs::path& dataDir = {}) {
    shelltest::World::Options o;
    o.boot = false;
    o.dataDir = dataDir;
    world = std::make_unique<shelltest::World>(o);
    // The thirtieth tile shows only once both secret steps are found.
    const std::string secrets = level == 30 ? "true" : "false";
    if (level > 1 && dataDir.empty())
      world->WriteSave("Set.json", R"({"maxLevel":29,"unlockLevel":)" + std::to_string(level) + R"(,"unlock1":)" +
                                       secrets + R"(,"unlock2":)" + secrets + "}");
    world->Boot();
    const std::string n = std::to_string(level);
    Run("frames 2\ntap startBtn\nframes 1\n");
    if (NodeShown("BeginNode")) Run("tap btnClose\nframes 1\n");  // the introduction of a new game
    Run("tap " + n + "\nframes 1\ntap " + n + "\nframes 2\nexpect frame Lv_" + n + "\n");
  }

  // Runs automation commands; a failing one fails the test with its line.
  void Run(const std::string& script) {
    const std::string failure = world->Run(script);
    ASSERT_EQ(failure, "") << script;
  }
  // The same, for a caller that expects the commands to fail: the failure line, or "".
  std::string Try(const std::string& script) { return world->Run(script); }

  template <class L>
  L* Level() const {
    FrameManager* fm = FrameManager::Instance();
    return fm ? dynamic_cast<L*>(fm->CurrentFrame()) : nullptr;
  }

  static bool NodeShown(const std::string& name) {
    Node* node = NodeManager::GetNode(name);
    return node && node->gameObject()->activeInHierarchy();
  }

  std::unique_ptr<shelltest::World> world;
};

// "tap X, confirm the goods panel" for each goods object named.
inline std::string Collect(std::initializer_list<const char*> names) {
  std::string s;
  for (const char* n : names) s += std::string("tap ") + n + "\nframes 2\ntap trueBtn\nframes 2\n";
  return s;
}

}  // namespace leveltest
