#pragma once
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace sw {

/// An animated screen frame; its hide animation calls HandleEvent at its end, so listeners learn
/// when the frame is gone.
class Frame : public Component {
 public:
  Event<> OnDisappear;
  void HandleEvent() { OnDisappear.Raise(); }
};

/// Removes a spent effect: the object destroys itself _timer seconds after it becomes active.
class ParticleSystemAutodestroyer : public Component {
 public:
  float _timer = 1.0f;

 protected:
  void OnEnable() override { Destroy(gameObject(), _timer); }
};

}  // namespace sw
