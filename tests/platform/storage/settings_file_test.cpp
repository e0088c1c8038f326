/*
 * Tests reading settings from JSON text and from named files. Parse takes an object of sections,
 * and the typed getters answer an empty optional for a missing section, a missing key or a value
 * of another kind. Load looks a name up in a directory shared by the whole process, so the test
 * that changes it has to put it back. Refusals are checked by result and by captured error lines.
 */
#include "platform/storage/settings_file.h"

#include "platform/storage/log_capture.h"
#include "platform/storage/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace sw;

namespace {

TEST(SettingsFile, ValuesAreReadBySectionAndKeyAndOnlyAsTheirOwnKind) {
  auto f = SettingsFile::Parse(R"({"android": {"unit": "abc", "seconds": 2.5, "on": true}, "ios": {}})", "test");
  ASSERT_TRUE(f);
  EXPECT_THAT(f->Sections(), ::testing::ElementsAre("android", "ios"));
  EXPECT_TRUE(f->HasSection("ios"));
  EXPECT_FALSE(f->HasSection("desktop"));
  EXPECT_EQ(f->Text("android", "unit"), std::optional<std::string>("abc"));
  EXPECT_EQ(f->Number("android", "seconds"), std::optional<double>(2.5));
  EXPECT_EQ(f->Flag("android", "on"), std::optional<bool>(true));
  EXPECT_FALSE(f->Text("android", "seconds"));
  EXPECT_FALSE(f->Number("android", "unit"));
  EXPECT_FALSE(f->Text("ios", "unit"));
  EXPECT_FALSE(f->Text("desktop", "unit"));
}

TEST(SettingsFile, DocumentsThatAreNotObjectsOfObjectsAreRefusedWithAnErrorLine) {
  for (const char* text : {"", "[1, 2]", "{\"a\": 3}", "{\"a\": {\"b\": 1}", "not json"}) {
    test::LogCapture log;
    EXPECT_FALSE(SettingsFile::Parse(text, "bad.json")) << text;
    ASSERT_EQ(log.Errors().size(), 1u) << text;
    EXPECT_NE(log.Errors()[0].find("bad.json"), std::string::npos);
  }
  // A value that is no setting is skipped, loudly; the rest still reads.
  test::LogCapture log;
  auto f = SettingsFile::Parse(R"({"a": {"list": [1], "unit": "x"}})", "mixed.json");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Text("a", "unit"), std::optional<std::string>("x"));
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(SettingsFile, FilesAreFoundByPlainNameInTheDirectory) {
  test::TempDir dir;
  const std::filesystem::path saved = SettingsFile::Directory();
  SettingsFile::SetDirectory(dir.Path());
  // The unnamed stream is destroyed at the end of this statement, so the file is written and
  // closed before Load opens it.
  std::ofstream(dir / "units.json") << R"({"desktop": {"id": "d"}})";
  auto f = SettingsFile::Load("units");
  // Put back before the assertion, because a failed ASSERT_TRUE returns at once and would leave
  // later tests with this folder.
  SettingsFile::SetDirectory(saved);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Text("desktop", "id"), std::optional<std::string>("d"));
  test::LogCapture log;
  SettingsFile::SetDirectory(dir.Path());
  EXPECT_FALSE(SettingsFile::Load("missing"));
  EXPECT_FALSE(SettingsFile::Load("../units"));
  EXPECT_FALSE(SettingsFile::Load(""));
  SettingsFile::SetDirectory(saved);
  EXPECT_EQ(log.Errors().size(), 3u);
}

}  // namespace
