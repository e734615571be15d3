#include "engine/platform/StopSignals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <initializer_list>
#include <cstring>

namespace engine::StopSignals {
namespace {

volatile std::sig_atomic_t g_received = 0;
// Read in the handler: the name of the program while a signal is to end it at once, else null.
std::atomic<const char*> g_exitAtOnce{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "read from a signal handler");

// Only async-signal-safe calls: write and _exit, no stdio, no allocation.
void ExitNow(int sig) {
  char line[96];
  size_t n = 0;
  auto put = [&](const char* s) {
    const size_t len = std::strlen(s);
    for (size_t i = 0; i < len && n < sizeof line - 1; ++i) line[n++] = s[i];
  };
  put(g_exitAtOnce.load());
  put(": stopped by signal ");
  char digits[8];
  int d = 0;
  for (int v = sig; d < 7 && (v > 0 || d == 0); v /= 10) digits[d++] = static_cast<char>('0' + v % 10);
  while (d > 0 && n < sizeof line - 1) line[n++] = digits[--d];
  line[n++] = '\n';
  ssize_t ignored = write(STDERR_FILENO, line, n);
  (void)ignored;
  _exit(128 + sig);
}

extern "C" void OnStopSignal(int sig) {
  if (g_exitAtOnce) ExitNow(sig);
  g_received = sig;
}

}  // namespace

void Install(const char* program) {
  g_exitAtOnce = program;
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  // The three block each other while the handler runs, so that two arriving together cannot
  // interleave the line written before an immediate exit.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&sa.sa_mask, sig);
  // SA_RESTART: a save in progress goes on instead of failing with EINTR. The handler stays
  // installed: the same signal often comes twice at once (to the process and to its group, as
  // `timeout` and some service managers send it), and the second must not kill mid-save.
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

void Defer() { g_exitAtOnce = nullptr; }

int Received() { return g_received; }

int ExitStatus() { return g_received ? 128 + g_received : 0; }

namespace testing {
void Reset() { g_received = 0; }
}  // namespace testing

}  // namespace engine::StopSignals
