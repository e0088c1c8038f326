#pragma once
// Physics layers: 32 named bits. A collider sits on one layer; queries take a mask of layers.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace sw {

class LayerMask {
 public:
  static constexpr int LAYER_COUNT = 32;
  static constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;
  /// Every layer but "Ignore Raycast" (layer 2): what rays see unless told otherwise.
  static constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << 2);

  constexpr LayerMask() = default;
  // Implicit on purpose: masks are passed around as plain bits as often as by name.
  constexpr LayerMask(std::uint32_t bits) : value_(bits) {}

  constexpr std::uint32_t value() const { return value_; }
  /// False for layers outside [0, 32).
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < LAYER_COUNT && (value_ & (1u << layer)) != 0;
  }
  constexpr bool operator==(const LayerMask&) const = default;
  constexpr LayerMask operator|(LayerMask other) const { return LayerMask(value_ | other.value_); }

  /// The layer index of a name, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// The name of a layer, empty for unnamed layers and indices outside [0, 32).
  static std::string_view LayerToName(int layer);
  /// The mask of the named layers; unknown names add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);

 private:
  std::uint32_t value_ = 0;
};

}  // namespace sw
