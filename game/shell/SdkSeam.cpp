#include "game/shell/SdkSeam.h"

#include "engine/core/Log.h"

namespace {
// Constant-initialised, so an Install from another file's static initialiser is never undone by
// this file's own initialisation running later.
constinit SdkSeam::Hooks g_hooks{};

void NotLinked(const std::string& what) { engine::Log::Info("[sdk] " + what + ": no channel manager linked, nothing done"); }
}  // namespace

void SdkSeam::Install(const Hooks& hooks) { g_hooks = hooks; }

std::string SdkSeam::ChannelName() {
  if (g_hooks.ChannelName) return g_hooks.ChannelName();
  NotLinked("store channel name");
  return {};
}

void SdkSeam::ChannelInit(const std::string& configPath) {
  if (g_hooks.ChannelInit) return g_hooks.ChannelInit(configPath);
  NotLinked("channel configuration " + configPath);
}
