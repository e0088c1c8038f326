#pragma once
// An engine, persisted values in memory and a store whose ownership file lives in a fresh
// temporary data directory, for the pieces that read the store without booting the game.
#include "content/skins/skin_catalogue.h"
#include "model/saves/saves.h"
#include "model/store/store_controller.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/paths.h"
#include "platform/storage/temp_dir.h"
#include "support/engine_fixture.h"
#include "support/tuning_fixture.h"

#include <memory>
#include <vector>

namespace sw::test {

class StoreTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The catalogue's models are laid out by the shipped coil tuning.
    test::LoadShippedTuning();
    paths.SetDataDir(dataDir.Path());
    Saves::Install(prefs, paths);
  }
  void TearDown() override {
    EngineTest::TearDown();
    Saves::ResetForTests();
  }

  /// A store with the catalogue set before it wakes, as the scene builder makes it.
  StoreController* MakeStore(std::vector<std::shared_ptr<ShopCategorySettings>> catalogue = SkinCatalogue::Build()) {
    BuildScope scope;
    auto* s = GameObject::Create("StoreController")->AddComponent<StoreController>();
    s->_categories = std::move(catalogue);
    return s;
  }

  TempDir dataDir;
  MemoryPreferenceStore prefs;
  Paths paths;
};

}  // namespace sw::test
