// The general scene built a step a frame (as a run that draws builds it) against the same scene
// built at once (as a run that draws nothing builds it), and a player who does not wait for it.
#include "content/ui/screens.h"
#include "gui/gui_manager.h"
#include "model/scene_names.h"
#include "platform/core/scene_manager.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/game_harness.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

using namespace sw;
using namespace sw::test;

namespace {

std::uint64_t PixelHash(const Image& image) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint8_t b : image.rgba) h = (h ^ b) * 1099511628211ull;
  return h;
}

/// One line per object of the general scene, in hierarchy order: its path, whether it is on, its
/// components by type, its place on the canvas, and what it shows (text, or picture and colour).
std::vector<std::string> Describe() {
  std::vector<std::string> out;
  std::function<void(Transform*, const std::string&)> walk = [&](Transform* t, const std::string& at) {
    GameObject* go = t->gameObject();
    std::string line = at + go->name() + (go->activeSelf() ? "" : " (off)");
    for (const auto& c : go->components()) {
      line += ' ';
      line += typeid(*c).name();
    }
    if (auto* rect = dynamic_cast<RectTransform*>(t)) {
      const Rect r = rect->CanvasRect();
      line += fmt::format(" [{:.1f} {:.1f} {:.1f} {:.1f}]", r.x, r.y, r.width, r.height);
    }
    if (auto* text = go->GetComponent<Text>()) line += " \"" + text->text() + "\"";
    if (auto* image = go->GetComponent<UIImage>()) {
      const Color c = image->color;
      line += fmt::format(" colour {:.3f} {:.3f} {:.3f} {:.3f}", c.r, c.g, c.b, c.a);
      if (image->sprite && image->sprite->texture)
        line += fmt::format(" picture {}x{} {:x}", image->sprite->texture->Width(), image->sprite->texture->Height(),
                            PixelHash(image->sprite->texture->GetImage()));
    }
    out.push_back(line);
    for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i), at + go->name() + "/");
  };
  for (GameObject* root : SceneManager::GetSceneByName(SceneNames::GENERAL)->GetRootGameObjects())
    walk(root->transform(), "");
  return out;
}

class GeneralSceneSteps : public GameTest {
 protected:
  /// A fresh run past consent on level 3, its general scene built in steps or at once.
  void Start(bool inSteps) {
    session.reset();
    SessionOptions o;
    o.display = DisplayMode::Null;
    o.memoryPreferences = true;
    o.dataDir = dataDir.Path();
    o.acceptConsent = true;
    o.prefs = {{"current_level_key", "3"}};
    session = std::make_unique<GameSession>(o);
    ASSERT_TRUE(session->ok());
    SceneManager::SetBuildInSteps(inSteps);
  }

  /// Starts a run and stops at the frame the general scene is complete and awake (none of it has
  /// run a frame yet); the number of frames it took.
  int StartUntilGeneralLoaded(bool inSteps) {
    Start(inSteps);
    if (HasFatalFailure()) return 0;
    int frames = 0;
    while (!SceneManager::IsLoaded(SceneNames::GENERAL) && frames < 100) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
};

}  // namespace

TEST_F(GeneralSceneSteps, BuiltAStepAFrameItIsTheSceneBuiltAtOnce) {
  const int framesAtOnce = StartUntilGeneralLoaded(false);
  const std::vector<std::string> atOnce = Describe();
  const int framesInSteps = StartUntilGeneralLoaded(true);
  const std::vector<std::string> inSteps = Describe();
  EXPECT_GT(framesInSteps, framesAtOnce + 5) << "built in steps, it takes a frame a step";
  ASSERT_GT(atOnce.size(), 500u) << "every screen of the general scene is there";
  ASSERT_EQ(inSteps.size(), atOnce.size());
  for (std::size_t i = 0; i < atOnce.size(); ++i) ASSERT_EQ(inSteps[i], atOnce[i]) << "object " << i;
}

TEST_F(GeneralSceneSteps, APlayerWhoTapsTheMomentAButtonIsThereFindsTheWholeGameBehindIt) {
  struct Case {
    const char* button;
    ScreenTypes screen;
  };
  for (Case c : {Case{"PlayButton", ScreenTypes::Game}, Case{"ShopButton", ScreenTypes::Shop},
                 Case{"GalleryButton", ScreenTypes::Gallery}}) {
    SCOPED_TRACE(c.button);
    Start(true);
    if (HasFatalFailure()) return;
    // The tap goes in at every frame from the first, the way an impatient finger would.
    int frames = 0;
    bool landed = false;
    while (!landed && frames < 200) {
      if (UIQuery::Click(c.button)) {
        // The button is only there once the scene is whole: nothing half built takes a tap.
        EXPECT_TRUE(SceneManager::IsLoaded(SceneNames::GENERAL));
        EXPECT_FALSE(SceneManager::IsBuilding());
        ASSERT_NE(Gui(), nullptr);
        // The seven of the screen builders, the chest room and the gift.
        EXPECT_EQ(Gui()->_screens.size(), ScreenBuilders().size() + 2);
      }
      Frames(1);
      ++frames;
      landed = Screen() == c.screen;
    }
    ASSERT_TRUE(landed) << "the tap reached its screen";
    EXPECT_FALSE(Gui()->IsTransactionShown());
    for (Ref<GUIScreen>& screen : Gui()->_screens) EXPECT_TRUE(screen) << "every screen is there";
    // And the game goes on from there.
    Frames(30);
    EXPECT_EQ(Screen(), c.screen);
    if (c.screen == ScreenTypes::Game) {
      ASSERT_NE(CurrentLevel(), nullptr);
      EXPECT_EQ(CurrentLevel()->LevelIndex(), 3);
    }
  }
}
