#pragma once
// The collection without booting the game: the store with its thread skins, the decoration
// catalogue, the spool storage with the shipped display spool, and a game coil to store.
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/materials_controller.h"
#include "content/coil/coil_content.h"
#include "content/decorations/decoration_catalogue.h"
#include "content/gallery/display_spool.h"
#include "meta/gallery_spool.h"
#include "meta/spools_storage_controller.h"
#include "stages/decoration.h"
#include "stages/decorations_controller.h"
#include "support/store_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sw::test {

class CollectionTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    BuildScope scope;
    MakeStore();
    GameObject::Create("MaterialsController")->AddComponent<MaterialsController>();
    DecorationContent::BuildDecorationCatalogue();
  }

  std::filesystem::path File() const { return dataDir / "storage_save_name.dat"; }

  SpoolsStorageController* MakeStorage() {
    BuildScope scope;
    auto* s = GameObject::Create("SpoolsStorageController")->AddComponent<SpoolsStorageController>();
    s->_spoolTemplate = GalleryContent::DisplaySpoolTemplate();
    return s;
  }

  /// A game coil with its rings at their start.
  Coil* MakeCoil() {
    GameObject* holder = GameObject::Create("CoilHolder");
    BuildScope scope;
    return CoilContent::BuildCoil(holder->transform(), 0);
  }

  /// A coil as a player leaves it: ring i raised by rises[i] and painted colors[i].
  Coil* PlayedCoil(const std::vector<float>& rises, const std::vector<Color>& colors) {
    Coil* coil = MakeCoil();
    std::vector<DeformElement*> rings = coil->AllElements();
    const ThreadMaterialInfo* thread = MaterialsController::Instance()->GetMaterialInfoById("thread_candy");
    for (std::size_t i = 0; i < rises.size() && i < rings.size(); ++i) {
      rings[i]->SetHeight(rings[i]->StartHeight() + rises[i]);
      if (thread) rings[i]->SetMaterial(thread->CoilMaterial(), thread->MaterialId());
      rings[i]->SetColor(colors[i % colors.size()]);
    }
    return coil;
  }

  /// The coil holding a finished level's result, as the level hands it over before storing.
  static Coil& Scored(Coil& coil, float progress, int stars, int levelNumber) {
    LevelResultInfo result;
    result._progress = progress;
    result._stars = stars;
    result._levelNumber = levelNumber;
    coil.OnLevelResult(result);
    return coil;
  }

  Decoration* Decorate(Coil& coil, const std::string& id, Vector3 local) {
    Decoration* d = DecorationsController::Instance()->CreateDecorationById(id);
    d->transform()->SetParent(coil._root.Get(), false);
    d->transform()->SetLocalPosition(local);
    return d;
  }

  std::vector<std::filesystem::path> SetAside() const {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(dataDir.Path()))
      if (e.path().filename().string().rfind("storage_save_name.dat.damaged-", 0) == 0) out.push_back(e.path());
    return out;
  }
};

}  // namespace sw::test
