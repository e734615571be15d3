#include "tests/game/shell/GameWorld.h"

#include "engine/automation/LaunchOptions.h"
#include "game/Boot.h"

namespace shelltest {

void World::Boot() {
  ASSERT_TRUE(game::Boot(runtime, engine::LaunchOptions{}));
}

}  // namespace shelltest
