#pragma once
// A uniform random pick from a list, for gift picks, the shop's roulette and chest rewards.
#include "platform/core/random.h"

#include <iterator>
#include <ranges>

namespace sw::ListExtentions {

/// Points at an element chosen uniformly from list, or is null when the list is empty. The
/// pointer is into list: it lives as long as the list is not resized.
template <std::ranges::random_access_range List>
requires std::ranges::sized_range<List>
auto RandomObject(List& list, Random& random) -> decltype(std::addressof(*std::ranges::begin(list))) {
  auto count = std::ranges::size(list);
  if (count == 0) return nullptr;
  int index = random.NextInt(0, static_cast<int>(count));
  return std::addressof(std::ranges::begin(list)[index]);
}

/// As above, drawing from the shared generator.
template <std::ranges::random_access_range List>
requires std::ranges::sized_range<List>
auto RandomObject(List& list) { return RandomObject(list, Random::Shared()); }

/// A missing list gives null, as an empty one does.
template <std::ranges::random_access_range List>
requires std::ranges::sized_range<List>
auto RandomObject(List* list, Random& random) -> decltype(RandomObject(*list, random)) {
  return list ? RandomObject(*list, random) : nullptr;
}

template <std::ranges::random_access_range List>
requires std::ranges::sized_range<List>
auto RandomObject(List* list) { return RandomObject(list, Random::Shared()); }

}  // namespace sw::ListExtentions
