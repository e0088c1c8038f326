/*
 * Keeps the targets file in memory and answers lookups by id. OnEnable fills _storage, the lookups
 * read it, and Save changes it, writes it out whole and reads it back through LoadStorage. Find
 * returns a pointer into _storage, which holds only until the next Save or enable; Load returns a
 * copy that outlives both.
 */
#include "scoring/spools_targets_controller.h"

#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/idecoration.h"
#include "model/saves/saves.h"
#include "platform/core/log.h"

#include <algorithm>

namespace sw {

std::string SpoolsTargetsController::TargetId(int levelIndex) { return "spool_" + std::to_string(levelIndex); }

void SpoolsTargetsController::OnEnable() {
  try {
    std::optional<SpoolsTargetsStorage> loaded = Saves::LoadFromResources<SpoolsTargetsStorage>(STORAGE_FILE_NAME);
    if (loaded) {
      _storage = std::move(*loaded);
      return;
    }
  } catch (const std::exception& e) {
    // The build checks the file it ships; a damaged one here means a broken install, and the
    // levels then play without targets rather than not at all.
    Log::Error("Targets: {}", e.what());
    _storage = {};
    return;
  }
  // Reached only when the load found no resource and did not throw.
  _storage = {};
  if (!_writeMissingStorage) {
    Log::Error("Targets: no resource \"{}\"; every level is without a target", STORAGE_FILE_NAME);
    return;
  }
  Saves::Save(STORAGE_FILE_NAME, _storage, true);
}

void SpoolsTargetsController::LoadStorage() {
  // Unlike in OnEnable, an exception from the load is not caught here and passes on to the caller
  // of Save.
  std::optional<SpoolsTargetsStorage> loaded = Saves::LoadFromResources<SpoolsTargetsStorage>(STORAGE_FILE_NAME);
  _storage = loaded ? std::move(*loaded) : SpoolsTargetsStorage{};
}

const SpoolTargetInfo* SpoolsTargetsController::Find(std::string_view id) const {
  for (const SpoolTargetInfo& info : _storage._targetInfos)
    if (info._id == id) return &info;
  return nullptr;
}

std::optional<SpoolTargetInfo> SpoolsTargetsController::Load(std::string_view id) const {
  const SpoolTargetInfo* info = Find(id);
  return info ? std::optional<SpoolTargetInfo>(*info) : std::nullopt;
}

std::optional<SpoolTargetInfo> SpoolsTargetsController::Load(int levelIndex) const {
  return Load(TargetId(levelIndex));
}

bool SpoolsTargetsController::Save(Coil& coil, const std::string& id, const std::string& materialId, bool rewrite) {
  std::vector<DeformElement*> rings = coil.AllElements();
  std::vector<IDecoration*> decorations = coil.GetComponentsInChildren<IDecoration>(false);

  // This iterator is used again after the record is built, so nothing in between may add to or
  // remove from _targetInfos.
  auto existing = std::find_if(_storage._targetInfos.begin(), _storage._targetInfos.end(),
                               [&](const SpoolTargetInfo& t) { return t._id == id; });
  if (existing != _storage._targetInfos.end() && !rewrite) {
    Log::Error("File already exsists and rewrite disabled!!!");
    return false;
  }

  SpoolTargetInfo record;
  record._id = id;
  record._materialId = materialId;
  // Height and colour are pushed together, so the same index means the same ring in both arrays,
  // as the progress controller expects.
  for (DeformElement* ring : rings) {
    record._targetHeights.push_back(ring->Height());
    record._colors.emplace_back(ring->GetColor());
  }
  for (IDecoration* d : decorations) {
    auto* component = dynamic_cast<Component*>(d);
    // Without a component there is no transform to take a position from, so the decoration is left
    // out.
    if (!component) continue;
    record._decorationInfos.push_back({d->Id(), Position(component->transform()->localPosition())});
  }

  if (existing != _storage._targetInfos.end())
    *existing = std::move(record);
  else
    _storage._targetInfos.push_back(std::move(record));
  Saves::Save(STORAGE_FILE_NAME, _storage, true);
  // Lookups from here on answer from what the file gives back, not from the record built above.
  LoadStorage();
  return true;
}

}  // namespace sw
