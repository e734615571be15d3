#include "engine/platform/StopSignals.h"

#include <csignal>

namespace engine::StopSignals {
namespace {

volatile std::sig_atomic_t g_received = 0;

extern "C" void OnStopSignal(int sig) { g_received = sig; }

}  // namespace

void Install() {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  // SA_RESTART: a save in progress goes on instead of failing with EINTR. The handler stays
  // installed: the same signal often comes twice at once (to the process and to its group, as
  // `timeout` and some service managers send it), and the second must not kill mid-save.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

int Received() { return g_received; }

int ExitStatus() { return g_received ? 128 + g_received : 0; }

namespace testing {
void Reset() { g_received = 0; }
}  // namespace testing

}  // namespace engine::StopSignals
