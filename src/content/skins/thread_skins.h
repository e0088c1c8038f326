#pragma once
// The thread skins: how a wound ring and the running thread look in each of them.
#include "model/store/thread_material_info.h"
#include "platform/core/object.h"

#include <string>
#include <vector>

namespace sw {

struct ThreadSkin {
  /// The shop item's id; the material id is the same text.
  std::string id;
  ThreadMaterialInfo materials;
};

namespace ThreadSkins {

/// Every thread skin, in shop order; the materials are made once per process.
const std::vector<ThreadSkin>& All();
/// A small spool fully wound with the skin, its loose end hanging: the skin's picture in the shop.
Prefab Sample(const ThreadMaterialInfo& materials);

}  // namespace ThreadSkins
}  // namespace sw
