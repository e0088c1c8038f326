#pragma once
#include <nlohmann/json.hpp>

namespace sw {

/// The store's part of the QA report: per category its items, selection, ownership, shop
/// purchases and next price, and the soft-currency balance. Null without a store.
nlohmann::json StoreReport();

}  // namespace sw
