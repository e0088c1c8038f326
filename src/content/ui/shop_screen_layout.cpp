// The shop: the preview scene shows through the top of the screen, the sheet below holds the
// three category tabs, the pages of skins, the page dots and the buy control.
#include "content/primitives.h"
#include "content/ui/screen_layout.h"
#include "content/ui/screens.h"
#include "content/ui/ui_kit.h"
#include "meta/gui_shop_category.h"
#include "meta/gui_shop_item.h"
#include "meta/gui_shop_screen_scroller.h"
#include "meta/gui_skin_group.h"
#include "meta/shop_screen.h"
#include "platform/anim/animator.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace sw {

namespace {

using UiKit::Rect;

// Canvas units (1440 x 2560 at the reference scale).
constexpr float SHEET_HEIGHT = 1500;
constexpr float CELL_SIZE = 380;
constexpr float CELL_SPACING = 420;
constexpr float PAGE_WIDTH = 1320;
constexpr float PAGE_HEIGHT = 840;
constexpr float PAGES_TOP = 210;  // below the sheet's top edge
constexpr int DOTS = 6;

// ---- Pictures -----------------------------------------------------------------------------------

/// Coverage of a rounded rectangle of w x h pixels at a pixel centre, from its signed distance.
float RoundedRectCoverage(float x, float y, float w, float h, float radius) {
  const float qx = std::abs(x - w * 0.5f) - (w * 0.5f - radius);
  const float qy = std::abs(y - h * 0.5f) - (h * 0.5f - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  const float distance = outside + std::min(std::max(qx, qy), 0.0f) - radius;
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

/// A rounded tile, or its ring of the given width when ring > 0, white (tinted by the UI), sliced
/// so it stretches to any size.
std::shared_ptr<Sprite> TileSprite(int size, float radius, float ring) {
  static std::map<std::array<float, 3>, std::shared_ptr<Sprite>> cache;
  auto& slot = cache[{static_cast<float>(size), radius, ring}];
  if (slot) return slot;
  Image img(size, size);
  const float s = static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      float a = RoundedRectCoverage(px, py, s, s, radius);
      if (ring > 0)
        a = std::min(a, 1.0f - RoundedRectCoverage(px - ring, py - ring, s - 2 * ring, s - 2 * ring,
                                                   std::max(1.0f, radius - ring)));
      img.SetPixel(x, y, Color(1, 1, 1, a));
    }
  slot = std::make_shared<Sprite>();
  slot->texture = SmoothTexture(std::move(img));
  slot->rect = sw::Rect{0, 0, s, s};
  const float border = radius + 2;
  slot->border = Vector4(border, border, border, border);
  return slot;
}

/// A soft golden glow, brightest in the middle: behind a skin just won.
std::shared_ptr<Sprite> GlowSprite() {
  static std::shared_ptr<Sprite> sprite = [] {
    constexpr int size = 128;
    Image img(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / (size * 0.5f) - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / (size * 0.5f) - 1.0f;
        const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        const float a = (1 - d) * (1 - d);
        img.SetPixel(x, y, Color(1, 1, 1, a));
      }
    auto s = std::make_shared<Sprite>();
    s->texture = SmoothTexture(std::move(img));
    s->rect = sw::Rect{0, 0, size, size};
    return s;
  }();
  return sprite;
}

std::shared_ptr<Sprite> DiscSprite() {
  static std::shared_ptr<Sprite> sprite = [] {
    auto s = std::make_shared<Sprite>();
    Image img = Art::Circle(96, Color::White());
    s->rect = sw::Rect{0, 0, static_cast<float>(img.width), static_cast<float>(img.height)};
    s->texture = SmoothTexture(std::move(img));
    return s;
  }();
  return sprite;
}

UIImage* Tile(Transform* parent, const std::string& name, Vector2 size, Color color, float radius = 56,
              float ring = 0) {
  UIImage* img = UiKit::Image(parent, name, color, TileSprite(160, radius, ring));
  img->raycastTarget = false;
  Rect(img)->Place({0.5f, 0.5f}, size);
  return img;
}

/// A round badge with a glyph, at a corner of its parent.
GameObject* Badge(Transform* parent, const std::string& name, IconId icon, Color disc, Color glyph, Vector2 anchor,
                  Vector2 offset, float size = 110) {
  UIImage* bg = UiKit::Image(parent, name, disc, DiscSprite());
  bg->raycastTarget = false;
  Rect(bg)->Place(anchor, {size, size}, offset);
  UIImage* g = UiKit::Image(bg->transform(), "Glyph", glyph, UiKit::IconSprite(icon));
  g->raycastTarget = false;
  Rect(g)->Place({0.5f, 0.5f}, {size * 0.66f, size * 0.66f});
  return bg->gameObject();
}

// ---- Templates ----------------------------------------------------------------------------------

/// One cell: a cream tile (gold for skins only chests give), the icon or its silhouette, the
/// badges, and the frames of selection, roulette and win.
void BuildCell(GameObject& root, const std::string&) {
  auto* rt = static_cast<RectTransform*>(root.transform());
  rt->Place({0.5f, 0.5f}, {CELL_SIZE, CELL_SIZE});
  Transform* t = root.transform();

  UIImage* shadow = Tile(t, "Shadow", {CELL_SIZE, CELL_SIZE}, Palette::SHADOW);
  Rect(shadow)->Place({0.5f, 0.5f}, {CELL_SIZE, CELL_SIZE}, {0, -10});
  UIImage* face = Tile(t, "Face", {CELL_SIZE, CELL_SIZE}, Color::Hex(0xFFF1E4));
  // Hit area of the select button; clear, so the button's own disabled tint never fades the cell.
  UIImage* hit = UiKit::Image(t, "Hit", Color::Clear());
  Rect(hit)->Stretch();
  auto* button = root.AddComponent<Button>();
  button->targetGraphic = Ref<Graphic>(hit->SelfRef(hit));

  UIImage* icon = UiKit::Image(face->transform(), "Icon", Color::White());
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  Rect(icon)->Place({0.5f, 0.5f}, {CELL_SIZE * 0.86f, CELL_SIZE * 0.86f});

  GameObject* locked = CreateUIObject("Locked", face->transform());
  Rect(locked)->Stretch();
  // Chest skins: a gold tile and a key, the way the chest room shows them.
  GameObject* chest = CreateUIObject("ChestBadge", locked->transform());
  Rect(chest)->Stretch();
  UIImage* gold = Tile(chest->transform(), "GoldTile", {CELL_SIZE, CELL_SIZE}, Palette::GOLD_LIGHT);
  Rect(gold)->Stretch();
  UIImage* silhouette = UiKit::Image(locked->transform(), "Silhouette", Color::Hex(0x3B2A55, 0.22f));
  silhouette->raycastTarget = false;
  silhouette->preserveAspect = true;
  Rect(silhouette)->Place({0.5f, 0.5f}, {CELL_SIZE * 0.8f, CELL_SIZE * 0.8f});
  // Drawn before the silhouette, but in the tile's corner, clear of it.
  Badge(chest->transform(), "KeyBadge", IconId::Key, Palette::GOLD_DARK, Palette::TEXT_LIGHT, {1, 0}, {-22, 22}, 104);
  GameObject* lock = Badge(locked->transform(), "LockBadge", IconId::Lock, Palette::TEXT_MUTED, Palette::TEXT_LIGHT,
                           {1, 0}, {-22, 22}, 104);

  UIImage* selected = Tile(t, "SelectedFrame", {CELL_SIZE + 24, CELL_SIZE + 24}, Palette::SECONDARY, 66, 16);
  Badge(selected->transform(), "Check", IconId::Check, Palette::SECONDARY, Palette::TEXT_LIGHT, {1, 1}, {12, 12}, 96);
  UIImage* roulette = Tile(t, "RouletteFrame", {CELL_SIZE + 36, CELL_SIZE + 36}, Palette::GOLD, 72, 22);
  // The lit cell glows from inside, so the light reads at a glance as it runs over the page.
  UIImage* shine = Tile(roulette->transform(), "Shine", {CELL_SIZE, CELL_SIZE}, Color(1.0f, 0.76f, 0.2f, 0.28f));
  Rect(shine)->Stretch(18, 18, 18, 18);

  // A skin just won: a golden glow over the tile and a "NEW" tag on its top edge.
  GameObject* win = CreateUIObject("WinEffect", t);
  Rect(win)->Stretch();
  UIImage* glow = UiKit::Image(win->transform(), "Glow", Color(1.0f, 0.89f, 0.54f, 0.55f), GlowSprite());
  glow->raycastTarget = false;
  Rect(glow)->Place({0.5f, 0.5f}, {CELL_SIZE * 1.25f, CELL_SIZE * 1.25f});
  UIImage* tag = Tile(win->transform(), "NewTag", {190, 84}, Palette::PRIMARY, 42);
  Rect(tag)->Place({0.5f, 1.0f}, {190, 84}, {0, 30});
  Text* tagText = UiKit::Label(tag->transform(), "NewLabel", "NEW", 54, Palette::TEXT_LIGHT);
  Rect(tagText)->Stretch(0, 4, 0, 0);

  auto* cell = root.AddComponent<GUIShopItem>();
  cell->_selectedFrame = selected->gameObject()->ref();
  cell->_winEffect = win->ref();
  cell->_lockedObject = locked->ref();
  cell->_rouletteFrame = roulette->gameObject()->ref();
  cell->_chestBadge = chest->ref();
  cell->_lockBadge = lock->ref();
  cell->_lockedIcon = silhouette->SelfRef(silhouette);
  cell->_boughtObject = icon->SelfRef(icon);
  cell->_selectButton = button->SelfRef(button);
}

void BuildPage(GameObject& root) {
  auto* rt = static_cast<RectTransform*>(root.transform());
  rt->Place({0.5f, 1.0f}, {PAGE_WIDTH, PAGE_HEIGHT});
  rt->SetPivot({0.5f, 0.5f});
  auto* page = root.AddComponent<GUISkinGroup>();
  page->_cellParent = root.transform()->SelfRef(root.transform());
}

// ---- The sheet ----------------------------------------------------------------------------------

struct Tab {
  Button* button;
  Toggle* toggle;
};

/// One of the three tabs: a plum label on the sheet, covered by a teal pill with a white label
/// while the tab is on.
Tab MakeTab(Transform* bar, const std::string& name, const std::string& label, float x, float width) {
  UIImage* hit = UiKit::Image(bar, name, Color::Clear());
  Rect(hit)->Place({0.5f, 0.5f}, {width, 130}, {x, 0});
  auto* button = hit->gameObject()->AddComponent<Button>();
  button->targetGraphic = Ref<Graphic>(hit->SelfRef(hit));
  Text* off = UiKit::Label(hit->transform(), "Label", label, 58, Palette::TEXT_MUTED);
  Rect(off)->Stretch();
  UIImage* on = Tile(hit->transform(), "On", {width - 16, 116}, Palette::SECONDARY, 58);
  Text* onLabel = UiKit::Label(on->transform(), "OnLabel", label, 58, Palette::TEXT_LIGHT);
  Rect(onLabel)->Stretch();
  auto* toggle = hit->gameObject()->AddComponent<Toggle>();
  // The screen turns tabs on and off; a tap on the toggle itself must not turn the open one off.
  toggle->interactable = false;
  toggle->graphic = on->gameObject()->ref();
  toggle->SetIsOnWithoutNotify(false);
  return {button, toggle};
}

/// The buy control: a coral pill, "BUY", a coin and the price. Its animator greys the coin when
/// the player cannot pay.
Button* MakeBuyButton(Transform* parent, Text** priceLabel, Animator** animator) {
  Button* buy = UiKit::TextButton(parent, "BuyButton", "", {720, 210});
  Rect(buy)->Place({0.5f, 0.0f}, {720, 210}, {0, 70});
  Text* word = UiKit::Label(buy->transform(), "BuyLabel", "BUY", 84, Palette::TEXT_LIGHT, TextAnchor::MiddleLeft);
  Rect(word)->Place({0.0f, 0.5f}, {260, 140}, {90, 14});
  word->shadowColor = Color(0, 0, 0, 0.18f);
  word->shadowOffset = {0, -5};
  UIImage* coin = UiKit::Image(buy->transform(), "Coin", Color::White(), UiKit::ColorIconSprite(IconId::Coin));
  coin->raycastTarget = false;
  Rect(coin)->Place({0.5f, 0.5f}, {120, 120}, {40, 14});
  Text* price = UiKit::Label(buy->transform(), "PriceLabel", "0", 84, Palette::TEXT_LIGHT, TextAnchor::MiddleLeft);
  Rect(price)->Place({0.5f, 0.5f}, {240, 140}, {230, 14});
  price->shadowColor = Color(0, 0, 0, 0.18f);
  price->shadowOffset = {0, -5};
  *priceLabel = price;

  auto* a = buy->gameObject()->AddComponent<Animator>();
  Ref<UIImage> coinRef = coin->SelfRef(coin);
  auto look = [coinRef](Color to) {
    return [coinRef, to](Animator&, float t) {
      if (UIImage* c = coinRef.Get()) c->color = Palette::Mix(c->color, to, t);
    };
  };
  a->AddState({"Normal", 0.15f, false, look(Color::White()), "", {}});
  a->AddState({"Disabled", 0.15f, false, look(Color(0.75f, 0.72f, 0.78f, 1)), "", {}});
  a->AddTransition("Normal", "", "Normal");
  a->AddTransition("Disabled", "", "Disabled");
  a->SetDefaultState("Normal");
  *animator = a;
  return buy;
}

GUIShopCategory* BuildCategory(Transform* sheet, ShopCategory category, Toggle* tab) {
  GameObject* root = CreateUIObject(std::string("Category_") + std::string(ShopCategoryName(category)), sheet);
  Rect(root)->Stretch();
  auto* c = root->AddComponent<GUIShopCategory>();
  c->_category = category;
  c->_toggle = tab->SelfRef(tab);
  c->_cellSpacing = {CELL_SPACING, CELL_SPACING};
  c->_itemTemplate = Prefab{"ShopItem", [](GameObject& go) { BuildCell(go, ""); }};
  c->_pageTemplate = Prefab{"SkinGroup", BuildPage};

  // The swipe surface: clear, so it shows nothing but takes every drag over the pages.
  UIImage* swipe = UiKit::Image(root->transform(), "SwipeArea", Color::Clear());
  Rect(swipe)->Place({0.5f, 1.0f}, {1440, PAGE_HEIGHT + 120}, {0, -PAGES_TOP + 60});
  auto* scroller = swipe->gameObject()->AddComponent<GUIShopScreenScroller>();
  scroller->_valueToSwipe = 12;
  scroller->_defaultDotColor = Palette::PANEL_LIP;
  scroller->_selectedDotColor = Palette::SECONDARY;
  scroller->_defaultScale = Vector3(1);
  scroller->_selectedScale = Vector3(1.35f, 1.35f, 1);
  GameObject* dots = CreateUIObject("Dots", root->transform());
  Rect(dots)->Place({0.5f, 1.0f}, {600, 60}, {0, -(PAGES_TOP + PAGE_HEIGHT + 60)});
  for (int i = 0; i < DOTS; ++i) {
    UIImage* dot = UiKit::Image(dots->transform(), "Dot" + std::to_string(i), Palette::PANEL_LIP, DiscSprite());
    dot->raycastTarget = false;
    Rect(dot)->Place({0.5f, 0.5f}, {34, 34});
    dot->gameObject()->SetActive(false);
    scroller->_dots.push_back(dot->SelfRef(dot));
  }
  scroller->_dotSpacing = 70;
  c->_scroller = scroller->SelfRef(scroller);
  swipe->gameObject()->SetActive(false);

  GameObject* pages = CreateUIObject("Pages", swipe->transform());
  Rect(pages)->Place({0.5f, 1.0f}, {PAGE_WIDTH, 0}, {0, -60});
  c->_pageParentTransform = Rect(pages)->SelfRef(Rect(pages));

  GameObject* shop = CreateUIObject("ShopLayouter", root->transform());
  Rect(shop)->Stretch();
  Text* priceLabel = nullptr;
  Animator* animator = nullptr;
  Button* buy = MakeBuyButton(shop->transform(), &priceLabel, &animator);
  c->_buyButton = buy->SelfRef(buy);
  c->_priceLabel = priceLabel->SelfRef(priceLabel);
  c->_buyAnimator = animator->SelfRef(animator);
  shop->SetActive(false);
  c->_shopLayouter = shop->ref();

  GameObject* chest = CreateUIObject("ChestLayouter", root->transform());
  Rect(chest)->Stretch();
  UIImage* note = Tile(chest->transform(), "Note", {900, 170}, Palette::GOLD_LIGHT, 70);
  Rect(note)->Place({0.5f, 0.0f}, {900, 170}, {0, 90});
  Badge(note->transform(), "Key", IconId::Key, Palette::GOLD_DARK, Palette::TEXT_LIGHT, {0, 0.5f}, {30, 0}, 120);
  Text* noteText = UiKit::Label(note->transform(), "ChestNote", "WIN THESE IN CHESTS", 56, Palette::TEXT_DARK);
  Rect(noteText)->Stretch(170, 0, 40, 0);
  chest->SetActive(false);
  c->_chestLayouter = chest->ref();
  return c;
}

}  // namespace

GUIScreen* BuildShopScreen(Transform* canvas) {
  GameObject* root = UiKit::ScreenRoot(canvas, "ShopScreen");
  auto* screen = root->AddComponent<ShopScreen>();

  // The top: the preview scene shows through; a title, the way back and the player's coins.
  Text* title = UiKit::Label(root->transform(), "Title", "SHOP", 120, Palette::TEXT_DARK);
  UiKit::Rect(title)->Place({0.5f, 1.0f}, {700, 170}, {0, ScreenLayout::TOP_BAR_Y + 85});
  title->shadowColor = Color(1, 1, 1, 0.6f);
  Button* close = UiKit::IconButton(root->transform(), "CloseButton", IconId::Close, 150);
  UiKit::Rect(close)->Place({0.0f, 1.0f}, {150, 150}, {ScreenLayout::SIDE_MARGIN, ScreenLayout::TOP_BAR_Y});
  screen->_closeButton = close->SelfRef(close);
  UIImage* purse = UiKit::Card(root->transform(), "Balance", {360, 140});
  UiKit::Rect(purse)->Place({1.0f, 1.0f}, {360, 140}, {-ScreenLayout::SIDE_MARGIN + 75, ScreenLayout::TOP_BAR_Y + 75});
  UIImage* coin = UiKit::Image(purse->transform(), "Coin", Color::White(), UiKit::ColorIconSprite(IconId::Coin));
  coin->raycastTarget = false;
  UiKit::Rect(coin)->Place({0.0f, 0.5f}, {110, 110}, {22, 4});
  Text* balance = UiKit::Label(purse->transform(), "BalanceLabel", "0", 70, Palette::TEXT_DARK, TextAnchor::MiddleLeft);
  UiKit::Rect(balance)->Stretch(140, 0, 20, 0);
  screen->_balanceLabel = balance->SelfRef(balance);

  // The sheet: a card rising from the bottom edge, its lower corners out of sight.
  UIImage* sheet = UiKit::Card(root->transform(), "Sheet", {1480, SHEET_HEIGHT + 80});
  UiKit::Rect(sheet)->Place({0.5f, 0.0f}, {1480, SHEET_HEIGHT + 80}, {0, -80});
  GameObject* content = CreateUIObject("SheetContent", sheet->transform());
  UiKit::Rect(content)->Stretch(20, 80, 20, 0);

  UIImage* bar =
      Tile(content->transform(), "Tabs", {1320, 150}, Palette::Mix(Palette::PANEL_LIP, Color::White(), 0.35f), 75);
  UiKit::Rect(bar)->Place({0.5f, 1.0f}, {1320, 150}, {0, -50});
  constexpr float tabWidth = 1320.0f / 3.0f;
  const std::array<Tab, 3> tabs = {MakeTab(bar->transform(), "TabSpool", "SPOOLS", -tabWidth, tabWidth),
                                   MakeTab(bar->transform(), "TabThread", "THREADS", 0, tabWidth),
                                   MakeTab(bar->transform(), "TabBrush", "BRUSHES", tabWidth, tabWidth)};
  const std::array<ShopCategory, 3> order = {ShopCategory::Spool, ShopCategory::Thread, ShopCategory::Brush};
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    GUIShopCategory* c = BuildCategory(content->transform(), order[i], tabs[i].toggle);
    screen->_categories[i] = c->SelfRef(c);
    screen->_tabButtons[i] = tabs[i].button->SelfRef(tabs[i].button);
  }
  screen->_defaultCategory = screen->_categories[0];
  screen->_toggle1 = tabs[0].toggle->SelfRef(tabs[0].toggle);
  screen->_toggle2 = tabs[1].toggle->SelfRef(tabs[1].toggle);
  screen->_toggle3 = tabs[2].toggle->SelfRef(tabs[2].toggle);
  return screen;
}

}  // namespace sw
