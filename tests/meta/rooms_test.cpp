// The rooms: how records fill rooms, the room the gallery opens at, swipes and the room swap,
// and the labels' text and stars.
#include "content/scenes/scenes.h"
#include "meta/gallery_screen.h"
#include "meta/gui_room_item.h"
#include "meta/room.h"
#include "meta/rooms_controller.h"
#include "meta/storage_fixture.h"
#include "model/saves/saves.h"
#include "platform/ui/rect_transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace sw;

namespace {

// Checks how saved spool records are shared out over rooms of three, which room is shown first,
// and how a swipe slides one room out and another in. Open writes the records to the saves, makes
// the storage, builds the scene and steps one frame, in that order, so the controller starts with
// the records in place. The swap tests then raise GalleryScreen::OnSwiped themselves and step
// frames, reading the controller's index, rooms and positions. The label test and the drag test
// build their own UI objects and do without Open.
class Rooms : public test::CollectionTest {
 protected:
  /// A collection of n records named spool_0 ... spool_<n-1>, and the rooms scene over it.
  RoomsController* Open(int n) {
    SpoolsStorageState state;
    for (int i = 0; i < n; ++i) {
      SpoolSaveInfo r;
      r._name = "spool_" + std::to_string(i);
      // Name and level number both follow the index, so the ids a room shows tell exactly which
      // records it took.
      r._levelNumber = i;
      r._heights.assign(6, CoilContent::Layout().coreRadius + 0.4f);
      r._colors.assign(6, CustomColor(0.8f, 0.3f, 0.3f));
      state._spoolSaveInfos.push_back(r);
    }
    // Saved before MakeStorage, because the storage has to find these records when it is made.
    Saves::Save(SpoolsStorageController::SAVE_NAME, state);
    MakeStorage();
    {
      BuildScope scope;
      BuildRoomsScene();
    }
    Step();  // the controller starts on the scene's first frame
    return RoomsController::Instance();
  }
  // Keeps the order SpoolsIn gives, so a comparison with this list checks the order of the spools
  // as well as which ones are there.
  static std::vector<std::string> Shown(const Room& room) {
    std::vector<std::string> out;
    for (GallerySpool* s : RoomsController::SpoolsIn(room)) out.push_back(s->Id());
    return out;
  }
  /// Frames until the swap is over; how many it took.
  int FinishSwap(RoomsController& rooms) {
    int frames = 0;
    // The cap of 600 frames ends the loop when a swap does not finish, so the test goes on to
    // failing checks and does not hang.
    while (rooms.IsBusy() && frames < 600) {
      Step();
      ++frames;
    }
    return frames;
  }
};

}  // namespace

// What a collection of the given size should give: the number of rooms, the index of the room
// shown first, and the ids in that room.
struct RoomsCase {
  int records;
  int rooms;
  int opening;
  std::vector<std::string> shown;
};

// One collection per case, each on an engine and data folder of its own.
class RoomsFill : public Rooms, public ::testing::WithParamInterface<RoomsCase> {};

TEST_P(RoomsFill, RecordsFillRoomsInOrderAndTheGalleryOpensAtTheNewest) {
  const RoomsCase& c = GetParam();
  EXPECT_EQ(RoomsController::RoomsCountFor(c.records, 3), c.rooms);
  // With no records the static function answers -1, while the controller below still shows room 0,
  // empty. The case holds the controller's value, hence the exception for zero.
  EXPECT_EQ(RoomsController::OpeningRoomFor(c.records, 3), c.records == 0 ? -1 : c.opening);
  RoomsController* rooms = Open(c.records);
  ASSERT_NE(rooms, nullptr);
  EXPECT_EQ(rooms->CurrentIndex(), c.opening);
  EXPECT_EQ(rooms->RoomsCount(), c.rooms);
  EXPECT_EQ(Shown(*rooms->ActiveRoom()), c.shown);
  ASSERT_NE(rooms->CurrentRoomInfo(), nullptr);
  EXPECT_EQ(rooms->CurrentRoomInfo()->_currentIndex, c.opening);
  EXPECT_EQ(rooms->CurrentRoomInfo()->_totalCount, c.rooms);
  EXPECT_EQ(rooms->CurrentRoomInfo()->_spools.size(), c.shown.size());
}

// Seven records fill rooms as 0-2, 3-5 and 6, so the gallery opens at room 2 with spool_6 alone.
// Six fill two rooms exactly and must not add an empty third, and none at all still gives one
// empty room.
INSTANTIATE_TEST_SUITE_P(Collections, RoomsFill,
                         ::testing::Values(RoomsCase{7, 3, 2, {"spool_6"}},
                                           RoomsCase{6, 2, 1, {"spool_3", "spool_4", "spool_5"}},
                                           RoomsCase{3, 1, 0, {"spool_0", "spool_1", "spool_2"}},
                                           RoomsCase{4, 2, 1, {"spool_3"}}, RoomsCase{0, 1, 0, {}}),
                         [](const ::testing::TestParamInfo<RoomsCase>& info) {
                           // The record count names the case, for example 7Records, so two cases
                           // may not share a count: gtest needs distinct names within a suite.
                           return std::to_string(info.param.records) + "Records";
                         });

TEST_F(Rooms, DisplaySpoolsStandUprightAtTheirSlotsAtHalfSize) {
  RoomsController* rooms = Open(3);
  Room& room = *rooms->ActiveRoom();
  const std::vector<GallerySpool*> spools = RoomsController::SpoolsIn(room);
  ASSERT_EQ(spools.size(), 3u);
  for (std::size_t i = 0; i < spools.size(); ++i) {
    Transform* t = spools[i]->transform();
    EXPECT_EQ(t->parent(), room.transform());
    // Spool i belongs at slot i, so a spool placed at another's slot fails even when all the slots
    // are taken.
    const Vector3 slot = room.ItemTransforms()[i]->position();
    EXPECT_NEAR(glm::distance(t->position(), slot), 0.0f, 1e-5f) << i;
    EXPECT_NEAR(t->localScale().x, 0.5f, 1e-6f);
    // Lying on its side: the coil's axis (its X) points down the world's Y.
    EXPECT_NEAR(glm::distance(t->TransformDirection({1, 0, 0}), Vector3(0, -1, 0)), 0.0f, 1e-5f) << i;
    EXPECT_EQ(spools[i]->SpoolInfo()._name, spools[i]->Id());
  }
}

TEST_F(Rooms, SwipesSlideTheNeighbouringRoomInAlongTheCurveAndIgnoreSwipesDuringASwap) {
  RoomsController* rooms = Open(7);
  // Room objects are reused. This one shows index 2, slides off while index 1 comes in, and is
  // filled again when the gallery returns to index 2.
  Room* first = rooms->ActiveRoom();
  int begun = 0, appeared = 0;
  EventSubscription b = RoomsController::OnSwapBegun.Subscribe([&] { ++begun; });
  EventSubscription a = RoomsController::OnSpoolsAppear.Subscribe([&](GUISpoolsRoomInfo&) { ++appeared; });

  GalleryScreen::OnSwiped.Raise(false);  // a finger moving left at the last room: nothing further
  EXPECT_EQ(rooms->CurrentIndex(), 2);
  EXPECT_FALSE(rooms->IsBusy());
  EXPECT_EQ(begun, 0);

  GalleryScreen::OnSwiped.Raise(true);  // a finger moving right: the previous room, from the left
  EXPECT_TRUE(rooms->IsBusy());
  // The index changes as soon as the swipe is taken, before the rooms have moved.
  EXPECT_EQ(rooms->CurrentIndex(), 1);
  EXPECT_EQ(begun, 1);
  Room* incoming = nullptr;
  for (const Ref<Room>& r : rooms->_rooms)
    if (r.Get() != first) incoming = r.Get();
  ASSERT_NE(incoming, nullptr);
  EXPECT_EQ(Shown(*incoming), (std::vector<std::string>{"spool_3", "spool_4", "spool_5"})) << "filled before it slides";
  EXPECT_NEAR(incoming->transform()->position().x, -5.0f, 1e-5f) << "placed in the frame the swap starts";

  GalleryScreen::OnSwiped.Raise(true);
  GalleryScreen::OnSwiped.Raise(false);
  EXPECT_EQ(rooms->CurrentIndex(), 1) << "swipes during a swap are dropped";

  Step(3);
  // Three steps of 1/60 s make 0.05 s. That time over the swap's duration goes through the curve,
  // and the result moves both rooms by the same share of 5 units, so they stay 5 apart.
  const float t = 3.0f / 60.0f;
  const float f = rooms->_swapCurve.Evaluate(t / rooms->_swapDuration);
  EXPECT_NEAR(incoming->transform()->position().x, -5.0f + 5.0f * f, 1e-3f);
  EXPECT_NEAR(first->transform()->position().x, 5.0f * f, 1e-3f);

  FinishSwap(*rooms);
  EXPECT_EQ(rooms->ActiveRoom(), incoming);
  EXPECT_NEAR(incoming->transform()->position().x, 0.0f, 1e-6f);
  EXPECT_NEAR(first->transform()->position().x, 5.0f, 1e-6f);
  EXPECT_EQ(appeared, 1);
  // Swipes right and then left would take the index from 1 to 0 and back to 1, so the index alone
  // cannot show that they were dropped. The count of swaps begun can.
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(rooms->CurrentRoomInfo()->_currentIndex, 1);
  EXPECT_EQ(rooms->CurrentRoomInfo()->_spools.size(), 3u);

  // And back: the next room comes in from the right, the one on display leaves to the left.
  GalleryScreen::OnSwiped.Raise(false);
  EXPECT_EQ(rooms->CurrentIndex(), 2);
  // It already stands at 5 from the last swap, which is the side the next room enters from.
  EXPECT_NEAR(first->transform()->position().x, 5.0f, 1e-5f);
  FinishSwap(*rooms);
  EXPECT_EQ(Shown(*first), (std::vector<std::string>{"spool_6"}));
  EXPECT_NEAR(incoming->transform()->position().x, -5.0f, 1e-6f);
}

TEST_F(Rooms, ARoomWearsTheLookOfItsIndex) {
  RoomsController* rooms = Open(7);
  EXPECT_EQ(rooms->ActiveRoom()->LookIndex(), 0);  // room 2 of two looks
  GalleryScreen::OnSwiped.Raise(true);
  FinishSwap(*rooms);
  // The look is the room's index modulo the two looks: 2 gives 0 above, and 1 gives 1 here.
  EXPECT_EQ(rooms->ActiveRoom()->LookIndex(), 1);
  int active = 0;
  // Counts the look objects that are on, since LookIndex would not reveal two looks showing at
  // once.
  for (const Ref<GameObject>& look : rooms->ActiveRoom()->_looks) active += look->activeSelf() ? 1 : 0;
  EXPECT_EQ(active, 1);
}

TEST_F(Rooms, LabelsTellTheScoreTruncatedAndTheStarsEarned) {
  struct Case {
    float progress;
    int stars;
    const char* text;
  };
  // The score is cut, not rounded: 0.756 gives 75% and 0.999 gives 99%, so 100% needs a full
  // score. The stars come from the record's own count and not from the score, so 0.756 can have
  // three while 0.999 has two.
  const Case cases[] = {{0.756f, 3, "75%"}, {0.999f, 2, "99%"}, {1.0f, 3, "100%"}, {0.0f, 0, "0%"}, {0.019f, 1, "1%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GUIRoomItem::ProgressText(c.progress), c.text);
    BuildScope scope;
    GameObject* go = CreateUIObject("Label", nullptr);
    auto* item = go->AddComponent<GUIRoomItem>();
    auto* text = CreateUIObject("Text", go->transform())->AddComponent<Text>();
    item->_progressLabel = text->SelfRef(text);
    for (int i = 0; i < 4; ++i) {
      GameObject* star = GameObject::Create("Star", go->transform());
      // Off at the start, so a star found on was turned on by Initialize.
      star->SetActive(false);
      item->_stars.push_back(star->ref());
    }
    auto* spool = GameObject::Create("Spool")->AddComponent<GallerySpool>();
    spool->_spoolSaveInfo._progress = c.progress;
    spool->_spoolSaveInfo._starCount = c.stars;
    item->Initialize(*spool);
    EXPECT_EQ(text->text(), c.text);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(item->_stars[i]->activeSelf(), i < c.stars) << i;
  }
}

TEST_F(Rooms, TheGalleryScreenTurnsSidewaysDragsIntoSwipes) {
  GalleryScreen* screen = nullptr;
  {
    BuildScope scope;
    screen = CreateUIObject("Gallery", nullptr)->AddComponent<GalleryScreen>();
  }
  std::vector<bool> swipes;
  EventSubscription s = GalleryScreen::OnSwiped.Subscribe([&](bool isLeft) { swipes.push_back(isLeft); });
  // A drag counts when its sideways part is beyond 30 either way: 31 and 200 give true, -31 gives
  // false, and 30, -30 and 5 give nothing. The vertical 40 does not stop a swipe, even where it is
  // larger than the sideways part.
  for (float dx : {31.0f, -31.0f, 30.0f, -30.0f, 5.0f, 200.0f}) {
    PointerEventData e;
    e.delta = {dx, 40.0f};
    screen->OnDrag(e);
  }
  EXPECT_EQ(swipes, (std::vector<bool>{true, false, true}));
}
