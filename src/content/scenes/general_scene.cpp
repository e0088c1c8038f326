// "General": lives for the whole run. The application flow, the level catalogue, the decoration
// catalogue, the store with the thread materials, the chest room's prizes, the collection of
// finished spools, the ad manager, analytics and attribution, and the UI with every screen, the
// transition cover, the system message and the house video, and the sound effects.
#include "analytics/attribution_manager.h"
#include "analytics/game_analytics_controller.h"
#include "content/ads/ads_builder.h"
#include "content/audio/sound_bank.h"
#include "content/decorations/decoration_catalogue.h"
#include "content/gallery/display_spool.h"
#include "content/levels/level_templates.h"
#include "content/rewards/reward_screens.h"
#include "content/scenes/scenes.h"
#include "content/services/remote_values.h"
#include "content/skins/store_builder.h"
#include "content/ui/screens.h"
#include "core/application_manager.h"
#include "core/levels_manager.h"
#include "gui/gui_manager.h"
#include "meta/spools_storage_controller.h"
#include "platform/services/services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "scoring/spools_targets_controller.h"
#include "ui/sound_cues.h"

#include <memory>

namespace sw {

namespace {
// The attribution service's key for this game. Not a secret: it names the game to the service,
// and the desktop service writes it nowhere.
constexpr const char* ATTRIBUTION_API_KEY = "spoolwright";
}  // namespace

std::vector<std::function<void()>> GeneralSceneSteps() {
  // Built over several frames where frames are drawn (the consent scene's start-up cover stays up
  // meanwhile), each step a share of the load small enough for one frame. The order of what is
  // made is the order of one build at once, and nothing wakes before the last step.
  struct Shared {
    GUIManager* gui = nullptr;
    Transform* canvas = nullptr;
  };
  auto shared = std::make_shared<Shared>();
  auto screens = [shared](std::size_t from, std::size_t to) {
    return [shared, from, to] {
      const std::vector<ScreenBuilder>& builders = ScreenBuilders();
      for (std::size_t i = from; i < to && i < builders.size(); ++i) {
        GUIScreen* screen = builders[i](shared->canvas);
        shared->gui->_screens.push_back(screen->SelfRef(screen));
      }
    };
  };
  return {
      [] {
        GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
        RemoteValues::BuildRemoteValues();
        auto* levels = GameObject::Create("LevelsManager")->AddComponent<LevelsManager>();
        levels->_levels = LevelTemplates();
        DecorationContent::BuildDecorationCatalogue();
        // Before the store: the chest room's controller pays what a killed run left unpaid as it
        // wakes, before the store, waking next, chooses a gift for a gift id the claim empties.
        BuildChestRoomController();
        BuildStore();
      },
      [] {
        GameObject::Create("SpoolsTargetsController")->AddComponent<SpoolsTargetsController>();
        GameObject::Create("SpoolsStorageController")->AddComponent<SpoolsStorageController>()->_spoolTemplate =
            GalleryContent::DisplaySpoolTemplate();
        SoundEffects::SetBank(SoundBank::Build(Services::Audio().SampleRate()));
        GameObject::Create("SoundCues")->AddComponent<SoundCues>();
      },
      [shared] {
        GameObject* canvasObj = GameObject::CreateWith<RectTransform>("Canvas");
        canvasObj->AddComponent<Canvas>();
        shared->gui = canvasObj->AddComponent<GUIManager>();
        shared->canvas = canvasObj->transform();
      },
      screens(0, 1),  // the main screen
      screens(1, 2),  // the game screen
      screens(2, 4),  // settings and the gallery
      screens(4, ScreenBuilders().size()),
      [shared] {
        GUIScreen* room = BuildChestRoomScreen(shared->canvas);
        shared->gui->_screens.push_back(room->SelfRef(room));
      },
      [shared] {
        GUIScreen* gift = BuildGiftScreen(shared->canvas);
        shared->gui->_screens.push_back(gift->SelfRef(gift));
        BuildSoftCurrencyCounter(shared->canvas);
        BuildSystemMessage(shared->canvas);
        shared->gui->_transactionImage = BuildTransitionCover(shared->canvas)->ref();
        BuildProgressNotice(shared->canvas);
      },
      [shared] { BuildAdvertising(shared->canvas); },
      [] {
        GameObject::Create("GameAnalyticsController")->AddComponent<GameAnalyticsController>();
        GameObject::Create("AttributionManager")->AddComponent<AttributionManager>()->_apiKey = ATTRIBUTION_API_KEY;
      },
  };
}

}  // namespace sw
