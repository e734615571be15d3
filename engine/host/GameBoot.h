#pragma once

namespace engine {

class Runtime;
struct LaunchOptions;

// The seam between the executable and the game. The game library registers its start-up
// function once (from a static initialiser, so the app needs no header of the game):
//
//     // game/Boot.cpp
//     bool game::Boot(engine::Runtime& rt, const engine::LaunchOptions& o) { … }
//     const engine::GameBootRegistration kBoot{&Boot};  // in an unnamed namespace of game
//
// The app builds the runtime, the backend, the canvas and the main camera first, then calls the
// registered function (unless --demo). With none registered it shows a placeholder title screen.
// The function returns false when the game cannot start; it logs why.
using GameBootFn = bool (*)(Runtime& runtime, const LaunchOptions& options);

void SetGameBoot(GameBootFn fn);
GameBootFn GetGameBoot();  // nullptr when no game is linked in

struct GameBootRegistration {
  explicit GameBootRegistration(GameBootFn fn) { SetGameBoot(fn); }
};

}  // namespace engine
