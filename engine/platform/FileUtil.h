#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::FileUtil {

bool FileExists(const std::string& path);  // a regular file (or a link to one)
bool DirectoryExists(const std::string& path);

// Files of the data folder are small; anything larger is not one of ours.
constexpr size_t kMaxDataFileBytes = 4u << 20;

// Reading a file that someone else may have put there. The file is opened without following a
// link at its own name (O_NOFOLLOW) and without blocking (a FIFO would otherwise hang the open),
// and it must be a regular file of at most `maxBytes`: a link to any file, a FIFO, a device or
// an endless file is Refused, not read. Nothing is logged; `why` says what was wrong.
enum class ReadStatus { Ok, Missing, Refused, Failed };
struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string text;  // without a leading UTF-8 byte-order mark
  std::string why;   // for Refused and Failed
  bool ok() const { return status == ReadStatus::Ok; }
};
ReadResult ReadDataFile(const std::string& path, size_t maxBytes = kMaxDataFileBytes);

// The whole file as text, without a leading UTF-8 byte-order mark, read as ReadDataFile does.
// nullopt if it does not exist or cannot be read or is refused (the latter two are logged).
std::optional<std::string> ReadAllText(const std::string& path);

// Appends `data` (whole lines) to the file at `path`, creating it (0644) if it is missing, under
// the rules of ReadDataFile: a link at `path` or anything but a regular file is Refused and left
// untouched. The data goes in one write: if that is cut short (a full disk), the part written is
// taken back and the append Failed. A file that does not end in a line break gets one first, in
// the same write, and `endedMidLine` (if given) says so. Nothing is logged; `why` says what went
// wrong.
ReadStatus AppendToFile(const std::string& path, std::string_view data, std::string* why = nullptr,
                        bool* endedMidLine = nullptr);

// A file of the data folder that could not be used: moved aside with MoveAside and reported in
// one warning, "NAME is damaged (WHY); kept as NAME.corrupt-…, THEN". Returns whether it moved.
bool SetAsideDamaged(const std::string& path, const std::string& why, const std::string& then);

// Removes the temporary files that WriteAllTextAtomic leaves when the process dies between
// creating and renaming one ("NAME.tmp-XXXXXX", regular files only) from `dir` and its direct
// subfolders (links are not followed). Call it at start-up, before anything writes there.
// Returns how many went.
int RemoveStaleTemporaries(const std::string& dir);

// Replaces `path` with `data` so that a reader (or the next start after a crash or power loss)
// sees either the old content or the new, never a mix: the data goes to a temporary file in the
// same folder, is synced to disk, then renamed over `path`. On failure the old file is untouched,
// the temporary file is removed, the error is logged and false returned. The folder must exist.
bool WriteAllTextAtomic(const std::string& path, std::string_view data, bool withByteOrderMark = false);

// Makes `root`/`name` (one path component) a real folder, creating it if missing. It is opened
// from `root` with openat(O_NOFOLLOW | O_DIRECTORY), so a link there is never followed: a link,
// or anything else that is not a folder, is kept aside like a damaged file (SetAsideDamaged) and
// a new folder made in its place. Call it before each use of a file in that folder. False
// (logged) when no real folder could be had; nothing in it may then be read or written.
bool EnsureFolderBelow(const std::string& root, const std::string& name);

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
