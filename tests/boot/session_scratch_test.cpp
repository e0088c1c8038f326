// A session whose preferences live in memory keeps its save files in a folder of its own, gone
// with it: a test never writes into a player's data.
#include "boot/game_session.h"
#include "platform/storage/log_capture.h"
#include "support/game_statics.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace sw;

TEST(SessionInMemory, SavesIntoAScratchFolderThatGoesWithIt) {
  test::ScopedGameStatics statics;
  test::LogCapture log;
  SessionOptions o;
  o.memoryPreferences = true;
  o.acceptConsent = true;  // the store comes with the general scene, past consent
  auto session = std::make_unique<GameSession>(o);
  for (int i = 0; i < 10; ++i) session->Frame(1.0f / 60.0f);
  std::filesystem::path saved;
  for (const std::string& line : log.Infos())
    if (line.rfind("Save: ", 0) == 0 && line.find("shop_items_storage") != std::string::npos) saved = line.substr(6);
  ASSERT_FALSE(saved.empty()) << "the store writes its first record at the first start";
  EXPECT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(saved.parent_path().parent_path(), std::filesystem::temp_directory_path());
  EXPECT_EQ(saved.parent_path().filename().string().rfind("spoolwright-session-", 0), 0u) << saved;
  session.reset();
  EXPECT_FALSE(std::filesystem::exists(saved.parent_path()));
}
