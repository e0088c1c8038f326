#pragma once
// Runs a piece of a test in a child process without the rights of the file's owner, the way a
// file left by another account (or a restored backup) meets the game. As root the child becomes
// the unprivileged "nobody"; otherwise the caller's own chmod already takes the rights away.
#include <filesystem>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace sw::test {

constexpr uid_t NOBODY = 65534;

/// The child's exit code from body, or -1 when it could not run or died of a signal. Folders the
/// child must reach are opened to everyone first.
inline int RunAsOtherUser(const std::function<int()>& body,
                          std::initializer_list<std::filesystem::path> openFolders = {}) {
  namespace fs = std::filesystem;
  for (const auto& dir : openFolders) fs::permissions(dir, fs::perms::all, fs::perm_options::add);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) _exit(99);
    _exit(body());
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace sw::test
