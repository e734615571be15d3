#pragma once
// SIGTERM, SIGINT and SIGHUP as a request to stop: the handler only records the signal, and the
// frame hosts end their run loop after the frame in progress, so saves in flight finish and the
// Runtime shuts down as on a normal quit (preferences written). The program then exits with 128 +
// the signal's number, as a shell reports a process killed by it.
//
// Until the program has anything to save (reading a script, which may be a FIFO that no writer
// ever opens), a recorded signal would only be looked at once the blocking call returns, which may
// be never: in that phase the handler itself writes the "stopped" line and ends the process.
//
// Installed by the program before any SDL subsystem starts: SDL installs its own handlers (which
// turn the signals into a quit event that a headless run never reads) only over the default
// ones; the program also sets SDL_HINT_NO_SIGNAL_HANDLERS. Repeated signals change nothing; a
// run stuck inside a frame still ends with SIGKILL.
namespace engine::StopSignals {

// With a program name, a signal ends the process at once (after "PROGRAM: stopped by signal N")
// until Defer() is called; without one, signals are only recorded.
void Install(const char* program = nullptr);
// From here on signals are only recorded; called before the first thing that may write a save.
void Defer();
// The signal that asked to stop, or 0.
int Received();
// 128 + Received(), the exit status for a run stopped by a signal.
int ExitStatus();

namespace testing {
void Reset();  // forgets a received signal
}  // namespace testing

}  // namespace engine::StopSignals
