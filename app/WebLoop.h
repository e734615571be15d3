#pragma once
#include <memory>

namespace engine {
class FrameHost;
class Runtime;
}  // namespace engine

// The browser build's run loop: the page calls for a frame on each animation frame, so the game
// cannot own a loop of its own. Hands the runtime and the backend over for the life of the page
// and returns at once; the frames run afterwards, from the browser.
void RunInBrowser(std::unique_ptr<engine::Runtime> runtime, std::unique_ptr<engine::FrameHost> host);
