#pragma once
#include <string_view>

namespace sw {

/// The store's three kinds of skin. Stored by number in the ownership file: never renumber.
enum class ShopCategory { None = 0, Spool = 1, Thread = 2, Brush = 3 };

/// How a skin is obtained: bought in the shop for soft currency, or won (chest room, gift).
enum class DistributionType { Shop = 1, Chest = 2 };

/// "spool", "thread", "brush" ("none" for None): the names reports and logs use.
constexpr std::string_view ShopCategoryName(ShopCategory c) {
  switch (c) {
    case ShopCategory::Spool: return "spool";
    case ShopCategory::Thread: return "thread";
    case ShopCategory::Brush: return "brush";
    default: return "none";
  }
}

}  // namespace sw
