/*
 * Describes the shop as it stands on screen, read from the live UI objects. ShopReport goes from
 * the active screen to its open category and on to the current page, while PreviewReport asks the
 * shop scene's controller for the pieces on display. The two look up their sources separately, so
 * one section can be null while the other is filled.
 */
#include "boot/report_shop.h"

#include "coil/deform_element.h"
#include "gui/gui_manager.h"
#include "meta/gui_shop_category.h"
#include "meta/gui_shop_item.h"
#include "meta/gui_shop_screen_scroller.h"
#include "meta/gui_skin_group.h"
#include "meta/shop_scene_controller.h"
#include "meta/shop_screen.h"
#include "model/store/store_controller.h"

#include <algorithm>

namespace sw {

namespace {

using nlohmann::json;

json IdOf(const ShopItemSettings* item) { return item ? json(item->Id()) : json(nullptr); }

// A state other than running or landed reads as "idle", a newly added one included.
std::string_view RouletteStateName(GUIShopCategory::RouletteState s) {
  switch (s) {
    case GUIShopCategory::RouletteState::Running: return "running";
    case GUIShopCategory::RouletteState::Landed: return "landed";
    default: return "idle";
  }
}

}  // namespace

json ShopReport() {
  GUIManager* gui = GUIManager::Instance();
  // The cast fails when another kind of screen is the active one, and the report is then null.
  auto* screen = gui ? dynamic_cast<ShopScreen*>(gui->ActiveScreen()) : nullptr;
  if (!screen || !screen->isActiveAndEnabled()) return nullptr;
  json r;
  GUIShopCategory* c = screen->OpenCategory();
  r["tab"] = c ? json(std::string(ShopCategoryName(c->_category))) : json(nullptr);
  // Without an open category the object holds only a null "tab", so a reader can't count on the
  // other keys.
  if (!c) return r;
  r["page"] = c->CurrentPageIndex();
  r["pages"] = c->Pages().size();
  GUISkinGroup* page = c->CurrentPage();
  // A distribution type other than Shop reads as "chest".
  r["pageKind"] = page ? json(page->GetDistributionType() == DistributionType::Shop ? "shop" : "chest") : json(nullptr);
  json cells = json::array();
  // Without a page "cells" stays an empty array.
  if (page)
    for (GUIShopItem* cell : page->Items()) {
      json e;
      e["id"] = IdOf(cell->Settings());
      e["state"] = std::string(cell->State());
      cells.push_back(e);
    }
  r["cells"] = cells;
  GUIShopScreenScroller* scroller = c->_scroller.Get();
  r["dots"] = scroller ? scroller->ShownDots() : 0;
  r["sliding"] = c->IsBusy();
  r["price"] = c->Price();
  r["buyShown"] = c->IsBuyShown();
  r["buyEnabled"] = c->IsBuyEnabled();
  json roulette;
  roulette["state"] = std::string(RouletteStateName(c->GetRouletteState()));
  // No lit cell gives null, through IdOf.
  roulette["lit"] = IdOf(c->LitCell() ? c->LitCell()->Settings() : nullptr);
  roulette["pick"] = IdOf(c->RoulettePick());
  json pool = json::array();
  for (ShopItemSettings* item : c->Available()) pool.push_back(item->Id());
  roulette["candidates"] = pool;
  r["roulette"] = roulette;
  return r;
}

json PreviewReport() {
  ShopSceneController* preview = ShopSceneController::Instance();
  if (!preview || !preview->isActiveAndEnabled()) return nullptr;
  json r;
  r["body"] = IdOf(preview->SpoolItem());
  ShopCoil* coil = preview->GetShopCoil();
  r["thread"] = IdOf(coil ? coil->Thread() : nullptr);
  r["brush"] = IdOf(preview->BrushItem());
  r["bodies"] = preview->SpoolsShown();
  r["brushes"] = preview->BrushesShown();
  // Every ring's thread, so a test sees the whole coil changed and not just the record of it.
  json materials = json::array();
  if (coil)
    for (DeformElement* e : coil->ActiveElements()) materials.push_back(e->MaterialId());
  // std::unique drops only equal neighbours, so the sort has to come first: b, a, b becomes a, b,
  // b and then a, b. A single entry means that all active rings wear the same thread.
  std::sort(materials.begin(), materials.end());
  materials.erase(std::unique(materials.begin(), materials.end()), materials.end());
  r["ringMaterials"] = materials;
  return r;
}

void AddShopReport(json& report) {
  report["shop"] = ShopReport();
  report["preview"] = PreviewReport();
}

}  // namespace sw
