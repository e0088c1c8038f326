#pragma once
#include "core/ilevel_part.h"
#include "platform/core/object.h"

#include <vector>

namespace sw {

class Animator;
class DeformElement;
class SpoolObject;

/// The object the player builds: a row of rings along world X inside an exchangeable spool body.
/// The same class serves the player's coil and the target coil.
class Coil : public Component, public ILevelPart {
 public:
  static constexpr float UNWOUND_EPSILON = 0.01f;
  static constexpr float FINISHED_ROOT_X = 2.06f;

  Ref<Transform> _root;
  Ref<Transform> _spoolRoot;
  Ref<Animator> _animator;

  void Initialize() override;
  void Deinitialize() override;
  /// Puts on the spool body the store has selected (without a store, none).
  void CreateSpool();
  void UpdateMeshes();
  void Finish();
  void FinishImmedeately();

  Transform* MinTransform() const;
  Transform* MaxTransform() const;
  SpoolObject* GetSpoolObject() const { return _spoolObject.Get(); }

  /// Every ring under the root, active or not, in hierarchy order.
  std::vector<DeformElement*> AllElements() const;
  /// The active rings under the coil, in hierarchy order.
  std::vector<DeformElement*> ActiveElements() const;
  /// Hides the rings that were never wound.
  void RemoveUnused();

 private:
  Ref<SpoolObject> _spoolObject;
};

}  // namespace sw
