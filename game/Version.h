#pragma once

namespace game {
// The game's version, shown in logs and --help.
const char* Version();
}  // namespace game
