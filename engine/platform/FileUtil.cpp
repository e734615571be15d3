/*
 * Reads, appends to, replaces and sets aside whole files through POSIX calls. Reads and appends
 * both go through one opener that accepts only regular files and turns the rest into a status and
 * a reason. Full replacement writes a temporary beside the target and renames it over the target;
 * an interrupted replacement can leave that temporary behind, and a separate sweep over a folder
 * deletes it later by its name pattern. Damaged files are renamed with a time stamp, not deleted.
 * The one piece of shared state is a process-wide hook through which tests make a replacement fail
 * or stop at chosen stages.
 */
#include "engine/platform/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine::FileUtil {

namespace {

// The static sits inside the function so that it is constructed on first use, whatever the order
// of static initialisation elsewhere. An empty function means no faults.
std::function<testing::WriteFault(testing::WriteStage)>& FaultHook() {
  static std::function<testing::WriteFault(testing::WriteStage)> hook;
  return hook;
}

testing::WriteFault FaultAt(testing::WriteStage stage) {
  auto& hook = FaultHook();
  return hook ? hook(stage) : testing::WriteFault::None;
}

// Takes the error as a value because building the message may itself change errno.
void LogErrno(const char* what, const std::string& path, int err) {
  Log::Error(std::string("") + what + " " + path + ": " + std::strerror(err));
}

// write may accept fewer bytes than asked: with 10 bytes and a first write of 4, p moves on by 4
// and the loop asks for the other 6. On false, errno is still that of the failed write, and part
// of the data may already be in the file.
bool WriteFully(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

// stat follows links, so a link to a regular file counts as a file. Any stat failure, a folder
// that may not be searched included, reads as false.
bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Renames the file to its own name plus ".corrupt-" and the local time; if that is taken, "-2",
// "-3" and so on up to "-999" are tried. It logs nothing and hands the reason back in err, so that
// each caller can word its own message.
std::optional<std::string> MoveAsideQuietly(const std::string& path, std::string& err) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const std::string base = path + ".corrupt-" + stamp;
  for (int i = 1; i < 1000; ++i) {
    std::string target = i == 1 ? base : base + "-" + std::to_string(i);
    struct stat st;
    // rename would silently replace an existing target, so a taken name is skipped. lstat also
    // sees a link that points nowhere, which stat would report as absent.
    if (::lstat(target.c_str(), &st) == 0) continue;
    // rename moves a link itself, never what it points at.
    if (::rename(path.c_str(), target.c_str()) == 0) return target;
    err = std::strerror(errno);
    return std::nullopt;
  }
  err = "too many earlier copies";
  return std::nullopt;
}

// Opens `path` under the rules of ReadDataFile; -1 with status and why set otherwise.
int OpenDataFile(const std::string& path, int flags, ReadStatus& status, std::string& why, size_t maxBytes) {
  // O_NOFOLLOW covers just the last part of the path; links among the parent folders are still
  // followed. O_NONBLOCK keeps the open from waiting on a FIFO. The mode matters only when the
  // flags include O_CREAT.
  int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) {
      status = ReadStatus::Missing;
    } else if (err == ELOOP) {
      status = ReadStatus::Refused;
      why = "it is a link";
    } else if (err == ENXIO || err == EISDIR) {
      // ENXIO: a FIFO that nobody reads, opened for writing without blocking.
      status = ReadStatus::Refused;
      why = err == EISDIR ? "it is a folder" : "it is not a regular file";
    } else {
      status = ReadStatus::Failed;
      why = std::strerror(err);
    }
    return -1;
  }
  // Checked on the descriptor, not the path, so the answer holds for the very file that was opened
  // even if the name is switched meanwhile.
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    status = ReadStatus::Failed;
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    status = ReadStatus::Refused;
    // A folder opens without error for reading, so it is caught here; the EISDIR case above arises
    // when opening for writing.
    why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    status = ReadStatus::Refused;
    why = "it is larger than " + std::to_string(maxBytes) + " bytes";
  } else {
    status = ReadStatus::Ok;
    return fd;
  }
  ::close(fd);
  return -1;
}

}  // namespace

// All or nothing: text is empty unless the status is Ok. The byte order mark is removed after the
// size checks, so its three bytes count towards maxBytes.
ReadResult ReadDataFile(const std::string& path, size_t maxBytes) {
  ReadResult r;
  int fd = OpenDataFile(path, O_RDONLY, r.status, r.why, maxBytes);
  if (fd < 0) return r;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.status = ReadStatus::Failed;
      r.why = std::strerror(errno);
      break;
    }
    if (n == 0) break;
    // Checked while reading too: the file may grow after fstat.
    if (r.text.size() + static_cast<size_t>(n) > maxBytes) {
      r.status = ReadStatus::Refused;
      r.why = "it is larger than " + std::to_string(maxBytes) + " bytes";
      break;
    }
    r.text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (r.status != ReadStatus::Ok) {
    r.text.clear();
    return r;
  }
  // compare clips to the length of the text, so a file shorter than the mark just compares
  // unequal.
  if (r.text.compare(0, kBom.size(), kBom) == 0) r.text.erase(0, kBom.size());
  return r;
}

// A missing file gives nullopt without a log line, since callers may expect it; the other failures
// are logged.
std::optional<std::string> ReadAllText(const std::string& path) {
  ReadResult r = ReadDataFile(path);
  if (r.ok()) return std::move(r.text);
  if (r.status != ReadStatus::Missing) Log::Error("cannot read " + path + ": " + r.why);
  return std::nullopt;
}

ReadStatus AppendToFile(const std::string& path, std::string_view data, std::string* why, bool* endedMidLine) {
  ReadStatus status;
  std::string w;
  if (endedMidLine) *endedMidLine = false;
  // Reading is needed as well as appending, because the last byte is inspected below. SIZE_MAX
  // leaves the file's size unlimited.
  int fd = OpenDataFile(path, O_RDWR | O_APPEND | O_CREAT, status, w, SIZE_MAX);
  if (fd >= 0) {
    struct stat st;
    // Starts as a newline so that an empty or newly created file counts as ending on a full line.
    char last = '\n';
    if (::fstat(fd, &st) != 0 || (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1)) {
      status = ReadStatus::Failed;
      w = std::strerror(errno);
    }
    // Lives outside the branch because data may view it until the write is done.
    std::string chunk;
    if (status == ReadStatus::Ok && last != '\n') {
      // An earlier append was cut short (or someone else left a partial line): the new data gets
      // its own line instead of being glued to the fragment.
      if (endedMidLine) *endedMidLine = true;
      // With a file ending in "ab" and the data "cd", the write becomes a newline plus "cd", still
      // in one call.
      chunk.reserve(data.size() + 1);
      chunk += '\n';
      chunk += data;
      data = chunk;
    }
    if (status == ReadStatus::Ok) {
      // One write, so that no reader (nor another copy appending) sees the data in pieces. A
      // short one — the disk filled up — is taken back, or the file would end inside the data
      // (inside a UTF-8 character, even) and the next append would glue onto it.
      ssize_t n;
      do n = ::write(fd, data.data(), data.size());
      while (n < 0 && errno == EINTR);
      if (n < 0) {
        status = ReadStatus::Failed;
        w = std::strerror(errno);
      } else if (static_cast<size_t>(n) != data.size()) {
        status = ReadStatus::Failed;
        w = "only " + std::to_string(n) + " of " + std::to_string(data.size()) + " bytes could be written";
        // An append leaves the offset just behind its own bytes. If 30 of 50 bytes went into a
        // file of 100, end is 130, and the file is cut back to 100 only if its size is still 130.
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        // Only while the file still ends with what this write put there.
        if (end >= n && ::fstat(fd, &st) == 0 && st.st_size == end && ::ftruncate(fd, end - n) == 0)
          w += "; they were taken back";
      }
    }
    // A close error counts only when nothing failed earlier, so the first reason is the one
    // reported.
    if (::close(fd) != 0 && status == ReadStatus::Ok) {
      status = ReadStatus::Failed;
      w = std::strerror(errno);
    }
  } else if (status == ReadStatus::Missing) {
    // ENOENT with O_CREAT: the folder is missing.
    status = ReadStatus::Failed;
    w = "no such folder";
  }
  if (why) *why = std::move(w);
  return status;
}

// Logs one warning with bare file names; then finishes its sentence by saying what the caller does
// next. True means the path is free for a new file.
bool SetAsideDamaged(const std::string& path, const std::string& why, const std::string& then) {
  auto name = [](const std::string& p) {
    const auto slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
  };
  std::string err;
  const std::optional<std::string> moved = MoveAsideQuietly(path, err);
  Log::Warning(name(path) + " is damaged (" + why + "); " +
               (moved ? "kept as " + name(*moved) : "it could not be moved aside (" + err + ")") + ", " + then);
  return moved.has_value();
}

// Looks in dir and its direct subfolders, no deeper. A leftover cannot be told from a temporary
// still being written, so call this only while no save into the folder is in flight.
int RemoveStaleTemporaries(const std::string& dir) {
  // The six characters of mkstemp after the ".tmp-" that WriteAllTextAtomic puts behind the name.
  auto isTemporary = [](const std::string& n) {
    const auto at = n.rfind(".tmp-");
    // "save.json.tmp-a1B2c3" has at = 9 and length 20 = 9 + 5 + 6, so it matches. A name that
    // starts with the marker has no target name before it and is kept.
    if (at == std::string::npos || at == 0 || n.size() != at + 5 + 6) return false;
    return std::all_of(n.begin() + static_cast<std::ptrdiff_t>(at + 5), n.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  };
  int removed = 0;
  std::vector<std::string> folders{dir};
  // Indexed because folders grows inside the loop, which would invalidate iterators.
  for (size_t i = 0; i < folders.size(); ++i) {
    for (const std::string& n : List(folders[i])) {
      const std::string p = JoinPath(folders[i], n);
      struct stat st;
      // lstat keeps links out of both branches: a linked folder is not entered and a link with a
      // matching name is not deleted.
      if (::lstat(p.c_str(), &st) != 0) continue;
      if (S_ISREG(st.st_mode) && isTemporary(n)) {
        if (::unlink(p.c_str()) == 0) ++removed;
        else LogErrno("cannot remove", p, errno);
      } else if (i == 0 && S_ISDIR(st.st_mode)) {
        folders.push_back(p);
      }
    }
  }
  return removed;
}

// Until the rename, path keeps its old content; afterwards it has all of the new. The first error
// is kept in err and skips the remaining steps up to the clean-up, while what names the step that
// failed.
bool WriteAllTextAtomic(const std::string& path, std::string_view data, bool withByteOrderMark) {
  using testing::WriteFault;
  using testing::WriteStage;
  // mkstemp in the target's own folder: rename is only atomic within one file system.
  std::string tmp = path + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    LogErrno("cannot write", path, errno);
    return false;
  }
  int err = 0;
  const char* what = "cannot write";
  auto fault = [&](WriteStage stage) {
    WriteFault f = FaultAt(stage);
    if (f == WriteFault::Fail) err = EIO;
    return f;
  };
  // A simulated crash returns at once and leaves the temporary in place, as a killed process
  // would; a simulated failure sets EIO and takes the normal clean-up path.
  WriteFault f = fault(WriteStage::TempCreated);
  if (f == WriteFault::Crash) {
    ::close(fd);
    return false;
  }
  if (!err) ::fchmod(fd, 0644);  // mkstemp makes 0600; keep the usual mode of user files
  if (!err && withByteOrderMark && !WriteFully(fd, kBom.data(), kBom.size())) err = errno;
  if (!err && !WriteFully(fd, data.data(), data.size())) err = errno;
  if (!err && (f = fault(WriteStage::DataWritten)) == WriteFault::Crash) {
    ::close(fd);
    return false;
  }
  // The data must reach the disk before the rename, or a power cut could leave the new name on a
  // file with missing content.
  if (!err && ::fsync(fd) != 0) {
    err = errno;
    what = "cannot sync";
  }
  if (!err && (f = fault(WriteStage::Synced)) == WriteFault::Crash) {
    ::close(fd);
    return false;
  }
  // close can report a deferred write error (NFS, quota): it counts as a failed write.
  if (::close(fd) != 0 && !err) {
    err = errno;
    what = "cannot close";
  }
  if (!err && (f = fault(WriteStage::BeforeRename)) == WriteFault::Crash) return false;
  if (!err && ::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    what = "cannot replace";
  }
  if (err) {
    ::unlink(tmp.c_str());
    LogErrno(what, path, err);
    return false;
  }
  // Make the rename itself durable; failure here leaves a correct file, so it is not an error.
  int dfd = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

// Makes sure name is a real folder directly under root, not a link. Anything else found there is
// renamed aside, not deleted.
bool EnsureFolderBelow(const std::string& root, const std::string& name) {
  const int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (rootFd < 0) {
    LogErrno("cannot open folder", root, errno);
    return false;
  }
  const std::string path = JoinPath(root, name);
  bool ok = false;
  // At most: keep aside what is there, make the folder, open it. Another process racing us
  // could go on for ever, so the attempts are bounded.
  for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
    const int fd = ::openat(rootFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      ok = true;
      break;
    }
    const int err = errno;
    if (err == ENOENT) {
      // EEXIST means someone else created the name in between; the next attempt's open finds out
      // what it is.
      if (::mkdirat(rootFd, name.c_str(), 0755) != 0 && errno != EEXIST) {
        LogErrno("cannot create folder", path, errno);
        break;
      }
    } else if (err == ELOOP || err == ENOTDIR) {
      struct stat st;
      const bool link = ::fstatat(rootFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
      if (!SetAsideDamaged(path, link ? "it is a link" : "it is not a folder", "making a new folder")) break;
    } else {
      LogErrno("cannot open folder", path, err);
      break;
    }
  }
  ::close(rootFd);
  return ok;
}

bool CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  // Judged by the result, not by ec, so a folder that is already there counts as success.
  if (DirectoryExists(path)) return true;
  Log::Error("cannot create folder " + path + ": " + (ec ? ec.message() : "not a folder"));
  return false;
}

std::optional<std::string> MoveAside(const std::string& path) {
  std::string err;
  std::optional<std::string> moved = MoveAsideQuietly(path, err);
  if (!moved) Log::Error("cannot move aside " + path + ": " + err);
  return moved;
}

bool Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  LogErrno("cannot rename", from, errno);
  return false;
}

// False without a log line means there was nothing to remove. An empty folder is removed as well.
bool Remove(const std::string& path) {
  std::error_code ec;
  if (fs::remove(path, ec)) return true;
  if (ec) Log::Error("cannot remove " + path + ": " + ec.message());
  return false;
}

// Bare names, sorted because directory order is unspecified. An error is not reported: an
// unreadable folder gives an empty list.
std::vector<std::string> List(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// "a/b" gives "a", "/b" gives "/" and "b" gives ".", so the result can always be opened as a
// folder name.
std::string ParentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

namespace testing {
void SetWriteFaultHook(std::function<WriteFault(WriteStage)> hook) { FaultHook() = std::move(hook); }
}  // namespace testing

}  // namespace engine::FileUtil
