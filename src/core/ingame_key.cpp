/*
 * Looks straight down from the key each frame, gathers the colliders around the point hit, and
 * collects the key once a ring there is high enough.
 */
#include "core/ingame_key.h"

#include "core/game_controller.h"
#include "core/iring_element.h"
#include "core/level.h"
#include "model/saves/saves.h"
#include "platform/anim/animator.h"
#include "platform/components/collider.h"

namespace sw {

void IngameKey::Update() {
  if (!_isActive) return;
  const Vector3 keyPos = transform()->position();
  auto hit = Physics::Raycast(keyPos, {0, -1, 0}, RAY_LENGTH, _layerMask);
  if (!hit) return;
  int n = Physics::OverlapSphereNonAlloc(hit->point, _overlapRadius, _colliders, MAX_COLLIDERS, _layerMask);
  for (int i = 0; i < n; ++i) {
    IRingElement* ring = _colliders[i]->GetComponent<IRingElement>();
    if (!ring) continue;
    // Height() is the ring's radius, so centre plus radius gives its top. With the key at 2.0 and
    // an offset of 0.1, a top of 1.9 collects it.
    float top = _colliders[i]->transform()->position().y + ring->Height();
    if (top >= keyPos.y - _heightTriggerOffset) {
      TakeKey();
      return;
    }
  }
}

void IngameKey::TakeKey() {
  // Repeated calls count one key only.
  if (!_isActive) return;
  _isActive = false;
  if (Animator* a = _animator.Get()) a->SetTrigger("Pickup");
  Saves::ChestKeysCount().SetValue(std::clamp(Saves::ChestKeysCount().Value() + 1, 0, GameController::MAX_CHEST_KEYS));
  GameController* gc = GameController::Instance();
  // GameController::WithChestKey measures the gap to the next key from this level.
  if (Level* level = gc ? gc->CurrentLevel() : nullptr) Saves::ChestKeyLevelTaken().SetValue(level->LevelIndex());
}

}  // namespace sw
