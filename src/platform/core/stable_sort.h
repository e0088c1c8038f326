#pragma once
// A stable sort that allocates nothing, for the short lists sorted every frame (std::stable_sort
// takes a temporary buffer from the heap on each call). Binary insertion: O(n log n) comparisons,
// and moves that stay cheap for the pointer-sized items and the tens to hundreds of them it sees.
#include <algorithm>
#include <iterator>

namespace sw {

template <class It, class Less>
void StableSortInPlace(It first, It last, Less less) {
  for (It i = first; i != last; ++i) {
    It at = std::upper_bound(first, i, *i, less);
    std::rotate(at, i, std::next(i));
  }
}

}  // namespace sw
