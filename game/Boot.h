#pragma once
// The game's start: what the executable calls once it has made the runtime, the backend, the root
// canvas and the camera.
namespace engine {
class Runtime;
struct LaunchOptions;
}  // namespace engine

namespace game {

// Builds the scene around the canvas: the frame manager on "Canvas", the delayed-call pump and the
// game controller (whose start-up runs at once and whose first frame opens the main menu), and
// registers the game's automation commands. False, with the reason logged, when there is no
// canvas to build on.
bool Boot(engine::Runtime& runtime, const engine::LaunchOptions& options);

// The automation commands that read game state: expect frame NAME, expect node NAME,
// expect level N, expect input on|off, expect sound on|off (off: music and sounds muted),
// expect caption KEY (the result popup's caption is this level's row KEY). Boot
// registers them; tests may call it directly.
void RegisterScriptCommands();

}  // namespace game
