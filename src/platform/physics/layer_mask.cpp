/*
 * Translates between layer names and layer numbers through one fixed table, and builds masks from
 * names by setting one bit per layer found.
 */
#include "platform/physics/layer_mask.h"

#include <array>

namespace sw {

namespace {
// Layers 0-7 are the engine's own; the game's begin at 8.
constexpr std::array<std::string_view, LayerMask::LAYER_COUNT> LAYER_NAMES = {
    "Default", "TransparentFX", "Ignore Raycast", "",           "Water", "UI", "",
    "",        "Coil",          "TargetCoil",     "Decoration", "Brush",
};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers have empty entries in the table, so an empty name would otherwise match one of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < LAYER_COUNT; ++i)
    if (LAYER_NAMES[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= LAYER_COUNT) return {};
  return LAYER_NAMES[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  std::uint32_t bits = 0;
  for (std::string_view name : layerNames) {
    int layer = NameToLayer(name);
    // "Water" (4) and "UI" (5) give 0x10 | 0x20 = 0x30. The unsigned 1 keeps the shift valid for
    // layer 31.
    if (layer >= 0) bits |= 1u << layer;
  }
  return LayerMask(bits);
}

}  // namespace sw
