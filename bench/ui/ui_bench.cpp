// CPU cost of the UI per frame: laying out a typical screen and building its draw lists, drawn
// through the null device so only our side is measured.
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/display.h"
#include "platform/render/texture_2d.h"
#include "platform/text/font.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_renderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace sw {
namespace {

// The sprite covers its whole texture, and one border width serves all four sides. A border other
// than 0 later makes the image sliced.
std::shared_ptr<Sprite> MakeSprite(int size, float border) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::make_shared<Texture2D>(size, size);
  s->rect = {0, 0, float(size), float(size)};
  s->border = Vector4(border);
  return s;
}

// The cast is unchecked: go must have been created with a RectTransform, as the canvas and the
// CreateUIObject objects here are.
RectTransform* RT(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A main screen as the game has it: background, top bar with counters, a level card with a
// progress fill, a grid of round icon buttons with captions, and a big play button.
// 30 images and 10 labels.
struct TypicalScreen {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::unique_ptr<Display> display;
  GameObject* playButton = nullptr;
  Text* counter = nullptr;

  // Builds the whole tree once, before any timed loop. The font, the display and the screen size
  // come first, then the objects from parent to child.
  TypicalScreen() {
    Screen::SetSize(1080, 2340);
    display = Display::CreateNull(1080, 2340);
    // The default font outlives one TypicalScreen, so later screens in the same process skip the
    // file load.
    if (!UI::DefaultFont())
      UI::SetDefaultFont(Font::LoadFile(std::string(SPOOLWRIGHT_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf"));
    // Only panel has a border, so its images are drawn sliced while round and icon keep the
    // default image type.
    auto panel = MakeSprite(300, 80);
    auto round = MakeSprite(240, 0);
    auto icon = MakeSprite(192, 0);

    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* screen = CreateUIObject("MainScreen", canvas->transform());
    RT(screen)->Stretch();
    // A null sprite is allowed and leaves the image type at its default; the background, the
    // divider and the progress fill use this.
    auto image = [](Transform* parent, const char* name, std::shared_ptr<Sprite> sprite) {
      GameObject* go = CreateUIObject(name, parent);
      auto* img = go->AddComponent<UIImage>();
      img->sprite = std::move(sprite);
      if (img->sprite && img->sprite->border != Vector4(0)) img->type = UIImage::Type::Sliced;
      return go;
    };
    // The label fills its parent less the insets 20, 10, 20, 10. A caller that wants another
    // rectangle calls Place afterwards, as the button captions do.
    auto label = [](Transform* parent, const char* name, const char* text, float size) {
      GameObject* go = CreateUIObject(name, parent);
      RT(go)->Stretch(20, 10, 20, 10);
      auto* t = go->AddComponent<Text>();
      t->SetText(text);
      t->fontSize = size;
      t->bestFit = true;
      t->shadowColor = Color(0, 0, 0, 0.2f);
      return t;
    };

    RT(image(screen->transform(), "Background", nullptr))->Stretch();
    GameObject* bar = image(screen->transform(), "TopBar", panel);
    RT(bar)->Place({0.5f, 1}, {1400, 200}, {0, -40});
    for (int i = 0; i < 2; ++i) {
      GameObject* chip = image(bar->transform(), "Chip", panel);
      RT(chip)->Place({i == 0 ? 0.2f : 0.8f, 0.5f}, {400, 140});
      RT(image(chip->transform(), "Icon", icon))->Place({0, 0.5f}, {100, 100}, {20, 0});
      Text* t = label(chip->transform(), "Amount", i == 0 ? "1250" : "3", 72);
      // Keeps the first chip's label, the one BM_UICountingLabel rewrites on every iteration.
      if (i == 0) counter = t;
    }
    GameObject* card = image(screen->transform(), "LevelCard", panel);
    RT(card)->Place({0.5f, 0.7f}, {1100, 500});
    label(card->transform(), "LevelLabel", "LEVEL 12", 110);
    // The stars stand at 0.3, 0.5 and 0.7 of the card's width.
    for (int i = 0; i < 3; ++i) RT(image(card->transform(), "Star", icon))->Place({0.3f + 0.2f * i, 0.9f}, {90, 90});
    RT(image(card->transform(), "Divider", nullptr))->Place({0.5f, 0.35f}, {900, 6});
    GameObject* track = image(card->transform(), "ProgressTrack", panel);
    RT(track)->Place({0.5f, 0.2f}, {900, 80});
    GameObject* fill = image(track->transform(), "ProgressFill", nullptr);
    RT(fill)->Stretch(8, 8, 8, 8);
    auto* fillImage = fill->GetComponent<UIImage>();
    // Replaces the type that image() left, so that fillAmount applies.
    fillImage->type = UIImage::Type::Filled;
    fillImage->fillAmount = 0.6f;
    GameObject* grid = CreateUIObject("Grid", screen->transform());
    RT(grid)->Place({0.5f, 0.4f}, {1200, 500});
    const char* captions[] = {"SHOP", "GALLERY", "SETTINGS", "ROOMS", "GIFTS", "NO ADS"};
    for (int i = 0; i < 6; ++i) {
      GameObject* b = image(grid->transform(), captions[i], round);
      // Three columns at x = 0, 0.5 and 1, with the first three buttons on the top row: i = 4
      // gives column 1, row 0, so (0.5, 0).
      RT(b)->Place({(i % 3) / 2.0f, i < 3 ? 1.0f : 0.0f}, {200, 200});
      b->AddComponent<Button>();
      RT(image(b->transform(), "Icon", icon))->Place({0.5f, 0.5f}, {120, 120});
      // Only the first four buttons get a caption and only the fifth a badge. The totals of 10
      // labels and 30 images depend on these conditions.
      if (i < 4)
        RT(label(b->transform(), "Caption", captions[i], 48)->gameObject())->Place({0.5f, 0}, {400, 80}, {0, -50});
      if (i == 4) RT(image(b->transform(), "Badge", round))->Place({1, 1}, {60, 60});
    }
    playButton = image(screen->transform(), "PlayButton", panel);
    RT(playButton)->Place({0.5f, 0.15f}, {700, 240});
    playButton->AddComponent<Button>();
    label(playButton->transform(), "Label", "PLAY", 120);
    RT(image(screen->transform(), "Hand", icon))->Place({0.6f, 0.1f}, {160, 160});
    // Neither this label nor the title is placed again, so both stretch over the whole screen.
    label(screen->transform(), "Hint", "HOLD TO WIND THE THREAD", 56);
    label(screen->transform(), "Title", "Spoolwright", 90);
    GameObject* corner = image(screen->transform(), "CornerBadge", round);
    RT(corner)->Place({0, 1}, {120, 120}, {40, -300});
    RT(image(screen->transform(), "NoAdsRibbon", panel))->Place({1, 0}, {300, 100}, {-40, 40});
    // One full engine frame runs here, outside the timed loops, which then call only the renderer.
    engine->Frame(1.0f / 60);
  }
  // The engine goes before the display. Left to themselves the members would be destroyed in
  // reverse order of declaration, display first.
  ~TypicalScreen() {
    engine.reset();
    display.reset();
  }
};

// Reads the statistics of the last rendered frame, so the counters describe one frame and are
// neither sums nor averages.
void Report(benchmark::State& state) {
  const UIRenderStats& s = UIRenderer::LastStats();
  state.counters["graphics"] = s.graphics;
  state.counters["quads"] = s.quads;
  state.counters["batches"] = s.batches;
}

// Nothing moved since the last frame: layouts and text come from their caches.
void BM_UIStillScreen(benchmark::State& state) {
  TypicalScreen screen;
  // The reference belongs to screen's display and is valid only while screen lives.
  GraphicsDevice& device = screen.display->Device();
  for (auto _ : state) {
    device.BeginPass(nullptr);
    UIRenderer::Render(device, 1080, 2340);
    device.EndFrame();
  }
  Report(state);
}
BENCHMARK(BM_UIStillScreen);

// The play button pulses every frame: every rect is laid out again (text keeps its glyphs).
void BM_UIPulsingButton(benchmark::State& state) {
  TypicalScreen screen;
  GraphicsDevice& device = screen.display->Device();
  int frame = 0;
  for (auto _ : state) {
    // A sawtooth of eight steps: the scale starts at 1.0, rises to 1 + 0.05 × 7/8 = 1.04375, then
    // drops back to 1.0. Consecutive frames therefore always differ in scale.
    const float s = 1.0f + 0.05f * static_cast<float>(frame++ % 8) / 8.0f;
    screen.playButton->transform()->SetLocalScale({s, s, 1});
    device.BeginPass(nullptr);
    UIRenderer::Render(device, 1080, 2340);
    device.EndFrame();
  }
  Report(state);
}
BENCHMARK(BM_UIPulsingButton);

// A counter ticking up every frame: one label is laid out again from its text.
void BM_UICountingLabel(benchmark::State& state) {
  TypicalScreen screen;
  GraphicsDevice& device = screen.display->Device();
  // Starting at 1000 keeps the text at four digits for the first 9000 iterations; from 10000 on it
  // has five.
  int value = 1000;
  for (auto _ : state) {
    // Building the string is inside the timed loop, so its cost counts too.
    screen.counter->SetText(std::to_string(value++));
    device.BeginPass(nullptr);
    UIRenderer::Render(device, 1080, 2340);
    device.EndFrame();
  }
  Report(state);
}
BENCHMARK(BM_UICountingLabel);

}  // namespace
}  // namespace sw
