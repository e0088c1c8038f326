// What a tap on a gallery spool's share button costs: the 1024 px picture (the spool rendered at
// twice the size on the headless GL device, read back, filtered down, laid on the backdrop with its
// caption), and keeping it (PNG encoding, the write, the flush to the disk and the naming); and what
// of it is left on the frame of the tap once the keeping goes to the file writer's thread.
#include "content/gallery/display_spool.h"
#include "content/gallery/share_picture.h"
#include "content/tuning/tuning.h"
#include "meta/gallery_spool.h"
#include "meta/spool_share.h"
#include "platform/backends/desktop/desktop_picture_saver.h"
#include "platform/components/renderers.h"
#include "platform/core/engine.h"
#include "platform/render/display.h"
#include "platform/services/services.h"
#include "platform/storage/new_picture_file.h"
#include "platform/text/font.h"
#include "platform/ui/ui.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace sw {
namespace {

struct ShareStage {
  std::unique_ptr<Display> display = Display::CreateHeadless(64, 64);
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  GallerySpool* spool = nullptr;
  ShareStage() {
    if (Tuning::Load(SPOOLWRIGHT_ASSETS_DIR)) std::abort();
    if (display) SceneRenderer::SetDevice(&display->Device());
    UI::SetDefaultFont(Font::LoadFile(std::string(SPOOLWRIGHT_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf"));
    spool = Instantiate<GallerySpool>(GalleryContent::DisplaySpoolTemplate());
    spool->_spoolSaveInfo._levelNumber = 3;
    spool->_spoolSaveInfo._progress = 0.68f;
    spool->_spoolSaveInfo._starCount = 2;
  }
  ~ShareStage() {
    UI::SetDefaultFont(nullptr);
    SceneRenderer::SetDevice(nullptr);
  }
};

void BM_SharePicture(benchmark::State& state) {
  ShareStage stage;
  if (!stage.display) return state.SkipWithError("no headless GL");
  for (auto _ : state) {
    benchmark::DoNotOptimize(GalleryContent::RenderSharePicture(*stage.spool));
    stage.engine->Frame(1.0f / 60);  // drops the picture's camera
  }
}
BENCHMARK(BM_SharePicture)->Unit(benchmark::kMillisecond);

void BM_SharePictureSave(benchmark::State& state) {
  ShareStage stage;
  if (!stage.display) return state.SkipWithError("no headless GL");
  const Image picture = GalleryContent::RenderSharePicture(*stage.spool);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "spoolwright-share-bench";
  for (auto _ : state) {
    const NewPictureFile file = WriteNewPicture(folder, "level_4_2026-12-24", picture);
    state.PauseTiming();
    if (!file.ok) state.SkipWithError(file.error.c_str());
    std::filesystem::remove(file.path);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SharePictureSave)->Unit(benchmark::kMillisecond);

// The tap's frame: SpoolShare::Share as the share button calls it, with the desktop saver. Arg 0
// keeps the picture in place (every step on the tap's frame, as a page without threads does); arg
// 1 hands it to the writer's thread, which finishes outside the timing.
void BM_ShareTap(benchmark::State& state) {
  ShareStage stage;
  if (!stage.display) return state.SkipWithError("no headless GL");
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "spoolwright-share-tap-bench";
  const auto mode = state.range(0) ? BackgroundFileWriter::Mode::OwnThread : BackgroundFileWriter::Mode::InPlace;
  Services::SetPictureSaver(std::make_unique<DesktopPictureSaver>(folder, mode));
  const auto draw = [](const GallerySpool& spool) { return GalleryContent::RenderSharePicture(spool); };
  for (auto _ : state) {
    SpoolShare::Share(*stage.spool, draw);
    state.PauseTiming();
    Services::PictureSaver().Flush();
    Services::PictureSaver().Dispatch();
    if (!SpoolShare::Last() || !SpoolShare::Last()->ok) state.SkipWithError("the picture was not saved");
    stage.engine->Frame(1.0f / 60);
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
  }
  Services::Reset();
}
BENCHMARK(BM_ShareTap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sw
