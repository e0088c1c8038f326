#pragma once
#include "core/ilevel_part.h"
#include "core/ilevel_result_sink.h"
#include "model/level_result_info.h"
#include "platform/core/object.h"

#include <vector>

namespace sw {

class Animator;
class DeformElement;
class IDecorationCatalog;
class SpoolObject;
struct SpoolTargetInfo;

/// The object the player builds: a row of rings along world X inside an exchangeable spool body.
/// The same class serves the player's coil and the target coil.
class Coil : public Component, public ILevelPart, public ILevelResultSink {
 public:
  static constexpr float UNWOUND_EPSILON = 0.01f;
  static constexpr float FINISHED_ROOT_X = 2.06f;

  Ref<Transform> _root;
  Ref<Transform> _spoolRoot;
  Ref<Animator> _animator;
  /// Where SetDecorations gets its decorations from.
  Ref<IDecorationCatalog> _decorationCatalog;

  void Initialize() override;
  void Deinitialize() override;
  /// Puts on the spool body the store has selected (without a store, none).
  void CreateSpool();
  void UpdateMeshes();
  /// Plays the finishing animation and hides the rings that were never wound.
  void Finish();
  /// The finished pose at once, without animation (the target coil).
  void FinishImmedeately();

  // A target's form, colours and decorations, ring i taking entry i of the record's lists (rings
  // under the root, active or not, in hierarchy order).
  void SetTargetForm(const SpoolTargetInfo& targetInfo);
  void SetTargetColor(const SpoolTargetInfo& targetInfo);
  /// One decoration per record entry from the catalogue, under the root at the entry's position.
  void SetDecorations(const SpoolTargetInfo& targetInfo);

  /// Kept for the stored spool: the finished level's result.
  void OnLevelResult(const LevelResultInfo& result) override { _levelResultInfo = result; }
  const LevelResultInfo& GetLevelResultInfo() const { return _levelResultInfo; }

  Transform* MinTransform() const;
  Transform* MaxTransform() const;
  SpoolObject* GetSpoolObject() const { return _spoolObject.Get(); }

  /// Every ring under the root, active or not, in hierarchy order.
  std::vector<DeformElement*> AllElements() const;
  /// The active rings under the coil, in hierarchy order.
  std::vector<DeformElement*> ActiveElements() const;
  Transform* Root() const { return _root.Get(); }

 private:
  /// The coil's progress measure hides the unwound rings: it owns the list of rings that count.
  void RemoveUnused();

  Ref<SpoolObject> _spoolObject;
  LevelResultInfo _levelResultInfo;
};

}  // namespace sw
