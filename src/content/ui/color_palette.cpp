#include "content/ui/color_palette.h"

#include "content/art/colour_symbol_art.h"
#include "content/primitives.h"
#include "content/ui/ui_kit.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/rect_transform.h"
#include "ui/gui_color_item.h"
#include "ui/gui_colors_controller.h"

#include <string>
#include <vector>

namespace sw {

namespace {

// The longest palette a level has is five colours; the row is centred on what it shows.
constexpr int ITEM_COUNT = 5;
constexpr float ITEM_SIZE = 132.0f;
constexpr float ITEM_GAP = 178.0f;
// Between the coil's shadow and the finish button.
constexpr float ROW_Y = 600.0f;
constexpr float SWATCH_INSET = 0.74f;
// The colour symbol sits well inside the swatch, clear of the rim.
constexpr float SYMBOL_INSET = 0.44f;
constexpr float SHADOW_DROP = 9.0f;

/// Centres the row on the items it shows, however many colours the level has.
class CentredRow : public Component {
 protected:
  void LateUpdate() override {
    std::vector<RectTransform*> shown;
    for (Transform* child : transform()->children())
      if (child->gameObject()->activeSelf())
        if (auto* r = child->gameObject()->GetComponent<RectTransform>()) shown.push_back(r);
    const float first = -0.5f * ITEM_GAP * static_cast<float>(shown.size() > 0 ? shown.size() - 1 : 0);
    for (std::size_t i = 0; i < shown.size(); ++i)
      shown[i]->Place({0.5f, 0.5f}, {ITEM_SIZE, ITEM_SIZE}, {first + ITEM_GAP * static_cast<float>(i), 0});
  }
};

std::shared_ptr<Sprite> Disc() {
  static std::shared_ptr<Sprite> sprite = [] {
    auto s = std::make_shared<Sprite>();
    s->texture = SmoothTexture(Art::Circle(128, Color::White()));
    s->rect = {0, 0, 128, 128};
    return s;
  }();
  return sprite;
}

/// A white rim around the swatch: the rim is the button, so its press squash leaves the item's
/// own scale (which marks the selected colour) alone.
GUIColorItem* BuildItem(Transform* row, int index) {
  GameObject* root = CreateUIObject("ColorItem" + std::to_string(index), row);
  UiKit::Rect(root)->Place({0.5f, 0.5f}, {ITEM_SIZE, ITEM_SIZE});
  auto* item = root->AddComponent<GUIColorItem>();

  UIImage* shadow = UiKit::Image(root->transform(), "Shadow", Color(0.25f, 0.12f, 0.1f, 0.22f), Disc());
  shadow->raycastTarget = false;
  UiKit::Rect(shadow)->Place({0.5f, 0.5f}, {ITEM_SIZE, ITEM_SIZE}, {0, -SHADOW_DROP});

  UIImage* rim = UiKit::Image(root->transform(), "Color" + std::to_string(index), Color::White(), Disc());
  UiKit::Rect(rim)->Stretch();
  Button* button = rim->gameObject()->AddComponent<Button>();
  button->targetGraphic = Ref<Graphic>(rim->SelfRef(rim));

  UIImage* swatch = UiKit::Image(rim->transform(), "Swatch", Color::White(), Disc());
  swatch->raycastTarget = false;
  UiKit::Rect(swatch)->Place({0.5f, 0.5f}, {ITEM_SIZE * SWATCH_INSET, ITEM_SIZE * SWATCH_INSET});

  UIImage* symbol = UiKit::Image(swatch->transform(), "Symbol", Color::White(), nullptr);
  symbol->raycastTarget = false;
  UiKit::Rect(symbol)->Place({0.5f, 0.5f}, {ITEM_SIZE * SYMBOL_INSET, ITEM_SIZE * SYMBOL_INSET});
  symbol->gameObject()->SetActive(false);
  for (int s = 0; s < COLOUR_SYMBOL_COUNT; ++s)
    for (int shade = 0; shade < COLOUR_SHADE_COUNT; ++shade) {
      const ColourMark mark{static_cast<ColourSymbol>(s), static_cast<ColourShade>(shade)};
      item->_symbolSprites[static_cast<std::size_t>(ColourMarkIndex(mark))] = ColourSymbolArt::GlyphSprite(mark);
    }

  item->_selectButton = button->SelfRef(button);
  item->_image = swatch->SelfRef(swatch);
  item->_symbolImage = symbol->SelfRef(symbol);
  return item;
}

}  // namespace

GUIColorsController* BuildColorPalette(Transform* screenRoot) {
  GameObject* holder = CreateUIObject("ColorPalette", screenRoot);
  UiKit::Rect(holder)->Stretch();
  auto* palette = holder->AddComponent<GUIColorsController>();
  GameObject* row = CreateUIObject("ColorRow", holder->transform());
  row->AddComponent<CentredRow>();
  UiKit::Rect(row)->Place({0.5f, 0.0f}, {ITEM_GAP * ITEM_COUNT, ITEM_SIZE * 1.4f}, {0, ROW_Y});
  for (int i = 0; i < ITEM_COUNT; ++i) {
    GUIColorItem* item = BuildItem(row->transform(), i);
    palette->_guiColorItems.push_back(item->SelfRef(item));
  }
  palette->_root = row->ref();
  row->SetActive(false);
  return palette;
}

}  // namespace sw
