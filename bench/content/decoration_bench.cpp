// What the decoration content costs when a run first needs it: building one kind's model (done
// once per kind per process, on first use), rendering one palette icon off-screen on the headless
// GL device, and the whole catalogue with its icons as the general scene builds it.
#include "content/art/model_icon.h"
#include "content/decorations/decoration_catalogue.h"
#include "content/decorations/decoration_kinds.h"
#include "platform/components/renderers.h"
#include "platform/core/engine.h"
#include "platform/render/display.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace sw {
namespace {

void BM_DecorationModel(benchmark::State& state) {
  const DecorationKind& kind = DecorationContent::Kinds()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(kind.id);
  for (auto _ : state) benchmark::DoNotOptimize(kind.build());
}
BENCHMARK(BM_DecorationModel)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

/// A headless GL display handed to the engine as the run's device, as the game's session does.
struct Headless {
  std::unique_ptr<Display> display = Display::CreateHeadless(64, 64);
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  Headless() {
    if (display) SceneRenderer::SetDevice(&display->Device());
  }
};

void BM_DecorationIcon(benchmark::State& state) {
  Headless gl;
  if (!gl.display) return state.SkipWithError("no headless GL");
  const Prefab heart = DecorationContent::Template(DecorationContent::Kinds()[2]);
  RenderModelIcon(heart, 8);  // the model is built once per process: leave that out
  for (auto _ : state) {
    benchmark::DoNotOptimize(RenderModelIcon(heart, DecorationContent::ICON_SIZE));
    gl.engine->Frame(1.0f / 60);  // drops the template instances
  }
}
BENCHMARK(BM_DecorationIcon)->Unit(benchmark::kMillisecond);

void BM_DecorationCatalogueWithIcons(benchmark::State& state) {
  Headless gl;
  if (!gl.display) return state.SkipWithError("no headless GL");
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecorationContent::Catalogue());
    gl.engine->Frame(1.0f / 60);
  }
}
BENCHMARK(BM_DecorationCatalogueWithIcons)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sw
