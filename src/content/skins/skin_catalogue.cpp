#include "content/skins/skin_catalogue.h"

#include "content/art/model_icon.h"
#include "content/primitives.h"
#include "content/skins/brush_models.h"
#include "content/skins/spool_bodies.h"
#include "content/skins/thread_skins.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/graphic.h"

#include <cassert>
#include <string_view>

namespace sw {

namespace {

/// How an item is obtained: the shop by default, a chest for the rare ones.
struct Offer {
  std::string_view id;
  bool unlockedOnStart = false;
  DistributionType distribution = DistributionType::Shop;
  int forceWinChestNumber = -1;
};

// Every category has an item owned from the first level on; chest items are the rare finishes.
constexpr Offer SPOOL_OFFERS[] = {{"spool_classic", true},
                                  {"spool_oak"},
                                  {"spool_toy"},
                                  {"spool_steel"},
                                  {"spool_royal", false, DistributionType::Chest}};
constexpr Offer THREAD_OFFERS[] = {{"thread_sky", true},
                                   {"thread_candy"},
                                   {"thread_twist"},
                                   {"thread_wool"},
                                   {"thread_rainbow"},
                                   {"thread_gold"},
                                   {"thread_glitter", false, DistributionType::Chest},
                                   // The first chest room's main prize.
                                   {"thread_silver", false, DistributionType::Chest, 0}};
constexpr Offer BRUSH_OFFERS[] = {
    {"brush_classic", true}, {"brush_round"}, {"brush_roller"}, {"brush_golden", false, DistributionType::Chest}};

/// A product shot: a warm key light from above, over the viewer's right shoulder, and a soft fill,
/// so the face of the flange turned towards the viewer catches the light.
LightInfo SkinIconLight() {
  LightInfo light;
  light.direction = glm::normalize(Vector3(-0.4f, -0.6f, -0.7f));
  light.color = Color::Hex(0xFFF6EC);
  light.intensity = 0.78f;
  light.ambient = Color(0.46f, 0.44f, 0.5f, 1.0f);
  return light;
}

// Spools lie along X: turned well towards the viewer, so a flange shows its face and the long
// body does not leave the icon empty above and below.
const ModelIconView SPOOL_VIEW{{14, -56, 0}, 0.06f, SkinIconLight()};
// The thread sample is short: a three-quarter view shows its winding and its loose end.
const ModelIconView THREAD_VIEW{{14, -30, 0}, 0.07f, SkinIconLight()};
// Brushes stand along Y: leant over so the tip points to the lower right.
const ModelIconView BRUSH_VIEW{{-22, -24, 58}, 0.08f, SkinIconLight()};

std::function<std::shared_ptr<Sprite>()> IconOf(Prefab model, ModelIconView view) {
  return [model = std::move(model), view] {
    Image picture = RenderModelIcon(model, SkinCatalogue::ICON_SIZE, view);
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = Rect{0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height)};
    sprite->texture = SmoothTexture(std::move(picture));
    return sprite;
  };
}

template <class Item>
std::shared_ptr<Item> MakeItem(const Offer& offer, ShopCategory category) {
  auto item = std::make_shared<Item>();
  item->_id = std::string(offer.id);
  item->_shopCategory = category;
  item->_distributionType = offer.distribution;
  item->_isUnlockedOnStart = offer.unlockedOnStart;
  item->_forceWinChestNumber = offer.forceWinChestNumber;
  return item;
}

std::shared_ptr<ShopCategorySettings> Category(ShopCategory category, int basePrice, int increment) {
  auto c = std::make_shared<ShopCategorySettings>();
  c->_shopCategory = category;
  c->_basePrice = basePrice;
  c->_priceIncremention = increment;
  return c;
}

/// The model made for the offer; every offer has one (the catalogue test pins it).
template <class Model>
const Model& Find(const std::vector<Model>& models, std::string_view id) {
  for (const Model& m : models)
    if (m.id == id) return m;
  assert(!"a catalogue offer without its model");
  return models.front();
}

}  // namespace

namespace SkinCatalogue {

std::vector<std::shared_ptr<ShopCategorySettings>> Build() {
  auto spools = Category(ShopCategory::Spool, 300, 150);
  for (const Offer& offer : SPOOL_OFFERS) {
    auto item = MakeItem<ShopItemSpoolSettings>(offer, ShopCategory::Spool);
    item->_spoolObject = Find(SpoolBodies::All(), offer.id).prefab;
    item->_iconSource = IconOf(item->_spoolObject, SPOOL_VIEW);
    spools->_shopItems.push_back(item);
  }
  auto threads = Category(ShopCategory::Thread, 200, 100);
  for (const Offer& offer : THREAD_OFFERS) {
    auto item = MakeItem<ShopItemThreadSettings>(offer, ShopCategory::Thread);
    item->_materialInfo = Find(ThreadSkins::All(), offer.id).materials;
    item->_iconSource = IconOf(ThreadSkins::Sample(item->_materialInfo), THREAD_VIEW);
    threads->_shopItems.push_back(item);
  }
  auto brushes = Category(ShopCategory::Brush, 250, 125);
  for (const Offer& offer : BRUSH_OFFERS) {
    auto item = MakeItem<ShopItemBrushSettings>(offer, ShopCategory::Brush);
    item->_brush = Find(BrushModels::All(), offer.id).prefab;
    item->_iconSource = IconOf(item->_brush, BRUSH_VIEW);
    brushes->_shopItems.push_back(item);
  }
  return {spools, threads, brushes};
}

}  // namespace SkinCatalogue
}  // namespace sw
