/*
 * Stores the coil under the finished level's record name, and does nothing when either the storage
 * or the coil is absent.
 */
#include "meta/spool_collection_sink.h"

#include "coil/coil.h"
#include "meta/spools_storage_controller.h"

namespace sw {

void SpoolCollectionSink::OnLevelResult(const LevelResultInfo& result) {
  SpoolsStorageController* storage = SpoolsStorageController::Instance();
  Coil* coil = _coil.Get();
  if (!storage || !coil) return;
  storage->SaveSpool(*coil, SpoolsStorageController::SpoolName(result._levelNumber));
}

}  // namespace sw
