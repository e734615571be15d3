#include "engine/platform/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine::FileUtil {

namespace {

std::function<testing::WriteFault(testing::WriteStage)>& FaultHook() {
  static std::function<testing::WriteFault(testing::WriteStage)> hook;
  return hook;
}

testing::WriteFault FaultAt(testing::WriteStage stage) {
  auto& hook = FaultHook();
  return hook ? hook(stage) : testing::WriteFault::None;
}

void LogErrno(const char* what, const std::string& path, int err) {
  Log::Error(std::string("") + what + " " + path + ": " + std::strerror(err));
}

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

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> ReadAllText(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) LogErrno("cannot open", path, errno);
    return std::nullopt;
  }
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    LogErrno("cannot read", path, EISDIR);
    return std::nullopt;
  }
  std::string text;
  char buf[16384];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      LogErrno("cannot read", path, err);
      return std::nullopt;
    }
    if (r == 0) break;
    text.append(buf, static_cast<size_t>(r));
  }
  ::close(fd);
  if (text.compare(0, kBom.size(), kBom) == 0) text.erase(0, kBom.size());
  return text;
}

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

bool CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  if (DirectoryExists(path)) return true;
  Log::Error("cannot create folder " + path + ": " + (ec ? ec.message() : "not a folder"));
  return false;
}

std::optional<std::string> MoveAside(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const std::string base = path + ".corrupt-" + stamp;
  for (int i = 1; i < 1000; ++i) {
    std::string target = i == 1 ? base : base + "-" + std::to_string(i);
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0) continue;
    if (::rename(path.c_str(), target.c_str()) == 0) return target;
    LogErrno("cannot move aside", path, errno);
    return std::nullopt;
  }
  Log::Error("cannot move aside " + path + ": too many earlier copies");
  return std::nullopt;
}

bool Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  LogErrno("cannot rename", from, errno);
  return false;
}

bool Remove(const std::string& path) {
  std::error_code ec;
  if (fs::remove(path, ec)) return true;
  if (ec) Log::Error("cannot remove " + path + ": " + ec.message());
  return false;
}

std::vector<std::string> List(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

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
