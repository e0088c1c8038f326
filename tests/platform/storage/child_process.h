#pragma once
// Runs a piece of a test in a child process: to leave files as a crash would (the child ends
// without closing anything), to meet files without their owner's rights, or to survive a call
// that might hang. As root, "another user" is the unprivileged "nobody"; otherwise the caller's
// own chmod already takes the rights away.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace sw::test {

constexpr uid_t NOBODY = 65534;

struct ChildOptions {
  bool asOtherUser = false;
  /// Killed and reported as -1 when it takes longer.
  std::chrono::milliseconds timeout = std::chrono::seconds(30);
};

/// The child's exit code from body, or -1 when it could not run, died of a signal or timed out.
inline int RunInChild(const std::function<int()>& body, ChildOptions options = {}) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (options.asOtherUser && geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) _exit(99);
    _exit(body());
  }
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// RunInChild as another user; folders the child must reach are opened to everyone first.
inline int RunAsOtherUser(const std::function<int()>& body,
                          std::initializer_list<std::filesystem::path> openFolders = {}) {
  namespace fs = std::filesystem;
  for (const auto& dir : openFolders) fs::permissions(dir, fs::perms::all, fs::perm_options::add);
  return RunInChild(body, {.asOtherUser = true});
}

}  // namespace sw::test
