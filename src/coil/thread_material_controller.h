#pragma once
#include "coil/icoil_component.h"
#include "model/level_state.h"
#include "model/store/thread_material_info.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

#include <optional>
#include <vector>

namespace sw {

class Coil;
class DeformElement;
class ThreadObject;
class ThreadRaycaster;

/// Dresses the winding in the selected thread skin during the twist stage: every ring the
/// thread touches takes the skin's wound-coil material and remembers the skin's id, and the
/// visible thread wears the skin's thread material. The skin is taken once per level.
class ThreadMaterialController : public Component, public IThreadControllerComponent {
 public:
  /// The thread source's line, authored.
  Ref<ThreadObject> _thread;

  void Initialize() override;
  void Deinitialize() override;

  /// The rings touched in this level, each once, in the order they were first touched.
  const std::vector<DeformElement*>& Modified() const { return _modified; }
  bool IsActive() const { return _isActive; }

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  void ThreadRaycaster_OnElementsRaycasted(std::vector<DeformElement*>& rings);
  void Level_OnLevelStateChanged(LevelState state);

  std::vector<DeformElement*> _modified;
  std::optional<ThreadMaterialInfo> _currentThreadMaterialInfo;
  Ref<ThreadRaycaster> _threadRaycaster;
  Ref<Coil> _coil;
  bool _isActive = false;
  EventSubscription _raySub, _stateSub;
};

}  // namespace sw
