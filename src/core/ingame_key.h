#pragma once
#include "platform/core/object.h"
#include "platform/physics/layer_mask.h"

namespace sw {

class Animator;
class Collider;

/// The chest key hanging above the coil: winding a ring up to it collects it.
class IngameKey : public Component {
 public:
  static constexpr int MAX_COLLIDERS = 5;
  static constexpr float RAY_LENGTH = 20.0f;

  float _overlapRadius = 0.05f;
  float _heightTriggerOffset = 0.1f;
  LayerMask _layerMask = LayerMask::ALL_LAYERS;
  Ref<Animator> _animator;

  void TakeKey();
  bool IsKeyActive() const { return _isActive; }

 protected:
  void Update() override;

 private:
  Collider* _colliders[MAX_COLLIDERS] = {};
  bool _isActive = true;
};

}  // namespace sw
