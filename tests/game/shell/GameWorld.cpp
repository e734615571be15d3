#include "tests/game/shell/GameWorld.h"

#include "engine/host/LaunchOptions.h"
#include "game/Boot.h"

namespace shelltest {

void World::Boot() {
  engine::LaunchOptions o = launch;
  o.headless = true;  // store links are logged, not opened on the machine running the tests
  ASSERT_TRUE(game::Boot(runtime, o));
}

}  // namespace shelltest
