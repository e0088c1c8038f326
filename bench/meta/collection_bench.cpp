// What the collection costs at the two moments a player could feel it, with 1 000 spools stored:
// storing a finished level's spool (the record built from the coil, put in place, the whole file
// written) and opening the gallery (the rooms scene built and its first room filled, the room a
// player sees on the frame after the cover lifts).
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/materials_controller.h"
#include "content/coil/coil_content.h"
#include "content/decorations/decoration_catalogue.h"
#include "content/gallery/display_spool.h"
#include "content/scenes/scenes.h"
#include "content/skins/skin_catalogue.h"
#include "content/tuning/tuning.h"
#include "meta/rooms_controller.h"
#include "meta/spools_storage_controller.h"
#include "model/saves/saves.h"
#include "model/scene_names.h"
#include "model/store/store_controller.h"
#include "platform/components/collider.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/paths.h"
#include "platform/storage/record_serializer.h"
#include "stages/decoration.h"
#include "stages/decorations_controller.h"
#include "tests/platform/storage/temp_dir.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

namespace sw {
namespace {

constexpr int SPOOLS = 1000;

/// The general scene's part the collection needs, in memory, over a collection of SPOOLS records
/// like those a player leaves: every ring's height and colour, a thread skin, three decorations.
struct World {
  test::TempDir dir;
  MemoryPreferenceStore prefs;
  Paths paths;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  SpoolsStorageController* storage = nullptr;
  Coil* coil = nullptr;

  World() {
    spdlog::set_level(spdlog::level::warn);  // "Save:" and "Load:" lines are not the cost
    Physics::Install(PhysicsWorld::CreateBullet());
    if (std::optional<std::string> error = Tuning::Load(SPOOLWRIGHT_ASSETS_DIR)) std::abort();
    paths.SetDataDir(dir.Path());
    Saves::Install(prefs, paths);
    SpoolsStorageState state;
    for (int s = 0; s < SPOOLS; ++s) state._spoolSaveInfos.push_back(Record(s));
    Saves::Save(SpoolsStorageController::SAVE_NAME, state);
    BuildScope scope;
    GameObject::Create("Store")->AddComponent<StoreController>()->_categories = SkinCatalogue::Build();
    GameObject::Create("Materials")->AddComponent<MaterialsController>();
    DecorationContent::BuildDecorationCatalogue();
    storage = GameObject::Create("Storage")->AddComponent<SpoolsStorageController>();
    storage->_spoolTemplate = GalleryContent::DisplaySpoolTemplate();
    coil = CoilContent::BuildCoil(GameObject::Create("Holder")->transform(), 0);
  }
  ~World() {
    engine.reset();
    Saves::ResetForTests();
    spdlog::set_level(spdlog::level::info);
  }

  static SpoolSaveInfo Record(int s) {
    SpoolSaveInfo r;
    r._name = SpoolsStorageController::SpoolName(s);
    r._levelNumber = s;
    r._progress = 0.5f + 0.37f * std::sin(static_cast<float>(s));
    r._starCount = s % 4;
    r._materialId = "thread_candy";
    for (int i = 0; i < 40; ++i) {
      const float t = static_cast<float>(i) / 40;
      // Heights and colours that need full floats, as wound and painted rings do.
      r._heights.push_back(0.17f + 0.61f * t * (1 - t) + 0.001f * static_cast<float>(s % 13));
      r._colors.emplace_back(0.13f + 0.5f * t, 0.71f - 0.3f * t, 0.29f);
    }
    for (int d = 0; d < 3; ++d) r._decorationInfos.push_back({"star", Position(0.31f * d, 0.17f, 0.43f)});
    return r;
  }
};

void BM_SaveSpool(benchmark::State& state) {
  World w;
  std::vector<DeformElement*> rings = w.coil->AllElements();
  for (std::size_t i = 0; i < rings.size(); ++i) rings[i]->SetHeight(rings[i]->StartHeight() + 0.01f * (i % 30));
  for (int d = 0; d < 3; ++d)
    if (Decoration* deco = DecorationsController::Instance()->CreateDecorationById("heart"))
      deco->transform()->SetParent(w.coil->_root.Get(), false);
  w.engine->Frame(1.0f / 60);
  int level = 0;
  for (auto _ : state) {
    // A replay somewhere in the collection: its record is replaced where it stands.
    LevelResultInfo result;
    result._progress = 0.8f;
    result._stars = 3;
    result._levelNumber = level;
    w.coil->OnLevelResult(result);
    w.storage->SaveSpool(*w.coil, SpoolsStorageController::SpoolName(level));
    level = (level + 137) % SPOOLS;
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(w.dir / "storage_save_name.dat"));
}
BENCHMARK(BM_SaveSpool)->Unit(benchmark::kMillisecond);

void BM_OpenGallery(benchmark::State& state) {
  World w;
  RegisterGameScenes();
  w.storage->CurrentState();  // loaded when the general scene starts, long before the gallery
  // As the main screen opens it: the scene loads additively, and on its first frame the rooms
  // controller fills the opening room.
  auto open = [&w] {
    SceneManager::LoadSceneAsync(SceneNames::ROOMS, LoadSceneMode::Additive);
    for (int i = 0; i < 10 && !(RoomsController::Instance() && RoomsController::Instance()->CurrentRoomInfo()); ++i)
      w.engine->Frame(1.0f / 60);
    return RoomsController::Instance() && !RoomsController::Instance()->_rooms.empty();
  };
  auto close = [&w] {
    SceneManager::UnloadSceneAsync(SceneNames::ROOMS);
    for (int i = 0; i < 10 && SceneManager::IsLoaded(SceneNames::ROOMS); ++i) w.engine->Frame(1.0f / 60);
    w.engine->Frame(1.0f / 60);
  };
  // The first opening of a run also paints the rooms' walls and floors, kept for the later ones.
  // The benchmark library calls this function more than once: only the process's first opening
  // is timed as such.
  static double firstOpenMs = -1;
  const auto start = std::chrono::steady_clock::now();
  if (!open()) return state.SkipWithError("no rooms");
  if (firstOpenMs < 0)
    firstOpenMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  state.counters["firstOpenMs"] = firstOpenMs;
  close();
  for (auto _ : state) {
    open();
    state.PauseTiming();
    close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenGallery)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sw
