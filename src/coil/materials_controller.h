#pragma once
#include "model/store/shop_category.h"
#include "model/store/thread_material_info.h"
#include "platform/core/scene_singleton.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace sw {

class ShopItemSettings;

/// Follows the store's thread selection and finds a thread skin's materials by its id (stored
/// spools remember the id of the thread they were wound with).
class MaterialsController : public SceneSingleton<MaterialsController> {
 public:
  /// The selected thread skin's materials; null only when the catalogue has no thread at all.
  const ThreadMaterialInfo* CurrentThreadMaterialInfo() const {
    return _currentThreadMaterialInfo ? &*_currentThreadMaterialInfo : nullptr;
  }
  /// The first thread skin with that id (exact comparison), or null.
  const ThreadMaterialInfo* GetMaterialInfoById(std::string_view id) const;
  /// The catalogue's first thread skin, what a spool wears when its own is unknown; null only when
  /// the catalogue has no thread at all.
  const ThreadMaterialInfo* DefaultMaterialInfo() const;

 protected:
  void OnEnable() override;

 private:
  void StoreController_OnSelectedChanged(ShopCategory category, ShopItemSettings* item);

  std::optional<ThreadMaterialInfo> _currentThreadMaterialInfo;
  /// Shared with the store's catalogue, so the infos handed out stay valid.
  std::vector<std::shared_ptr<ShopItemSettings>> _threadSettings;
};

}  // namespace sw
