// The collection: records named by level and replaced where they stand, what a record keeps of a
// coil, display spools rebuilt from records, the first start, and damaged or unknown data.
#include "meta/storage_fixture.h"
#include "model/saves/saves.h"
#include "platform/components/renderers.h"
#include "platform/render/material.h"
#include "platform/storage/file_bytes.h"
#include "platform/storage/log_capture.h"
#include "platform/storage/record_serializer.h"
#include "support/damaged_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace sw;
using ::testing::IsEmpty;

namespace {

// Tests change the collection through the storage component and compare it with what a fresh read
// of the file gives, so memory and disk are checked separately.
class Collection : public test::CollectionTest {
 protected:
  SpoolsStorageState OnDisk() const { return RecordSerializer::ReadFile<SpoolsStorageState>(File()); }
  std::vector<std::string> Names(SpoolsStorageController& s) {
    std::vector<std::string> out;
    for (const SpoolSaveInfo& r : s.CurrentState()._spoolSaveInfos) out.push_back(r._name);
    return out;
  }
  /// A record of n rings, each raised `rise` above the display spool's start height.
  SpoolSaveInfo Record(std::size_t n, float rise, const std::string& material = "thread_candy") {
    SpoolSaveInfo r;
    r._name = "spool_0";
    r._materialId = material;
    // Stored heights are absolute, not rises: Record(3, 0.4f) holds three heights of coreRadius +
    // 0.4.
    const float start = CoilContent::Layout().coreRadius;
    for (std::size_t i = 0; i < n; ++i) {
      r._heights.push_back(start + rise);
      r._colors.emplace_back(0.2f, 0.4f, 0.6f);
    }
    return r;
  }
};

}  // namespace

TEST_F(Collection, TheFirstStartWritesAnEmptyCollection) {
  ASSERT_FALSE(std::filesystem::exists(File()));
  // No spool is saved in this test, so it is the component's own start that has to create the
  // file.
  SpoolsStorageController* storage = MakeStorage();
  EXPECT_THAT(storage->CurrentState()._spoolSaveInfos, IsEmpty());
  ASSERT_TRUE(std::filesystem::exists(File()));
  EXPECT_EQ(OnDisk(), SpoolsStorageState{});
}

TEST_F(Collection, ARecordIsNamedByItsLevelAndAReplayReplacesItWhereItStands) {
  SpoolsStorageController* storage = MakeStorage();
  EXPECT_EQ(SpoolsStorageController::SpoolName(4), "spool_4");
  // Two rises and one colour: PlayedCoil cycles through the colours, so both raised rings are red,
  // and the rings after them stay at their start.
  Coil* coil = PlayedCoil({0.3f, 0.4f}, {Color(1, 0, 0, 1)});
  // Scored overwrites the coil's level result and returns the same coil, so one coil can stand for
  // several levels as long as each record is stored before the next call.
  storage->SaveSpool(Scored(*coil, 0.5f, 1, 4), SpoolsStorageController::SpoolName(4));
  storage->SaveSpool(Scored(*coil, 0.9f, 3, 2), SpoolsStorageController::SpoolName(2));
  EXPECT_EQ(Names(*storage), (std::vector<std::string>{"spool_4", "spool_2"}));

  storage->SaveSpool(Scored(*coil, 0.8f, 2, 4), "spool_4");
  EXPECT_EQ(Names(*storage), (std::vector<std::string>{"spool_4", "spool_2"})) << "replaced in place, not moved";
  // The replay must take over the whole result, not just keep the slot: progress falls from no
  // earlier maximum, it simply becomes the new 0.8 in place of 0.5.
  const SpoolSaveInfo& replay = storage->CurrentState()._spoolSaveInfos[0];
  EXPECT_FLOAT_EQ(replay._progress, 0.8f);
  EXPECT_EQ(replay._starCount, 2);
  EXPECT_EQ(replay._levelNumber, 4);
  EXPECT_EQ(OnDisk(), storage->CurrentState()) << "every change writes the whole collection";

  // Names compare exactly: another case is another record.
  storage->SaveSpool(Scored(*coil, 0.1f, 0, 4), "Spool_4");
  EXPECT_EQ(Names(*storage).size(), 3u);
}

TEST_F(Collection, ARecordKeepsEveryRingTheSkinTheColoursAndTheDecorations) {
  Coil* coil = PlayedCoil({0.3f, 0.0f, 0.5f}, {Color(1, 0, 0, 0.5f), Color(0, 1, 0, 1), Color(0, 0, 1, 1)});
  Decorate(*coil, "star", {0.1f, 0.2f, 0.3f});
  // The hidden decoration sits between two shown ones, so the record must skip it and close the
  // gap: "bow" is expected at index 1, not 2.
  Decoration* hidden = Decorate(*coil, "heart", {0.5f, 0, 0});
  hidden->gameObject()->SetActive(false);
  Decorate(*coil, "bow", {-0.4f, 0.1f, 0.25f});
  const std::vector<DeformElement*> rings = coil->AllElements();
  rings[5]->gameObject()->SetActive(false);  // a ring hidden at the finish is stored all the same

  const SpoolSaveInfo r = SpoolsStorageController::BuildRecord(Scored(*coil, 0.75f, 2, 7), "spool_7");
  // Only three rings were given rises and one of the others is inactive, yet the lists cover every
  // ring. A ring's index is its identity in the record, so leaving one out would shift all that
  // follow.
  ASSERT_EQ(r._heights.size(), rings.size());
  ASSERT_EQ(r._colors.size(), rings.size());
  // BuildRecord stores the ring's current height, start included, which is the same absolute form
  // that CreateCoilByInfo reads back.
  EXPECT_NEAR(r._heights[0], rings[0]->StartHeight() + 0.3f, 1e-4f);
  EXPECT_NEAR(r._heights[2], rings[2]->StartHeight() + 0.5f, 1e-4f);
  EXPECT_EQ(r._colors[0], CustomColor(1, 0, 0)) << "alpha is not stored";
  EXPECT_EQ(r._colors[1], CustomColor(0, 1, 0));
  EXPECT_EQ(r._materialId, "thread_candy");
  ASSERT_EQ(r._decorationInfos.size(), 2u) << "only the decorations on show";
  EXPECT_EQ(r._decorationInfos[0], (DecorationInfo{"star", Position(0.1f, 0.2f, 0.3f)}));
  EXPECT_EQ(r._decorationInfos[1]._id, "bow");
  EXPECT_EQ(r._levelNumber, 7);
  EXPECT_EQ(r._starCount, 2);
}

TEST_F(Collection, TheSkinIsThatOfTheFirstRingThatWearsOne) {
  Coil* coil = MakeCoil();
  const std::vector<DeformElement*> rings = coil->AllElements();
  EXPECT_EQ(SpoolsStorageController::BuildRecord(*coil, "spool_0")._materialId, "") << "no ring wears a skin";
  const ThreadMaterialInfo* wool = MaterialsController::Instance()->GetMaterialInfoById("thread_wool");
  ASSERT_NE(wool, nullptr);
  // Rings 0 to 2 wear nothing, so the search has to pass them and stop at ring 3. Ring 9 has the
  // same material but another id, which shows that a later ring does not override the first and
  // that the id given to SetMaterial is what counts.
  rings[3]->SetMaterial(wool->CoilMaterial(), wool->MaterialId());
  rings[9]->SetMaterial(wool->CoilMaterial(), "thread_sky");
  EXPECT_EQ(SpoolsStorageController::BuildRecord(*coil, "spool_0")._materialId, "thread_wool");
}

TEST_F(Collection, ADisplaySpoolHidesRingsNeverWoundAndShowsTheRestAsStored) {
  SpoolsStorageController* storage = MakeStorage();
  const float start = CoilContent::Layout().coreRadius;
  // Ring 0 is raised by 0.5, well over the threshold, while the next two lines put ring 1 at 0.009
  // and ring 2 at 0.0101, just either side of 0.01.
  SpoolSaveInfo r = Record(4, 0.5f);
  r._heights[1] = start + 0.009f;  // below the 0.01 that counts as wound
  r._heights[2] = start + 0.0101f;
  r._colors[3] = CustomColor(Color(0.9f, 0.1f, 0.3f, 0.5f));
  GallerySpool* spool = storage->CreateCoilByInfo(r);
  ASSERT_NE(spool, nullptr);
  // The spool is returned without a parent, so placing it is left to the caller.
  EXPECT_EQ(spool->transform()->parent(), nullptr);
  // The true argument includes inactive objects. Without it the hidden ring 1 would drop out and
  // every later index would point at the wrong ring.
  const std::vector<DeformElement*> rings = spool->GetComponentsInChildren<DeformElement>(true);
  ASSERT_EQ(static_cast<int>(rings.size()), CoilContent::Layout().ringCount);
  EXPECT_TRUE(rings[0]->gameObject()->activeSelf());
  EXPECT_FALSE(rings[1]->gameObject()->activeSelf()) << "never wound: not shown";
  EXPECT_TRUE(rings[2]->gameObject()->activeSelf());
  EXPECT_NEAR(rings[0]->Height(), start + 0.5f, 1e-4f);
  EXPECT_NEAR(rings[2]->Height(), start + 0.0101f, 1e-4f);
  EXPECT_EQ(rings[3]->GetColor(), Color(0.9f, 0.1f, 0.3f, 1.0f)) << "stored colours come back opaque";
  const ThreadMaterialInfo* candy = MaterialsController::Instance()->GetMaterialInfoById("thread_candy");
  EXPECT_EQ(rings[0]->MaterialId(), "thread_candy");
  EXPECT_EQ(rings[0]->GetRenderer()->sharedMaterial, candy->CoilMaterial());
}

TEST_F(Collection, ShortListsLeaveTheTemplatesRingsAndLongOnesAreCut) {
  SpoolsStorageController* storage = MakeStorage();
  // An empty record changes nothing, so this spool serves as the untouched template the others are
  // compared with.
  GallerySpool* plain = storage->CreateCoilByInfo(SpoolSaveInfo{});
  const std::vector<DeformElement*> template_ = plain->GetComponentsInChildren<DeformElement>(true);
  const int ringCount = CoilContent::Layout().ringCount;

  // Heights for three rings and colours for only two of them.
  SpoolSaveInfo shortOne = Record(3, 0.4f);
  // Ring 2 now has a height but no colour, so the two lists must be bounds-checked separately.
  shortOne._colors.resize(2);
  GallerySpool* a = storage->CreateCoilByInfo(shortOne);
  const std::vector<DeformElement*> rings = a->GetComponentsInChildren<DeformElement>(true);
  EXPECT_NEAR(rings[2]->Height(), template_[2]->Height() + 0.4f, 1e-4f);
  EXPECT_EQ(rings[2]->GetColor(), template_[2]->GetColor()) << "no colour stored: the template's";
  // A ring with no stored height is not the same as one stored at its start height: it stays
  // visible and keeps the template's height and skin, whereas a stored height under the threshold
  // hides it.
  for (int i = 3; i < ringCount; ++i) {
    EXPECT_TRUE(rings[i]->gameObject()->activeSelf()) << i;
    EXPECT_NEAR(rings[i]->Height(), template_[i]->Height(), 1e-6f) << i;
    EXPECT_EQ(rings[i]->MaterialId(), template_[i]->MaterialId()) << i;
  }

  // The five surplus entries must be ignored: no rings are added for them and nothing past the
  // last ring is touched.
  GallerySpool* b = storage->CreateCoilByInfo(Record(static_cast<std::size_t>(ringCount) + 5, 0.4f));
  EXPECT_EQ(static_cast<int>(b->GetComponentsInChildren<DeformElement>(true).size()), ringCount);
}

TEST_F(Collection, DecorationsComeBackUnderTheRootAsPicturesNothingCanDrag) {
  SpoolsStorageController* storage = MakeStorage();
  SpoolSaveInfo r = Record(10, 0.5f);
  r._decorationInfos = {{"star", Position(0.1f, 0.6f, 0.2f)}, {"bow", Position(-0.3f, 0.5f, 0.1f)}};
  GallerySpool* spool = storage->CreateCoilByInfo(r);
  Transform* root = spool->Root();
  ASSERT_NE(root, nullptr);
  // Rings and decorations are both direct children of the root, so taking away the ring count
  // leaves the number of decorations.
  ASSERT_EQ(root->childCount() - CoilContent::Layout().ringCount, 2);
  // The check that no Decoration component is left comes after a frame, so that a removal asked
  // for while building has taken effect.
  Step();
  std::vector<Transform*> shown;
  for (int i = 0; i < root->childCount(); ++i)
    if (!root->GetChild(i)->GetComponent<DeformElement>()) shown.push_back(root->GetChild(i));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->localPosition(), Vector3(0.1f, 0.6f, 0.2f));
  EXPECT_EQ(shown[1]->localPosition(), Vector3(-0.3f, 0.5f, 0.1f));
  for (Transform* t : shown) {
    EXPECT_EQ(t->localRotation(), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(t->GetComponent<Decoration>(), nullptr) << "nothing left to take or drag";
    EXPECT_NE(t->GetComponentInChildren<MeshRenderer>(), nullptr) << "but it still shows";
  }
}

TEST_F(Collection, AnUnknownSkinShowsTheDefaultThreadAndAnUnknownDecorationIsLeftOutEachLoggedOnce) {
  SpoolsStorageController* storage = MakeStorage();
  SpoolSaveInfo r = Record(5, 0.5f, "thread_gone");
  // The unknown id comes first, so the star appears only if the loop goes on past it.
  r._decorationInfos = {{"unicorn", Position()}, {"star", Position()}};
  test::LogCapture log;
  // The same record is built twice because one build could not tell one line per id from one line
  // per build.
  for (int i = 0; i < 2; ++i) {
    GallerySpool* spool = storage->CreateCoilByInfo(r);
    std::vector<DeformElement*> rings = spool->GetComponentsInChildren<DeformElement>(true);
    EXPECT_EQ(rings[0]->MaterialId(), MaterialsController::Instance()->DefaultMaterialInfo()->MaterialId());
    Step();
    EXPECT_EQ(spool->Root()->childCount() - CoilContent::Layout().ringCount, 1) << "the star alone";
  }
  const std::vector<std::string> errors = log.Errors();
  // The order matters to the checks below: the skin is reported before the decoration.
  ASSERT_EQ(errors.size(), 2u) << "one line for the skin, one for the decoration, however often they are shown";
  EXPECT_THAT(errors[0], ::testing::HasSubstr("thread_gone"));
  EXPECT_THAT(errors[1], ::testing::HasSubstr("unicorn"));
}

TEST_F(Collection, ADamagedFileIsKeptAsideAndTheNextSpoolStartsANewFile) {
  for (const test::DamagedRecord& c : test::DamagedRecords()) {
    SCOPED_TRACE(c.name);
    // The prefix matches the collection's file and the copies set aside from it, so each case
    // starts with neither and SetAside finds only its own.
    for (auto& e : std::filesystem::directory_iterator(dataDir.Path()))
      if (e.path().filename().string().rfind("storage_save_name", 0) == 0) std::filesystem::remove(e.path());
    test::WriteAll(File(), c.bytes);
    test::LogCapture log;
    // The bytes are written and the log capture opened before this, because the file is read,
    // reported and set aside while the component starts.
    SpoolsStorageController* storage = MakeStorage();
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(storage->CurrentState()._spoolSaveInfos, IsEmpty());
    std::vector<std::filesystem::path> aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::ReadAll(aside[0]), c.bytes) << "kept as it was";

    // Setting the damaged file aside frees its name, so saving works normally again, and it must
    // neither log another error nor touch the copy.
    storage->SaveSpool(Scored(*PlayedCoil({0.2f}, {Color(1, 1, 1, 1)}), 0.4f, 1, 3), "spool_3");
    EXPECT_EQ(OnDisk(), storage->CurrentState()) << "a new file in its place";
    EXPECT_EQ(test::ReadAll(SetAside().at(0)), c.bytes) << "the damaged one untouched";
    EXPECT_EQ(log.Errors().size(), 1u);
    // The old storage is destroyed and a frame passed before the next case makes its own, so two
    // are not alive at once.
    Destroy(storage->gameObject());
    Step();
  }
}

TEST_F(Collection, AFileThatCannotBeReadIsNeverSavedOverThisRun) {
  // A directory at the file's path exists but cannot be read as a file. The entry inside keeps it
  // from being empty, so it cannot simply be removed to make way for a save.
  std::filesystem::create_directory(File());
  test::WriteAll(File() / "keep", std::string("the player's"));
  test::LogCapture log;
  SpoolsStorageController* storage = MakeStorage();
  Coil* coil = PlayedCoil({0.2f}, {Color(1, 1, 1, 1)});
  storage->SaveSpool(Scored(*coil, 0.4f, 1, 0), "spool_0");
  storage->SaveSpool(Scored(*coil, 0.4f, 1, 1), "spool_1");
  EXPECT_EQ(storage->CurrentState()._spoolSaveInfos.size(), 2u) << "the run goes on in memory";
  // The start finds the file unreadable and blocks writing for the run; the two saves after it
  // change memory only and add no errors. Unlike damaged data, nothing is set aside, since what is
  // there could not be examined.
  EXPECT_EQ(log.Errors().size(), 1u) << "one line for the file, none per spool";
  EXPECT_TRUE(std::filesystem::is_directory(File()));
  EXPECT_THAT(SetAside(), IsEmpty());
}

TEST_F(Collection, TheCollectionSurvivesARestart) {
  SpoolsStorageController* storage = MakeStorage();
  storage->SaveSpool(Scored(*PlayedCoil({0.3f, 0.2f}, {Color(0.5f, 0.25f, 1, 1)}), 0.66f, 2, 5), "spool_5");
  // A copy, because the state belongs to the component destroyed on the next line. The second
  // MakeStorage then has only the file to restore from.
  const SpoolsStorageState before = storage->CurrentState();
  Destroy(storage->gameObject());
  Step();
  EXPECT_EQ(MakeStorage()->CurrentState(), before);
}
