#include "content/gallery/display_spool.h"

#include "content/coil/coil_content.h"
#include "meta/gallery_spool.h"

namespace sw::GalleryContent {

Prefab DisplaySpoolTemplate() {
  return {"GallerySpool", [](GameObject& root) {
            auto* spool = root.AddComponent<GallerySpool>();
            // The same nesting as the game coil, so a decoration's position relative to the
            // coil's root means the same here.
            GameObject* holder = GameObject::Create("RingsHolder", root.transform());
            GameObject* rings = GameObject::Create("Rings", holder->transform());
            spool->_root = rings->transform()->SelfRef(rings->transform());
            CoilContent::BuildRings(rings->transform(), root.layer(), CoilContent::Layout(), false);
          }};
}

}  // namespace sw::GalleryContent
