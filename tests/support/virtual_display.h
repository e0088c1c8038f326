#pragma once
// A virtual X display (Xvfb) of a given size for tests of the real window. Started by the test and
// stopped with it; where Xvfb is missing or cannot start, available() is false and why() says why.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace sw::test {

class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& screen) {
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    std::string xvfb;
    for (const char* c : candidates)
      if (::access(c, X_OK) == 0) xvfb = c;
    if (xvfb.empty()) {
      why_ = "Xvfb is not installed (scripts/setup installs it)";
      return;
    }
    // A display number nobody uses: its lock file and socket are both absent.
    for (int n = 91 + static_cast<int>(::getpid() % 400); n < 1000; ++n) {
      if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
          std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
        continue;
      if (Start(xvfb, n, screen)) return;
    }
    if (why_.empty()) why_ = "Xvfb did not start";
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool available() const { return pid_ > 0; }
  const std::string& why() const { return why_; }
  /// The DISPLAY value, e.g. ":93".
  const std::string& name() const { return name_; }

 private:
  bool Start(const std::string& xvfb, int n, const std::string& screen) {
    const std::string display = ":" + std::to_string(n);
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
      // Quiet: Xvfb's own notices are not the test's output.
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      ::execl(xvfb.c_str(), xvfb.c_str(), display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto socket = "/tmp/.X11-unix/X" + std::to_string(n);
    for (int i = 0; i < 100; ++i) {
      if (std::filesystem::exists(socket)) {
        pid_ = pid;
        name_ = display;
        return true;
      }
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) return false;  // it gave up (display taken meanwhile)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    why_ = "Xvfb did not open its display within 5 s";
    return false;
  }

  pid_t pid_ = -1;
  std::string name_;
  std::string why_;
};

}  // namespace sw::test
