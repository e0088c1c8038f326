/*
 * Copies the store's thread items when enabled and follows the selected skin through the store's
 * selection event. Each enabling rebuilds both the list and the selection, so items don't pile up.
 * The two lookups walk the copied list in catalogue order and skip items that aren't thread
 * settings.
 */
#include "coil/materials_controller.h"

#include "model/store/store_controller.h"

namespace sw {

void MaterialsController::OnEnable() {
  _threadSettings.clear();
  _currentThreadMaterialInfo.reset();
  StoreController* store = StoreController::Instance();
  if (store) {
    const auto& items = store->GetItemsByCategory(ShopCategory::Thread);
    _threadSettings.insert(_threadSettings.end(), items.begin(), items.end());
    ShopItemThreadSettings* selected = store->SelectedThread();
    // A record from another catalogue may name a thread that no longer exists: wind with the
    // first one rather than with nothing.
    if (!selected && !_threadSettings.empty())
      selected = dynamic_cast<ShopItemThreadSettings*>(_threadSettings.front().get());
    if (selected) _currentThreadMaterialInfo = selected->MaterialInfo();
  }
  ListenWhileEnabled(StoreController::OnSelectedChanged,
                     [this](ShopCategory c, ShopItemSettings* item) { StoreController_OnSelectedChanged(c, item); });
}

void MaterialsController::StoreController_OnSelectedChanged(ShopCategory category, ShopItemSettings* item) {
  // The event carries a category, and a selection in another one must not touch the thread skin.
  if (category != ShopCategory::Thread) return;
  // A null item or one of another type fails the cast, and the present skin stays.
  if (auto* thread = dynamic_cast<ShopItemThreadSettings*>(item)) _currentThreadMaterialInfo = thread->MaterialInfo();
}

const ThreadMaterialInfo* MaterialsController::GetMaterialInfoById(std::string_view id) const {
  for (const auto& item : _threadSettings)
    if (auto* thread = dynamic_cast<const ShopItemThreadSettings*>(item.get()))
      if (thread->MaterialInfo()._materialId == id) return &thread->MaterialInfo();
  return nullptr;
}

const ThreadMaterialInfo* MaterialsController::DefaultMaterialInfo() const {
  for (const auto& item : _threadSettings)
    if (auto* thread = dynamic_cast<const ShopItemThreadSettings*>(item.get())) return &thread->MaterialInfo();
  return nullptr;
}

}  // namespace sw
