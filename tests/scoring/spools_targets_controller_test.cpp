/*
 * Checks the target records through a real file in a temporary folder. Ship writes the records a
 * test begins with, Start brings up a controller that reads them, and the tests then compare
 * lookups, saves and logged errors with what is on disk. SetUp has to point Saves at the folder
 * before either helper runs, and Ship has to come before Start, since the controller reads the
 * file as it starts.
 */
#include "scoring/spools_targets_controller.h"

#include "coil/deform_element.h"
#include "model/saves/saves.h"
#include "platform/storage/file_bytes.h"
#include "platform/storage/log_capture.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/temp_dir.h"
#include "scoring_fixture.h"

#include <gmock/gmock.h>

using namespace sw;
using ::testing::ElementsAre;

namespace {

class TargetsFile : public test::ProgressTest {
 protected:
  test::TempDir tmp;
  MemoryPreferenceStore store;
  Paths paths;
  std::filesystem::path file;

  void SetUp() override {
    ProgressTest::SetUp();
    paths.SetDataDir(tmp / "data");
    paths.SetResourcesDir(tmp.Path());
    Saves::Install(store, paths);
    file = tmp / "targets_storage.bytes";
  }
  // The scene goes first, while Saves still has the store and paths it was installed with.
  void TearDown() override {
    ProgressTest::TearDown();
    Saves::ResetForTests();
  }
  static SpoolTargetInfo Record(const std::string& id, float height) {
    SpoolTargetInfo t;
    t._id = id;
    t._targetHeights = {height};
    t._colors = {CustomColor(0.1f, 0.2f, 0.3f)};
    return t;
  }
  void Ship(std::vector<SpoolTargetInfo> records) {
    SpoolsTargetsStorage s;
    s._targetInfos = std::move(records);
    Saves::Save(SpoolsTargetsController::STORAGE_FILE_NAME, s, true);
  }
  SpoolsTargetsController* Start(bool authoring = false) {
    GameObject* go = GameObject::Create("Targets");
    // The object is inactive while the component is added, so the authoring flag is already set
    // when the controller wakes and looks for the file.
    go->SetActive(false);
    auto* c = go->AddComponent<SpoolsTargetsController>();
    c->_writeMissingStorage = authoring;
    go->SetActive(true);
    return c;
  }
  std::vector<std::string> Ids(const SpoolsTargetsController& c) {
    std::vector<std::string> out;
    for (auto& t : c.Storage()._targetInfos) out.push_back(t._id);
    return out;
  }
};

TEST_F(TargetsFile, RecordsAreFoundByTheirExactIdAndTheFirstOfTwoWins) {
  // The ids share prefixes on purpose: a lookup of spool_12 that matched loosely could stop at
  // spool_1 or spool_120. The id also appears twice, and the height 0.12 rather than 0.9 shows
  // that the earlier record is used.
  Ship({Record("spool_1", 0.1f), Record("spool_12", 0.12f), Record("spool_120", 0.3f), Record("spool_12", 0.9f)});
  SpoolsTargetsController* c = Start();
  ASSERT_TRUE(c->Load(12));
  EXPECT_FLOAT_EQ(c->Load(12)->_targetHeights[0], 0.12f);
  EXPECT_EQ(c->Load("spool_1")->_targetHeights[0], 0.1f);
  EXPECT_FALSE(c->Load(2));
  EXPECT_FALSE(c->Load("spool_12 "));
  EXPECT_EQ(SpoolsTargetsController::TargetId(7), "spool_7");
}

TEST_F(TargetsFile, InTheGameAMissingFileLeavesEveryLevelWithoutATargetAndWritesNothing) {
  // Capturing has to begin before Start, because the missing file is reported while the controller
  // starts.
  test::LogCapture log;
  SpoolsTargetsController* c = Start();
  EXPECT_TRUE(c->Storage()._targetInfos.empty());
  EXPECT_FALSE(c->Load(0));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(TargetsFile, TheAuthoringToolsStartAMissingFileEmpty) {
  Start(true);
  ASSERT_TRUE(std::filesystem::exists(file));
  auto loaded = Saves::LoadFromResources<SpoolsTargetsStorage>(SpoolsTargetsController::STORAGE_FILE_NAME);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->_targetInfos.empty());
}

TEST_F(TargetsFile, ADamagedFileIsAnErrorNotACrash) {
  test::WriteAll(file, std::string("\xA2 not cbor at all", 17));
  test::LogCapture log;
  SpoolsTargetsController* c = Start();
  EXPECT_TRUE(c->Storage()._targetInfos.empty());
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(TargetsFile, SavingRecordsEveryRingAndTheActiveDecorationsOfTheCoil) {
  BuildCoil(3);
  Raise(1, 0.25f);
  rings[2]->SetColor(Color(0.9f, 0.5f, 0.1f, 0.4f));
  rings[0]->gameObject()->SetActive(false);  // inactive rings are recorded too
  Place("bow", {0.1f, 0.2f, 0.3f});
  // An inactive decoration is left out of the record, unlike an inactive ring, so the list checked
  // below holds the bow alone.
  Place("star", {0, 0, 0})->gameObject()->SetActive(false);
  SpoolsTargetsController* c = Start(true);
  ASSERT_TRUE(c->Save(*coil, "spool_5", "thread_cream", false));
  auto loaded = Saves::LoadFromResources<SpoolsTargetsStorage>(SpoolsTargetsController::STORAGE_FILE_NAME);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->_targetInfos.size(), 1u);
  const SpoolTargetInfo& t = loaded->_targetInfos[0];
  EXPECT_EQ(t._materialId, "thread_cream");
  ASSERT_EQ(t._targetHeights.size(), 3u);
  EXPECT_NEAR(t._targetHeights[1], 0.45f, 1e-5f);
  EXPECT_NEAR(t._targetHeights[0], 0.2f, 1e-5f);
  // The ring's alpha of 0.4 is not part of the record; the expected colour is made of red, green
  // and blue.
  EXPECT_EQ(t._colors[2], CustomColor(0.9f, 0.5f, 0.1f));
  EXPECT_THAT(t._decorationInfos, ElementsAre(DecorationInfo{"bow", Position(0.1f, 0.2f, 0.3f)}));
  EXPECT_EQ(c->Load(5)->_decorationInfos.size(), 1u) << "the storage is read back after the write";
}

TEST_F(TargetsFile, RewritingKeepsTheRecordsPlaceAndANewIdGoesLast) {
  Ship({Record("spool_0", 0.1f), Record("spool_1", 0.1f), Record("spool_2", 0.1f)});
  BuildCoil(1);
  SpoolsTargetsController* c = Start(true);
  ASSERT_TRUE(c->Save(*coil, "spool_1", "thread_cream", true));
  // Rewriting is allowed here although the id is new, so the record is simply added at the end.
  ASSERT_TRUE(c->Save(*coil, "spool_9", "thread_cream", true));
  EXPECT_THAT(Ids(*c), ElementsAre("spool_0", "spool_1", "spool_2", "spool_9"));
  // The shipped 0.1 has been replaced by the height of the untouched ring, which is the start
  // height.
  EXPECT_NEAR(c->Load(1)->_targetHeights[0], 0.2f, 1e-5f);
}

TEST_F(TargetsFile, AnExistingIdWithoutRewriteChangesNeitherTheStorageNorTheFile) {
  Ship({Record("spool_0", 0.1f)});
  // Read before the controller starts, so a write during its start would show up as a difference
  // too.
  const std::vector<std::uint8_t> before = test::ReadAll(file);
  BuildCoil(1);
  SpoolsTargetsController* c = Start(true);
  // Begins after Start, so the one expected error comes from the refused save.
  test::LogCapture log;
  EXPECT_FALSE(c->Save(*coil, "spool_0", "thread_cream", false));
  EXPECT_THAT(log.Errors(), ElementsAre("File already exsists and rewrite disabled!!!"));
  EXPECT_FLOAT_EQ(c->Load(0)->_targetHeights[0], 0.1f);
  EXPECT_EQ(test::ReadAll(file), before);
}

}  // namespace
