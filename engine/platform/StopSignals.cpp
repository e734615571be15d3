#include "engine/platform/StopSignals.h"

#include <SDL_hints.h>

#include <csignal>

namespace engine::StopSignals {
namespace {

volatile std::sig_atomic_t g_received = 0;

extern "C" void OnStopSignal(int sig) { g_received = sig; }

}  // namespace

void Install() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  // SA_RESTART: a save in progress goes on instead of failing with EINTR. SA_RESETHAND: the
  // second Ctrl-C takes the default action, for a run that is stuck inside a frame.
  sa.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

int Received() { return g_received; }

int ExitStatus() { return g_received ? 128 + g_received : 0; }

namespace testing {
void Reset() { g_received = 0; }
}  // namespace testing

}  // namespace engine::StopSignals
