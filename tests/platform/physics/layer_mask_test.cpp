/*
 * Checks that LayerMask's name table, mask building and bit tests agree with one another, with a
 * fixed list of named layers as the reference.
 */
#include "platform/physics/layer_mask.h"

#include <gtest/gtest.h>

#include <string>

using namespace sw;

namespace {
struct NamedLayer {
  const char* name;
  int layer;
};
constexpr NamedLayer NAMED_LAYERS[] = {
    {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},  {"UI", 5},
    {"Coil", 8},    {"TargetCoil", 9},    {"Decoration", 10},    {"Brush", 11},
};
}  // namespace

TEST(LayerMask, NamesAndLayersMapBothWays) {
  for (const NamedLayer& named : NAMED_LAYERS) {
    SCOPED_TRACE(named.name);
    EXPECT_EQ(LayerMask::NameToLayer(named.name), named.layer);
    EXPECT_EQ(LayerMask::LayerToName(named.layer), named.name);
  }
}

TEST(LayerMask, UnknownNamesAndUnnamedLayersGiveNothing) {
  // Lookup is exact and case sensitive: "coil" does not find "Coil", and a miss gives -1.
  for (const char* name : {"", "coil", "Ignore raycast", "Nothing"})
    EXPECT_EQ(LayerMask::NameToLayer(name), -1) << name;
  // Covers gaps in the table such as 3, 6 and 7, and the values just outside the range, -1 and 32.
  for (int layer : {3, 6, 7, 12, 31, -1, 32}) EXPECT_EQ(LayerMask::LayerToName(layer), "") << layer;
}

TEST(LayerMask, GetMaskSetsTheNamedBitsAndSkipsUnknownNames) {
  EXPECT_EQ(LayerMask::GetMask({"Coil", "Brush"}).value(), (1u << 8) | (1u << 11));
  EXPECT_EQ(LayerMask::GetMask({"Default", "nope", "TargetCoil"}).value(), 1u | (1u << 9));
  EXPECT_EQ(LayerMask::GetMask({}).value(), 0u);
}

TEST(LayerMask, DefaultRaycastLayersAreAllButIgnoreRaycast) {
  LayerMask all(LayerMask::ALL_LAYERS);
  LayerMask rays(LayerMask::DEFAULT_RAYCAST_LAYERS);
  for (int layer = 0; layer < LayerMask::LAYER_COUNT; ++layer) {
    EXPECT_TRUE(all.Contains(layer)) << layer;
    EXPECT_EQ(rays.Contains(layer), layer != LayerMask::NameToLayer("Ignore Raycast")) << layer;
  }
  // Layers outside the range count as absent even from the full mask, so a -1 from a failed
  // NameToLayer matches nothing.
  EXPECT_FALSE(all.Contains(32));
  EXPECT_FALSE(all.Contains(-1));
}
