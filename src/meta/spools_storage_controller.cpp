#include "meta/spools_storage_controller.h"

#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/materials_controller.h"
#include "meta/gallery_spool.h"
#include "model/saves/saves.h"
#include "platform/core/assert.h"
#include "platform/core/log.h"
#include "stages/decoration.h"
#include "stages/decorations_controller.h"

#include <algorithm>

namespace sw {

std::string SpoolsStorageController::SpoolName(int levelIndex) { return "spool_" + std::to_string(levelIndex); }

void SpoolsStorageController::OnEnable() { EnsureLoaded(); }

const SpoolsStorageState& SpoolsStorageController::CurrentState() {
  EnsureLoaded();
  return _currentState;
}

void SpoolsStorageController::EnsureLoaded() {
  if (_isLoaded) return;
  _isLoaded = true;
  try {
    if (std::optional<SpoolsStorageState> stored = Saves::Load<SpoolsStorageState>(SAVE_NAME)) {
      _currentState = std::move(*stored);
      return;
    }
  } catch (const RecordError&) {
    // Saves has said why in its one line: a damaged file is moved aside beside itself, one that
    // cannot be read at all stays where it is and nothing replaces it this run. The collection
    // starts empty in memory; a damaged file's spools are still in the file set aside.
    _currentState = {};
    return;
  }
  // The first start: the file exists from now on, with an empty list.
  _currentState = {};
  Write();
}

void SpoolsStorageController::Write() {
  // A file held back this run would only refuse again, with a line per finished level.
  if (!Saves::CanSave(SAVE_NAME)) return;
  try {
    Saves::Save(SAVE_NAME, _currentState);
  } catch (const RecordError& e) {
    // The collection stays in memory and the next finished level writes it whole again; a failed
    // save leaves the old file as it was.
    Log::Error("Collection: cannot save the finished spools ({})", e.what());
  }
}

SpoolSaveInfo SpoolsStorageController::BuildRecord(const Coil& coil, const std::string& name) {
  SpoolSaveInfo info;
  const std::vector<DeformElement*> elements = coil.AllElements();
  for (Decoration* decoration : coil.GetComponentsInChildren<Decoration>(false))
    info._decorationInfos.push_back({decoration->Id(), Position(decoration->transform()->localPosition())});
  for (DeformElement* element : elements)
    if (!element->MaterialId().empty()) {
      info._materialId = element->MaterialId();
      break;
    }
  info._heights.reserve(elements.size());
  info._colors.reserve(elements.size());
  for (DeformElement* element : elements) {
    info._heights.push_back(element->Height());
    info._colors.emplace_back(element->GetColor());
  }
  info._name = name;
  const LevelResultInfo& result = coil.GetLevelResultInfo();
  info._progress = result._progress;
  info._starCount = result._stars;
  info._levelNumber = result._levelNumber;
  return info;
}

void SpoolsStorageController::SaveSpool(const Coil& coil, const std::string& name) {
  EnsureLoaded();
  SpoolSaveInfo info = BuildRecord(coil, name);
  std::vector<SpoolSaveInfo>& records = _currentState._spoolSaveInfos;
  auto same = std::find_if(records.begin(), records.end(), [&](const SpoolSaveInfo& r) { return r._name == name; });
  if (same != records.end())
    *same = std::move(info);
  else
    records.push_back(std::move(info));
  Write();
}

bool SpoolsStorageController::FirstReport(std::string_view kind, const std::string& id) {
  return _reported.insert(std::string(kind) + ":" + id).second;
}

GallerySpool* SpoolsStorageController::CreateCoilByInfo(const SpoolSaveInfo& spoolInfo) {
  GameObject* go = Instantiate(_spoolTemplate);
  GallerySpool* spool = go ? go->GetComponent<GallerySpool>() : nullptr;
  SW_ASSERT(spool, "Collection: the display spool template carries no GallerySpool");
  if (!spool) {
    if (go) Destroy(go);
    return nullptr;
  }

  const ThreadMaterialInfo* material = nullptr;
  if (MaterialsController* materials = MaterialsController::Instance()) {
    material = materials->GetMaterialInfoById(spoolInfo._materialId);
    if (!material) {
      // A skin that left the catalogue (or a coil that never wore one): the spool still shows,
      // in the thread every player has.
      if (!spoolInfo._materialId.empty() && FirstReport("thread", spoolInfo._materialId))
        Log::Error("Collection: {} names an unknown thread skin \"{}\"; shown in the default thread", spoolInfo._name,
                   spoolInfo._materialId);
      material = materials->DefaultMaterialInfo();
    }
  }

  const std::vector<DeformElement*> elements = spool->GetComponentsInChildren<DeformElement>(false);
  const std::size_t count = std::min(elements.size(), spoolInfo._heights.size());
  for (std::size_t i = 0; i < count; ++i) {
    DeformElement& element = *elements[i];
    element.ForceInitialize();
    const float height = spoolInfo._heights[i];
    if (height - element.StartHeight() < UNWOUND_EPSILON) {
      element.gameObject()->SetActive(false);
      continue;
    }
    element.SetHeight(height);
    if (material) element.SetMaterial(material->CoilMaterial(), material->MaterialId());
    // A record whose colours run short keeps the template's colour on the rest of its rings.
    if (i < spoolInfo._colors.size()) element.SetColor(spoolInfo._colors[i].ToColor());
  }

  DecorationsController* catalogue = DecorationsController::Instance();
  Transform* root = spool->Root();
  for (const DecorationInfo& saved : spoolInfo._decorationInfos) {
    if (!catalogue || !catalogue->GetGeneralInfoById(saved._id)) {
      if (FirstReport("decoration", saved._id))
        Log::Error("Collection: {} names an unknown decoration \"{}\"; shown without it", spoolInfo._name, saved._id);
      continue;
    }
    Decoration* decoration = catalogue->CreateDecorationById(saved._id);
    if (!decoration) continue;
    Transform* t = decoration->transform();
    t->SetParent(root, false);
    t->SetLocalPosition(saved._localPosition.ToVector3());
    t->SetLocalRotation(Quaternion(1, 0, 0, 0));
    // A picture on the spool: nothing may take it or drag it off.
    decoration->SetEnabled(false);
    Destroy(decoration);
  }
  return spool;
}

}  // namespace sw
