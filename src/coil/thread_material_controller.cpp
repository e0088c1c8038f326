/*
 * Copies the selected skin at initialisation, then reacts to ray casts while the level is in its
 * twist state. Each cast puts the skin's active material on the rings it reports, records them as
 * touched and sets the thread's material. The state event switches this on and off, and
 * Deinitialize ends both subscriptions.
 */
#include "coil/thread_material_controller.h"

#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/materials_controller.h"
#include "coil/thread_object.h"
#include "coil/thread_raycaster.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "platform/components/renderers.h"

#include <algorithm>

namespace sw {

void ThreadMaterialController::Initialize() {
  Deinitialize();
  MaterialsController* materials = MaterialsController::Instance();
  const ThreadMaterialInfo* info = materials ? materials->CurrentThreadMaterialInfo() : nullptr;
  // The skin is held by value, so a selection made in the store later has no effect here until the
  // next Initialize.
  if (info)
    _currentThreadMaterialInfo = *info;
  else
    _currentThreadMaterialInfo.reset();
  if (ThreadRaycaster* r = GetComponent<ThreadRaycaster>()) _threadRaycaster = r->SelfRef(r);
  GameController* gc = GameController::Instance();
  if (Coil* coil = gc ? gc->GetCoil() : nullptr) _coil = coil->SelfRef(coil);
  if (ThreadObject* thread = _thread.Get(); thread && _currentThreadMaterialInfo)
    thread->SetSharedMaterial(_currentThreadMaterialInfo->_threadMaterial);

  // Subscribed when the game is built, before the thread movement (which subscribes when the
  // twist stage starts): each frame the rings are dressed before the thread is laid on them.
  if (ThreadRaycaster* r = _threadRaycaster.Get())
    _raySub = r->OnElementsRaycasted.Subscribe(
        [this](std::vector<DeformElement*>& rings) { ThreadRaycaster_OnElementsRaycasted(rings); });
  _stateSub = Level::OnLevelStateChanged.Subscribe([this](LevelState s) { Level_OnLevelStateChanged(s); });
  // The event tells only of later changes, so the present state is read once here; otherwise a
  // level already in twist would be missed.
  Level* level = gc ? gc->CurrentLevel() : nullptr;
  _isActive = level && level->CurrentLevelState() == LevelState::Twist;
}

void ThreadMaterialController::Deinitialize() {
  _raySub.Reset();
  _stateSub.Reset();
}

void ThreadMaterialController::Level_OnLevelStateChanged(LevelState state) { _isActive = state == LevelState::Twist; }

void ThreadMaterialController::ThreadRaycaster_OnElementsRaycasted(std::vector<DeformElement*>& rings) {
  if (!_isActive || !_currentThreadMaterialInfo) return;
  const ThreadMaterialInfo& info = *_currentThreadMaterialInfo;
  auto touched = [this](DeformElement* e) {
    return std::find(_modified.begin(), _modified.end(), e) != _modified.end();
  };
  if (Coil* coil = _coil.Get())
    for (DeformElement* e : coil->ActiveElements()) {
      MeshRenderer* renderer = e->GetRenderer();
      if (touched(e) && renderer && renderer->sharedMaterial == info._coilMaterial)
        e->SetMaterial(info._coilMaterial, info._materialId);
    }
  for (DeformElement* e : rings) {
    // The check keeps the list free of duplicates: casts of rings A, B and then B, C leave A, B,
    // C.
    if (!touched(e)) _modified.push_back(e);
    e->SetMaterial(info._coilActiveMaterial, info._materialId);
  }
  if (ThreadObject* thread = _thread.Get()) thread->SetSharedMaterial(info._threadMaterial);
}

}  // namespace sw
