#pragma once
// The store's catalogue as the game ships it: spool bodies, thread skins and brushes, with their
// prices, how each is obtained, and icons rendered from their own models.
#include "model/store/shop_category_settings.h"

#include <memory>
#include <vector>

namespace sw {

namespace SkinCatalogue {

/// Icons are square, this many pixels a side.
inline constexpr int ICON_SIZE = 256;

/// A fresh catalogue (the items' icons are made when first asked for); the models and materials
/// behind it are shared by every catalogue of the process.
std::vector<std::shared_ptr<ShopCategorySettings>> Build();

}  // namespace SkinCatalogue
}  // namespace sw
