#pragma once
// A save the game could not write (a full or read-only disk, a data folder taken away). FileUtil
// logs why at each attempt; what the session has won then lives in memory only, so the player is
// told once per run, not per save: a disk that is full stays full, and a tip at every tap would
// bury the game. The log says so once too, naming the first file that failed.
#include <functional>
#include <string>

namespace SaveFailure {

// How the game tells the player; true when it could (a tip needs the screen up). Until one is set,
// or while it cannot, failures are only logged, and the next failure tries again.
using Teller = std::function<bool()>;
void SetTeller(Teller teller);

// Every save of the game reports here: the file as the log should name it, and whether it was
// written.
void Report(const std::string& file, bool written);

}  // namespace SaveFailure
