#pragma once
// Script steps that stand in for the shop, the chest room and the gift, which have no screens
// yet: they reach the store through the same entry points those screens use.
#include <string>
#include <string_view>

namespace sw {

/// True for the step names handled here: "buy", "select", "claim".
bool IsStoreStep(std::string_view step);
/// Runs one store step on the item with that id; false with the reason in error when it cannot.
/// buy: a shop purchase (pays the category's price from the soft currency, raises the count that
/// sets the next price, then the item is owned and selected). select: puts on an owned item.
/// claim: the item is given as a chest or gift prize (free).
bool RunStoreStep(std::string_view step, const std::string& itemId, std::string& error);

}  // namespace sw
