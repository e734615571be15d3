#pragma once
// SIGTERM and SIGINT as a request to stop: the handler only records the signal, and the frame
// hosts end their run loop after the frame in progress, so saves in flight finish and the Runtime
// shuts down as on a normal quit (preferences written). The program then exits with 128 + the
// signal's number, as a shell reports a process killed by it.
//
// Installed by the program before any SDL subsystem starts, so SDL keeps its own handlers out
// (they turn the signals into a quit event that a headless run never reads). A second signal of
// the same kind, while stopping, ends the process at once.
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
