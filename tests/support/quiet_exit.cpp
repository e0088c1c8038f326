// Every test process ends with its main thread alone. Threads still running at exit (a GL
// driver's rasterizer workers, a logger) race LeakSanitizer's stop-the-world scan, and under load
// its tracer crashes now and then: a flaky CI failure that names no test. Here it is a plain
// failure of the test that left them, with their names.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> OtherThreads() {
  std::vector<std::string> names;
  const std::string self = std::to_string(gettid());
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    if (task.path().filename() == self) continue;
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (!name.empty()) names.push_back(name + " (" + task.path().filename().string() + ")");
  }
  return names;
}

class QuietExit : public ::testing::Environment {
 public:
  void TearDown() override {
    // A thread that was joined may linger in the task list for a moment.
    std::vector<std::string> left = OtherThreads();
    for (int i = 0; i < 50 && !left.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      left = OtherThreads();
    }
    std::string list;
    for (const auto& name : left) list += " " + name;
    EXPECT_TRUE(left.empty()) << left.size() << " threads still running at exit:" << list;
  }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new QuietExit);

}  // namespace
