#include "engine/host/GameBoot.h"

namespace engine {
namespace {
// Constant-initialised, so a registration from another file's static initialiser can never run
// before it.
constinit GameBootFn g_boot = nullptr;
}  // namespace

void SetGameBoot(GameBootFn fn) { g_boot = fn; }
GameBootFn GetGameBoot() { return g_boot; }

}  // namespace engine
