#pragma once

namespace bench {

// Registers BM_FrameScene/<scene> for the title, the grid and every level with a script (the
// levels are known only once the game's static registrations have run, so main calls this).
void RegisterFrameScenes();

}  // namespace bench
