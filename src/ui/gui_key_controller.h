#pragma once
#include "platform/core/object.h"
#include "platform/core/task.h"

#include <vector>

namespace sw {

class Animator;

/// The HUD's chest keys: one icon per key held; each change of the count slides the row in,
/// shows the new count, and slides it out again.
class GUIKeyController : public Component {
 public:
  /// In order: icon i shows while more than i keys are held.
  std::vector<Ref<GameObject>> _keyObjects;
  /// Triggers "In" and "Out".
  Ref<Animator> _animator;
  float _showDuration = 1.5f;
  /// Between "In" and the new count: the row is in view by then.
  static constexpr float COUNT_DELAY = 0.7f;

  void UpdateKeys(int count);
  /// Icons shown now.
  int VisibleKeys() const;

 protected:
  void OnEnable() override;

 private:
  Task ShowTask();
};

}  // namespace sw
