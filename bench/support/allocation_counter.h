#pragma once
// Counts every operator new of the benchmark process, so a benchmark can report what its loop
// allocates.
#include <cstdint>

namespace sw::bench {

std::uint64_t AllocationCount();

}  // namespace sw::bench
