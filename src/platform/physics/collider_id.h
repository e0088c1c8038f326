#pragma once
// Handle of one collider in a PhysicsWorld. A destroyed collider's slot is reused under a new
// generation, so a stale id never reaches the collider that replaced it.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace sw {

struct ColliderId {
  std::uint32_t index = 0;
  /// 0 only in the null id; live colliders start at 1.
  std::uint32_t generation = 0;

  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const ColliderId&) const = default;
};

}  // namespace sw

template <>
struct std::hash<sw::ColliderId> {
  std::size_t operator()(const sw::ColliderId& id) const noexcept {
    return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(id.generation) << 32) | id.index);
  }
};
