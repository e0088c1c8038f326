/*
 * Checks that UI queries report what a player could use, and that clicks they synthesize travel
 * the same route as touches. The tests build buttons and labels on the fixture's canvas, then read
 * back names, screen positions and label texts. A click is only queued by the query call, so a
 * test has to step a frame before it looks at the button's counter.
 */
#include "platform/ui/ui_query.h"

#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_test_support.h"

using namespace sw;
using namespace sw::test;
using testing::ElementsAre;
using testing::Pair;

namespace {

class UIQueryTest : public UITest {
 protected:
  // The button sits on the same object as its image, so both share one name and one rectangle.
  Button* MakeButton(Transform* parent, const std::string& name, Rect r) {
    return Image(parent, name, r)->gameObject()->AddComponent<Button>();
  }
};

TEST_F(UIQueryTest, UIQuery_ListsUsableButtonsOnScreenInHierarchyOrder) {
  // The popup gets its button first but has sorting order 2, so "Close" is still listed last.
  GameObject* popup = MakeCanvas("Popup", 2);
  MakeButton(popup->transform(), "Close", {1200, 2300, 100, 100});
  MakeButton(canvas->transform(), "Play", {400, 400, 600, 200});
  GameObject* panel = CreateUIObject("Panel", canvas->transform());
  RT(panel)->Stretch();
  MakeButton(panel->transform(), "Shop", {100, 100, 200, 200});
  MakeButton(panel->transform(), "Hidden", {100, 100, 200, 200})->gameObject()->SetActive(false);
  MakeButton(panel->transform(), "Locked", {100, 100, 200, 200})->interactable = false;
  // The canvas is 1440 units wide, so a button starting at x = 2000 lies wholly beyond the right
  // edge.
  MakeButton(panel->transform(), "OffScreen", {2000, 100, 200, 200});
  MakeButton(canvas->transform(), "Settings", {1200, 100, 200, 200});

  EXPECT_THAT(UIQuery::ActiveButtonNames(), ElementsAre("Play", "Shop", "Settings", "Close"));
  panel->SetActive(false);
  EXPECT_THAT(UIQuery::ActiveButtonNames(), ElementsAre("Play", "Settings", "Close"));
}

TEST_F(UIQueryTest, UIQuery_FindsAButtonsCentreAndClicksItThroughTheEventSystem) {
  Button* play = MakeButton(canvas->transform(), "Play", {400, 400, 600, 200});
  int clicks = 0;
  auto sub = play->onClick.Subscribe([&] { ++clicks; });

  auto centre = UIQuery::ButtonScreenCenter("Play");
  ASSERT_TRUE(centre.has_value());
  // The rectangle's middle is 400 + 600 / 2 = 700 and 400 + 200 / 2 = 500 in canvas units, which
  // is pixel (525, 375).
  EXPECT_EQ(*centre, Px({700, 500}));
  EXPECT_FALSE(UIQuery::ButtonScreenCenter("Nope").has_value());

  ASSERT_TRUE(UIQuery::Click("Play"));
  EXPECT_EQ(clicks, 0);  // delivered at the next frame's input stage
  Step();
  EXPECT_EQ(clicks, 1);

  // Covered by something on top, the synthesized tap hits the cover, as a finger would.
  Image("Cover", {0, 0, 1440, 2560});
  // Click still returns true here: it reports that the named button was found, not that the button
  // received the tap.
  ASSERT_TRUE(UIQuery::Click("Play"));
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(UIQuery::Click("Nope"));
}

TEST_F(UIQueryTest, UIQuery_ListsActiveLabels) {
  auto label = [&](Transform* parent, const std::string& name, const std::string& text) {
    GameObject* go = CreateUIObject(name, parent);
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    return t;
  };
  label(canvas->transform(), "LevelLabel", "LEVEL 3");
  label(canvas->transform(), "Coins", "120")->gameObject()->SetActive(false);
  label(canvas->transform(), "Title", "Spoolwright");
  // Each pair is the object's name and its text; the deactivated "Coins" is left out.
  EXPECT_THAT(UIQuery::ActiveLabels(), ElementsAre(Pair("LevelLabel", "LEVEL 3"), Pair("Title", "Spoolwright")));
}

}  // namespace
