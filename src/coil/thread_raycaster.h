#pragma once
#include "coil/icoil_component.h"
#include "model/level_state.h"
#include "platform/anim/animation_curve.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

#include <vector>

namespace sw {

class Coil;
class CoilRotation;
class Collider;
class DeformElement;

/// The winding itself: looks straight down from the thread guide, collects the rings around the
/// point where the thread meets the coil and, in the twist stage, makes them grow.
class ThreadRaycaster : public Component, public IThreadControllerComponent {
 public:
  static constexpr float STEP = 1.0f / 60.0f;
  static constexpr float CATCH_UP_MAX = 5.0f;

  /// The rings under the guide this frame, nearest first along the coil's axis. The list is the
  /// raycaster's own, refilled every frame: read it during the call, do not keep it.
  Event<std::vector<DeformElement*>&> OnElementsRaycasted;

  Ref<Coil> _coil;
  float _sizeIncrementation = 0.06f;
  float _activeRadius = 0.05f;
  float _brushRadius = 0.05f;
  float _maxHeight = 2.0f;
  AnimationCurve _maxHeightCurve = AnimationCurve::Constant(0, 1, 1);
  float _deltaTargetHeightMinCoeff = 0.1f;
  float _deltaTargetHeightBorder = 0.2f;
  AnimationCurve _targetHeightCurve = AnimationCurve::Constant(0, 1, 1);
  AnimationCurve _targetHeightOverCurve = AnimationCurve::Constant(0, 1, 1);

  void Initialize() override;
  void Deinitialize() override;

  /// How many fixed growth steps a frame of dt seconds does (32-bit float counter, as shipped).
  static int StepCount(float dt);
  /// One growth step over the listed rings (average taken before any ring changes).
  void GrowStep(const std::vector<DeformElement*>& rings);
  /// k1: the target factor for a ring of height h with target height T.
  float TargetFactor(float h, float T) const;
  /// k2: rings below the local average catch up, up to five times faster.
  static float CatchUpFactor(float h, float average);
  float HeightFactor(float h) const;

  /// The probe of one frame: finds the rings, grows them in the twist stage, raises the event.
  void Probe(float dt);

  bool IsDeforming() const { return _isDeforming; }
  float RotateSpeedCoeff() const { return _rotateSpeedCoeff; }
  float ProbeRadius() const { return _isDeforming ? _activeRadius * _rotateSpeedCoeff : _brushRadius; }

 protected:
  void Update() override;
  void OnDestroy() override { Deinitialize(); }

 private:
  bool _isActive = false;
  float _rotateSpeedCoeff = 0;
  Ref<CoilRotation> _coilRotator;
  bool _isDeforming = false;
  EventSubscription _speedSub, _stateSub;
  // Per-frame scratch, kept so that a probe allocates nothing once warm.
  std::vector<Collider*> _found;
  std::vector<DeformElement*> _rings;
};

}  // namespace sw
