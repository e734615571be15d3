#pragma once
// SIGTERM and SIGINT as a request to stop: the handler only records the signal, and the frame
// hosts end their run loop after the frame in progress, so saves in flight finish and the Runtime
// shuts down as on a normal quit (preferences written). The program then exits with 128 + the
// signal's number, as a shell reports a process killed by it.
//
// Installed by the program before any SDL subsystem starts: SDL installs its own handlers (which
// turn the signals into a quit event that a headless run never reads) only over the default
// ones; the program also sets SDL_HINT_NO_SIGNAL_HANDLERS. Repeated signals change nothing; a
// run stuck inside a frame still ends with SIGKILL.
namespace engine::StopSignals {

void Install();
// The signal that asked to stop, or 0.
int Received();
// 128 + Received(), the exit status for a run stopped by a signal.
int ExitStatus();

namespace testing {
void Reset();  // forgets a received signal
}  // namespace testing

}  // namespace engine::StopSignals
