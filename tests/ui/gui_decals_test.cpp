#include "ui/gui_decals_controller.h"

#include "core/level.h"
#include "platform/ui/graphic.h"
#include "stages/decoration_stage_fixture.h"
#include "ui/gui_decal_item.h"

#include <gtest/gtest.h>

#include <map>

using namespace sw;

namespace {

/// The decal palette of four items over the test coil, its stage entered as the gameplay
/// controller enters it before the palette hears the state.
class DecalPaletteTest : public test::DecorationStageTest {
 protected:
  GUIDecalsController* palette = nullptr;
  UIImage* back = nullptr;
  std::vector<GUIDecalItem*> items;
  int updates = 0;
  EventSubscription updatesHeard;

  void SetUp() override {
    DecorationStageTest::SetUp();
    GameObject* holder = GameObject::Create("DecalPalette");
    palette = holder->AddComponent<GUIDecalsController>();
    GameObject* root = GameObject::Create("Row", holder->transform());
    back = root->AddComponent<UIImage>();
    for (int i = 0; i < 4; ++i) {
      GameObject* go = GameObject::Create("Item" + std::to_string(i), root->transform());
      auto* item = go->AddComponent<GUIDecalItem>();
      GameObject* hint = GameObject::Create("Hint", go->transform());
      hint->SetActive(false);
      item->_tutorialObject = hint->ref();
      items.push_back(item);
    }
    palette->_rootObject = root->ref();
    palette->_back = back->SelfRef(back);
    updatesHeard = palette->OnItemsUpdated.Subscribe([this] { ++updates; });
    Step();
  }
  void EnterStage() {
    stage->OnStateEnter();
    Level::OnLevelStateChanged.Raise(LevelState::Decoration);
  }
  std::map<std::string, int> Counts() const {
    std::map<std::string, int> out;
    for (GUIDecalItem* item : items)
      if (item->gameObject()->activeSelf()) out[item->KindId()] = item->TargetCount();
    return out;
  }
  static PointerEventData At(Vector2 p) {
    PointerEventData e;
    e.position = p;
    return e;
  }
  /// Down on the item, a drag of `distance` pixels straight up, and (unless told) the lift.
  Decoration* DragOut(GUIDecalItem* item, float distance, bool lift = true) {
    const Vector2 start{300, 300};
    PointerEventData down = At(start);
    item->OnPointerDown(down);
    PointerEventData move = At(start + Vector2(0, distance));
    item->OnDrag(move);
    Decoration* d = item->HeldDecoration();
    if (lift) {
      PointerEventData up = At(start + Vector2(0, distance));
      item->OnPointerUp(up);
    }
    return d;
  }
};

}  // namespace

TEST_F(DecalPaletteTest, OffersOneItemPerTargetKindGoodForAsManyAsTheTargetCarries) {
  stage->_remoteGroupName = "hard";
  targets->_decorationInfos = {Target("star", 0.1f, 0), Target("heart", 0.2f, 0), Target("star", 0.3f, 0)};
  Level::OnLevelStateChanged.Raise(LevelState::Color);
  EXPECT_FALSE(palette->_rootObject.Get()->activeSelf()) << "only in the decoration stage";
  EnterStage();
  EXPECT_TRUE(palette->IsInitialized());
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(Counts(), (std::map<std::string, int>{{"star", 2}, {"heart", 1}}));
  EXPECT_EQ(items[0]->KindId(), "star") << "kinds in the order the target first names them";
  EXPECT_FALSE(items[2]->gameObject()->activeSelf());

  // Star gives two and then hides itself; heart gives one.
  ASSERT_NE(DragOut(items[0], 200), nullptr);
  EXPECT_EQ(items[0]->TargetCount(), 1);
  ASSERT_NE(DragOut(items[0], 200), nullptr);
  EXPECT_FALSE(items[0]->gameObject()->activeSelf());
  EXPECT_TRUE(back->enabled());
  EXPECT_EQ(updates, 1);
  ASSERT_NE(DragOut(items[1], 200), nullptr);
  EXPECT_FALSE(items[1]->gameObject()->activeSelf());
  // All used up: the band goes and the palette says so.
  EXPECT_FALSE(back->enabled());
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(stage->PlacedDecorations().size(), 3u);

  // Set up again during the stage (as when it is switched on again), every kind is offered in full.
  palette->UpdateState(LevelState::Decoration);
  EXPECT_EQ(Counts(), (std::map<std::string, int>{{"star", 2}, {"heart", 1}}));
  EXPECT_TRUE(back->enabled());
}

TEST_F(DecalPaletteTest, ADecorationComesOutOnlyOnceTheFingerHasMovedMoreThanFiftyPixels) {
  targets->_decorationInfos = {Target("bow", 0.1f, 0), Target("bow", 0.2f, 0)};
  UIImage* icon = GameObject::Create("Icon", items[0]->transform())->AddComponent<UIImage>();
  items[0]->_image = icon->SelfRef(icon);
  EnterStage();
  struct Case {
    float distance;
    bool creates;
  };
  for (Case c : {Case{0, false}, Case{50, false}, Case{51, true}}) {
    SCOPED_TRACE(c.distance);
    Decoration* d = DragOut(items[0], c.distance, false);
    EXPECT_EQ(d != nullptr, c.creates);
    EXPECT_EQ(items[0]->IsDragging(), c.creates);
    if (d) {
      EXPECT_TRUE(d->IsActive());
      EXPECT_EQ(d->Id(), "bow");
    }
    // While its decoration is out, the card's icon is faint.
    EXPECT_FLOAT_EQ(icon->color.a, c.creates ? GUIDecalItem::OUT_ALPHA : 1.0f);
    PointerEventData up = At({300, 300});
    items[0]->OnPointerUp(up);
    EXPECT_FLOAT_EQ(icon->color.a, 1.0f);
    EXPECT_FALSE(items[0]->IsDragging());
  }
}

TEST_F(DecalPaletteTest, OneDragGivesOneDecorationEvenWhenTheHelpPlacedItOnTheWay) {
  targets->_decorationInfos = {Target("heart", 0.3f, 0.0f), Target("heart", 0.6f, 0.0f)};
  EnterStage();
  GUIDecalItem* item = items[0];
  PointerEventData down = At({100, 100});
  item->OnPointerDown(down);
  // Out of the button, then over the first heart place: the help places it mid-drag.
  PointerEventData out = At({100, 300});
  item->OnDrag(out);
  ASSERT_NE(item->HeldDecoration(), nullptr);
  PointerEventData over = At(FingerFor(World(0.3f, 0.0f)));
  item->OnDrag(over);
  EXPECT_EQ(item->HeldDecoration(), nullptr);
  EXPECT_EQ(item->TargetCount(), 1);
  // The finger goes on moving, far from the button: no second decoration until a new touch.
  PointerEventData further = At({900, 1500});
  item->OnDrag(further);
  EXPECT_EQ(item->HeldDecoration(), nullptr);
  item->OnPointerUp(further);
  EXPECT_EQ(stage->PlacedDecorations().size(), 1u);
  EXPECT_FALSE(stage->PlacedDecorations()[0]->CanMove());
  ASSERT_NE(DragOut(item, 200), nullptr);
  EXPECT_EQ(item->TargetCount(), 0);
}

TEST_F(DecalPaletteTest, APaletteHiddenMidDragPutsTheDecorationDown) {
  targets->_decorationInfos = {Target("star", 0.1f, 0), Target("star", 0.2f, 0)};
  stage->_remoteGroupName = "hard";
  EnterStage();
  Decoration* d = DragOut(items[0], 200, false);
  ASSERT_NE(d, nullptr);
  // The level moves on with the finger still down: the stage lets go first, then the palette hides.
  stage->OnStateExit();
  Level::OnLevelStateChanged.Raise(LevelState::Result);
  EXPECT_FALSE(d->IsActive());
  EXPECT_EQ(items[0]->HeldDecoration(), nullptr);
  EXPECT_EQ(items[0]->TargetCount(), 1);
  EXPECT_EQ(d->transform()->parent(), root) << "counted with the finished spool";
  // Hidden on its own (a screen change) while dragging: it lets go as well.
  EnterStage();
  Decoration* second = DragOut(items[0], 200, false);
  ASSERT_NE(second, nullptr);
  palette->gameObject()->SetActive(false);
  EXPECT_FALSE(second->IsActive());
  EXPECT_EQ(stage->HeldDecorations().size(), 0u);
}
