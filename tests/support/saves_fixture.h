#pragma once
// An engine plus persisted values kept in memory, fresh for every test.
#include "model/saves/saves.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/paths.h"
#include "support/engine_fixture.h"

#include <filesystem>

namespace sw::test {

class SavesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    paths.SetDataDir(std::filesystem::temp_directory_path() / "spoolwright-unit");
    Saves::Install(store, paths);
  }
  void TearDown() override {
    EngineTest::TearDown();
    Saves::ResetForTests();
  }
  MemoryPreferenceStore store;
  Paths paths;
};

}  // namespace sw::test
