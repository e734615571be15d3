#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::FileUtil {

bool FileExists(const std::string& path);       // a regular file (or a link to one)
bool DirectoryExists(const std::string& path);

// The whole file as text, without a leading UTF-8 byte-order mark. nullopt if it does not exist
// or cannot be read (the latter is logged).
std::optional<std::string> ReadAllText(const std::string& path);

// Replaces `path` with `data` so that a reader (or the next start after a crash or power loss)
// sees either the old content or the new, never a mix: the data goes to a temporary file in the
// same folder, is synced to disk, then renamed over `path`. On failure the old file is untouched,
// the temporary file is removed, the error is logged and false returned. The folder must exist.
bool WriteAllTextAtomic(const std::string& path, std::string_view data, bool withByteOrderMark = false);

// Creates the folder and any missing parents. True if it exists afterwards.
bool CreateDirectories(const std::string& path);

// Renames `path` out of the way (to "<path>.corrupt-<date>-<time>", numbered if taken) so a
// damaged file is kept for inspection while a fresh one takes its place. Returns the new path, or
// nullopt (logged) if it could not be moved.
std::optional<std::string> MoveAside(const std::string& path);

bool Rename(const std::string& from, const std::string& to);
bool Remove(const std::string& path);

// Entry names (not paths) in a folder, sorted; empty if it does not exist.
std::vector<std::string> List(const std::string& dir);

// "a/b/c.json" → "a/b"; "c.json" → ".".
std::string ParentOf(const std::string& path);
std::string JoinPath(const std::string& dir, const std::string& name);

namespace testing {
// Points in an atomic write where a test can make it fail. Fail takes the normal error path
// (clean-up included); Crash returns at once and leaves the temporary file behind, as a process
// killed at that point would.
enum class WriteStage { TempCreated, DataWritten, Synced, BeforeRename };
enum class WriteFault { None, Fail, Crash };
void SetWriteFaultHook(std::function<WriteFault(WriteStage)> hook);
}  // namespace testing

}  // namespace engine::FileUtil
