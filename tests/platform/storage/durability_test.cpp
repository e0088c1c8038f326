// Writers killed at random moments, as a phone kills a game: after every kill the store and the
// save file open, nothing that was committed went back, and nothing healthy was set aside.
#include "platform/backends/sqlite/sqlite_preference_store.h"
#include "platform/storage/file_bytes.h"
#include "platform/storage/log_capture.h"
#include "platform/storage/record_serializer.h"
#include "platform/storage/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <random>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sw;

namespace {

namespace fs = std::filesystem;

struct Progress {
  static constexpr std::string_view RECORD_TYPE = "Progress";
  std::int32_t n = 0;
  std::vector<float> heights;
  SW_RECORD_FIELDS(n, heights)
};

// What the writer has seen committed, sent to the parent after each commit returned.
struct Ack {
  std::int32_t pref = 0;
  std::int32_t record = 0;
};

[[noreturn]] void Writer(const fs::path& dir, int pipe, Ack ack) {
  SqlitePreferenceStore store(dir / "prefs.sqlite");
  for (std::int32_t n = ack.pref + 1;; ++n) {
    store.SetInt("counter", n);
    store.SetString("label", "level " + std::to_string(n));
    store.SetFloat("progress", static_cast<float>(n) / 8.0f);
    ack.pref = n;
    if (n % 8 == 0) {
      Progress p{n, std::vector<float>(static_cast<std::size_t>(50 + n % 200), 0.5f)};
      RecordSerializer::WriteFile(dir / "storage_save_name.dat", p);
      ack.record = n;
    }
    if (::write(pipe, &ack, sizeof ack) != sizeof ack) _exit(3);
  }
}

TEST(StorageDurability, WritersKilledAtRandomMomentsLoseNothing) {
  constexpr int KILLS = 150;
  test::TempDir dir;
  {
    SqlitePreferenceStore store(dir / "prefs.sqlite");
    store.SetInt("counter", 0);
  }
  RecordSerializer::WriteFile(dir / "storage_save_name.dat", Progress{});

  std::mt19937 random(20261223);
  Ack committed;
  int committedLabel = 0;
  int killedWhileWriting = 0;
  for (int kill = 0; kill < KILLS; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      Writer(dir.Path(), fds[1], committed);
    }
    close(fds[1]);
    // Anywhere from inside the open to deep in the writing.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::microseconds(std::uniform_int_distribution<>(0, 60'000)(random));
    Ack last = committed;
    auto drain = [&](int waitMs) {
      pollfd p{fds[0], POLLIN, 0};
      while (poll(&p, 1, waitMs) > 0) {
        Ack a;
        const ssize_t n = read(fds[0], &a, sizeof a);
        if (n != sizeof a) return;
        last = a;
        waitMs = 0;
      }
    };
    while (std::chrono::steady_clock::now() < deadline) drain(1);
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself (status " << status << ")";
    drain(0);
    close(fds[0]);
    if (last.pref > committed.pref) ++killedWhileWriting;

    test::LogCapture log;
    {
      SqlitePreferenceStore store(dir / "prefs.sqlite");
      ASSERT_TRUE(store.IsPersistent()) << "kill " << kill;
      const std::int32_t counter = store.GetInt("counter", -1);
      ASSERT_GE(counter, last.pref) << "kill " << kill << ": a committed value went back";
      // The three sets of one step are separate transactions, so the label trails the counter by
      // at most one set; but a writer killed between the two leaves it trailing, and the next
      // writer, killed at the same place, makes it trail by one more.
      const std::string label = store.GetString("label");
      const int labelled = label.empty() ? 0 : std::stoi(label.substr(std::string_view("level ").size()));
      ASSERT_EQ(label.empty() ? "" : "level " + std::to_string(labelled), label);
      ASSERT_GE(labelled, committedLabel) << "kill " << kill << ": the label went back";
      ASSERT_TRUE(labelled == counter || labelled == counter - 1 ||
                  (labelled == committedLabel && counter == committed.pref + 1))
          << "kill " << kill << ": counter " << counter << ", " << label << ", before " << committed.pref;
      committed.pref = counter;
      committedLabel = labelled;
    }
    const Progress record = RecordSerializer::ReadFile<Progress>(dir / "storage_save_name.dat");
    ASSERT_GE(record.n, last.record) << "kill " << kill << ": the saved record went back";
    ASSERT_EQ(record.heights.size(), record.n == 0 ? 0u : static_cast<std::size_t>(50 + record.n % 200));
    committed.record = record.n;
    ASSERT_EQ(log.Total(), 0u) << "kill " << kill << ": " << log.Errors().front();
    for (const auto& e : fs::directory_iterator(dir.Path()))
      ASSERT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
  }
  std::cout << "[ kills   ] " << KILLS << " kills, " << killedWhileWriting << " after at least one commit; "
            << committed.pref << " sets and " << committed.record << " saves survived\n";
  EXPECT_GT(killedWhileWriting, KILLS / 2) << "most kills must land while writing";
}

}  // namespace
