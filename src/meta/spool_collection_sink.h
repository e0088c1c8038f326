#pragma once
#include "core/ilevel_result_sink.h"
#include "platform/core/object.h"

namespace sw {

class Coil;

/// Where a finished level's spool enters the collection: after the coil has kept the level's
/// result, the spool storage stores the coil under the level's record name, whatever the score.
class SpoolCollectionSink : public Component, public ILevelResultSink {
 public:
  /// Authored in the game scene: the player's coil.
  Ref<Coil> _coil;

  void OnLevelResult(const LevelResultInfo& result) override;
};

}  // namespace sw
