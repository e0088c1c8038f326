/*
 * Checks how Paths chooses the data folder from the environment, creates it when first asked for,
 * and turns resource names into files. The resource tests lay out files in a temporary folder,
 * point a Paths at it and compare ResourcePath, which answers with a place in the first folder,
 * with ReadResource, which searches the added folders as well. Some capture the log too, because
 * an absent resource must stay silent while a refused name must leave an error.
 */
#include "platform/storage/paths.h"
#include "platform/storage/file_bytes.h"
#include "platform/storage/log_capture.h"
#include "platform/storage/scoped_env.h"
#include "platform/storage/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace sw;
using ::testing::SizeIs;

namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct DataDirCase {
  const char* name;
  const char* xdgDataHome;
  const char* home;
  const char* expected;
};

class PathsDefaultDataDir : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(PathsDefaultDataDir, FollowsTheEnvironment) {
  // Both guards must outlive the expectation, as DefaultDataDir is called inside it.
  test::ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
  test::ScopedEnv home("HOME", GetParam().home);
  EXPECT_EQ(Paths::DefaultDataDir(), std::filesystem::path(GetParam().expected));
}

// An empty or relative XDG_DATA_HOME counts as not set and the home folder is used. With neither
// variable the result is a relative path, so it depends on the working directory.
INSTANTIATE_TEST_SUITE_P(Env, PathsDefaultDataDir,
                         ::testing::Values(DataDirCase{"Xdg", "/srv/xdg", "/home/p", "/srv/xdg/spoolwright"},
                                           DataDirCase{"RelativeXdgIgnored", "rel/xdg", "/home/p",
                                                       "/home/p/.local/share/spoolwright"},
                                           DataDirCase{"EmptyXdg", "", "/home/p", "/home/p/.local/share/spoolwright"},
                                           DataDirCase{"NoXdg", nullptr, "/home/p", "/home/p/.local/share/spoolwright"},
                                           DataDirCase{"Nothing", nullptr, nullptr, "spoolwright-data"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Paths, DataDirIsCreatedOnFirstUse) {
  test::TempDir tmp;
  Paths paths;
  paths.SetDataDir(tmp / "a" / "b");
  // Setting the folder touches nothing on disk; the DataDir call below makes it, missing parents
  // included.
  EXPECT_FALSE(std::filesystem::exists(tmp / "a"));
  EXPECT_EQ(paths.DataDir(), tmp / "a" / "b");
  EXPECT_TRUE(std::filesystem::is_directory(tmp / "a" / "b"));
}

TEST(Paths, AResourceIsTheWholeBytesFileOfThatName) {
  test::TempDir tmp;
  // Zero bytes, line ends and 0xFF would show a read that stops at a terminator or translates
  // text.
  const std::vector<std::uint8_t> bytes = {0xA2, 0x00, 0xFF, 0x0A, 0x0D, 0x00};
  test::WriteAll(tmp / "targets_storage.bytes", bytes);
  // A decoy under the bare name: reading it would show that the .bytes ending was not added.
  test::WriteAll(tmp / "targets_storage", std::string("without extension"));
  Paths paths;
  paths.SetResourcesDir(tmp.Path());
  test::LogCapture log;

  EXPECT_EQ(paths.ResourcePath("targets_storage"), tmp / "targets_storage.bytes");
  EXPECT_EQ(paths.ReadResource("targets_storage"), bytes);
  EXPECT_EQ(paths.ReadResource("absent"), std::nullopt);
  EXPECT_EQ(log.Total(), 0u) << "a missing resource is not an error";
}

TEST(Paths, LaterResourceFoldersAreSearchedInOrderAndOnlyAfterTheFirst) {
  test::TempDir tmp;
  for (const char* dir : {"src", "gen", "late"}) std::filesystem::create_directories(tmp / dir);
  test::WriteAll(tmp / "src" / "font.bytes", std::string("kept in the tree"));
  test::WriteAll(tmp / "src" / "both.bytes", std::string("tree wins"));
  test::WriteAll(tmp / "gen" / "both.bytes", std::string("generated"));
  test::WriteAll(tmp / "gen" / "targets.bytes", std::string("generated"));
  test::WriteAll(tmp / "late" / "targets.bytes", std::string("too late"));
  Paths paths;
  paths.SetResourcesDir(tmp / "src");
  paths.AddResourcesDir(tmp / "gen");
  paths.AddResourcesDir(tmp / "late");
  auto text = [&](const char* name) {
    auto bytes = paths.ReadResource(name);
    // A marker of its own keeps an absent resource apart from an empty file.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  };
  EXPECT_EQ(text("font"), "kept in the tree");
  EXPECT_EQ(text("both"), "tree wins");
  EXPECT_EQ(text("targets"), "generated");
  EXPECT_EQ(text("absent"), "<none>");
  // Writes still go to the first folder only.
  EXPECT_EQ(paths.ResourcePath("targets"), tmp / "src" / "targets.bytes");
  paths.SetResourcesDir(tmp / "src");
  EXPECT_EQ(text("targets"), "<none>") << "setting the folder again forgets the added ones";
}

class PathsResourceName : public ::testing::TestWithParam<std::string> {};

TEST_P(PathsResourceName, ThatCouldLeaveTheFolderIsRefused) {
  test::TempDir tmp;
  std::filesystem::create_directories(tmp / "res" / "sub");
  // Files that each refused name would reach if it were taken as a path.
  test::WriteAll(tmp / "secret.bytes", std::string("outside"));
  test::WriteAll(tmp / "res" / "sub" / "inner.bytes", std::string("nested"));
  test::WriteAll(tmp / "res" / ".hidden.bytes", std::string("hidden"));
  Paths paths;
  paths.SetResourcesDir(tmp / "res");
  test::LogCapture log;

  EXPECT_FALSE(Paths::IsPlainName(GetParam()));
  EXPECT_EQ(paths.ResourcePath(GetParam()), std::nullopt);
  EXPECT_EQ(paths.ReadResource(GetParam()), std::nullopt);
  // Exactly one error for all three calls above, so the name check and both lookups may not each
  // log the refusal.
  EXPECT_THAT(log.Errors(), SizeIs(1));
}

// The explicit length 9 keeps the zero byte and the ".x" behind it; built from the pointer alone
// the string would end at "secret", a plain name. "a..b" is refused although it would not leave
// the folder. The values hold characters not allowed in test names, so gtest's default numbering
// is used.
INSTANTIATE_TEST_SUITE_P(Names, PathsResourceName,
                         ::testing::Values("../secret", "..", ".", "", "sub/inner", "sub\\inner", "/etc/passwd",
                                           "sub/../../secret", ".hidden", "a..b", std::string("secret\0.x", 9),
                                           "sp ace", "~"));

TEST(Paths, PlainNamesAreTaken) {
  // Capitals, hyphens and a single inner dot are allowed, in contrast to the double dot and the
  // leading dot refused above.
  for (const char* name : {"targets_storage", "shop_items_storage", "v2.backup", "Level-10"})
    EXPECT_TRUE(Paths::IsPlainName(name)) << name;
}

}  // namespace
