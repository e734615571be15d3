/*
 * Starts a child process with posix_spawnp, drains its output when asked and turns its wait status
 * into a ProcessResult. The order is fixed: redirections, spawn, closing the parent's write end,
 * reading to end of file, then reaping. A failure before the child runs leaves the defaults,
 * started false and exitCode -1.
 */
#include "tools/common/Process.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rrtools {

ProcessResult RunProcess(const std::vector<std::string>& argv, bool captureOutput) {
  ProcessResult result;
  if (argv.empty()) return result;

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int pipeFds[2] = {-1, -1};
  // O_CLOEXEC drops both original descriptors in the child, which leaves it only the dup2 copy on
  // standard output.
  if (captureOutput && pipe2(pipeFds, O_CLOEXEC) != 0) return result;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (captureOutput) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }

  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent keeps this end open, the read loop below would never see end of file.
  if (captureOutput) close(pipeFds[1]);
  if (rc != 0) {
    if (captureOutput) close(pipeFds[0]);
    return result;
  }
  result.started = true;

  if (captureOutput) {
    char buf[4096];
    for (;;) {
      ssize_t n = read(pipeFds[0], buf, sizeof buf);
      if (n > 0) {
        result.output.append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
    close(pipeFds[0]);
  }

  int status = 0;
  // Reaping comes after the drain because a child blocked on a full pipe would never exit.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return result;
  }
  // glibc's posix_spawnp reports a missing program as exit 127 from the child.
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
    if (result.exitCode == 127) result.started = false;
  }
  return result;
}

}  // namespace rrtools
