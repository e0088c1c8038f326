/*
 * Checks that file writes handed to a background writer keep their order, report their failures
 * and are finished before the writer goes. Appends, replacements and free pieces of work share one
 * queue, and Flush waits for it, so the tests flush before they look at files or results. The same
 * tests run in both modes, on the writer's own thread and in place.
 */
#include "platform/storage/background_file_writer.h"
#include "platform/storage/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

using namespace sw;
using namespace sw::test;

namespace {
// A missing file reads as empty text, so a lost write shows up as a failed comparison.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every rule holds for the writer's own thread and for writes done in place (a browser page).
class BackgroundFileWriterModes : public ::testing::TestWithParam<BackgroundFileWriter::Mode> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Modes, BackgroundFileWriterModes,
                         ::testing::Values(BackgroundFileWriter::Mode::OwnThread, BackgroundFileWriter::Mode::InPlace),
                         [](const auto& info) {
                           // The name becomes part of the test's name, where GoogleTest allows no
                           // spaces or dashes.
                           return info.param == BackgroundFileWriter::Mode::OwnThread ? "OwnThread" : "InPlace";
                         });

TEST_P(BackgroundFileWriterModes, WritesLandInTheOrderTheyWereQueued) {
  TempDir dir;
  const auto file = dir / "queue.txt";
  BackgroundFileWriter writer(GetParam());
  for (int round = 0; round < 50; ++round) {
    // Whatever a round finds in the file, its replacement cuts it to "b" and its last append adds
    // "c". Any swap would leave an "a", lose the "c" or grow the file.
    writer.Append(file, "a\n");
    writer.Replace(file, "b\n");
    writer.Append(file, "c\n");
  }
  writer.Flush();
  EXPECT_EQ(Read(file), "b\nc\n") << "each append after a replacement lands in the new file";
  EXPECT_TRUE(writer.TakeErrors().empty());
}

TEST_P(BackgroundFileWriterModes, FailuresAreHandedBackForTheLogAndTheDestructorFinishesTheQueue) {
  TempDir dir;
  {
    BackgroundFileWriter writer(GetParam());
    writer.Append(dir / "missing" / "queue.txt", "x\n");
    // Neither kind of write creates the missing folder, so both fail and two errors are expected.
    writer.Replace(dir / "missing" / "cache.json", "{}");
    writer.Flush();
    EXPECT_EQ(writer.TakeErrors().size(), 2u);
    EXPECT_TRUE(writer.TakeErrors().empty()) << "each error is handed back once";
    // No Flush follows, so the destructor at the end of the block has to finish this write.
    writer.Append(dir / "last.txt", "written before the writer goes\n");
  }
  EXPECT_EQ(Read(dir / "last.txt"), "written before the writer goes\n");
}

TEST_P(BackgroundFileWriterModes, WorkRunsInOrderWithTheWritesOnTheWritersThreadOrInPlace) {
  TempDir dir;
  const auto file = dir / "queue.txt";
  BackgroundFileWriter writer(GetParam());
  std::string seenByWork;
  std::thread::id workThread;
  writer.Append(file, "before\n");
  // The work fills locals by reference, so they must not be read, or go out of scope, before Flush
  // has returned.
  writer.Do([&] {
    seenByWork = Read(file);
    workThread = std::this_thread::get_id();
    std::ofstream(file, std::ios::app) << "work\n";
  });
  writer.Append(file, "after\n");
  writer.Flush();
  EXPECT_EQ(seenByWork, "before\n") << "the work sees every write queued before it";
  EXPECT_EQ(Read(file), "before\nwork\nafter\n") << "and every write queued after it lands after its own";
  if (GetParam() == BackgroundFileWriter::Mode::OwnThread)
    EXPECT_NE(workThread, std::this_thread::get_id()) << "off the caller's thread";
  else
    EXPECT_EQ(workThread, std::this_thread::get_id()) << "a page has no other thread";
}
