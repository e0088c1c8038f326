/*
 * Puts two single-component objects into the scene; the store receives the catalogue's categories
 * before the second object is created.
 */
#include "content/skins/store_builder.h"

#include "coil/materials_controller.h"
#include "content/skins/skin_catalogue.h"
#include "model/store/store_controller.h"

namespace sw {

void BuildStore() {
  auto* store = GameObject::Create("StoreController")->AddComponent<StoreController>();
  store->_categories = SkinCatalogue::Build();
  GameObject::Create("MaterialsController")->AddComponent<MaterialsController>();
}

}  // namespace sw
