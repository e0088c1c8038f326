#include "stages/decoration.h"

#include "coil/coil.h"
#include "core/game_controller.h"
#include "platform/components/camera.h"
#include "platform/components/collider.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

#include <optional>

namespace sw {

namespace {

struct FingerOffsetCache {
  std::optional<Vector3> offset;
};

/// The camera looks down -z, so the side of the coil that the player sees faces +z: the ray
/// starts between the decoration and the camera and travels away from the camera.
constexpr Vector3 TOWARDS_CAMERA{0, 0, 1};

}  // namespace

Vector3 Decoration::FingerOffsetFor(int screenHeight) {
  return {0, static_cast<float>(screenHeight) / TARGET_RESOLUTION * FINGER_LIFT, 0};
}

Vector3 Decoration::FINGER_OFFSET() {
  // Once per run (the engine's life), like a static initialised on first use, without one test's
  // screen leaking into the next.
  auto& cache = Engine::Current().Module<FingerOffsetCache>();
  if (!cache.offset) cache.offset = FingerOffsetFor(Screen::height());
  return *cache.offset;
}

Vector3 Decoration::PositionUnderFinger(const Camera& camera, const Vector2& pointer, float coilZ) {
  // The depth is measured along the camera's view, which looks down -z at the coil.
  const float depth = camera.transform()->position().z - coilZ;
  return camera.ScreenToWorldPoint(Vector3(pointer, depth) + FINGER_OFFSET());
}

void Decoration::OnEnable() {
  GameController* gc = GameController::Instance();
  Coil* coil = gc ? gc->GetCoil() : nullptr;
  if (!coil) return;
  _isActive = true;
  _defaultPosition = coil->transform()->position();
}

void Decoration::Update() {
  if (_isActive) FollowSurface();
}

void Decoration::OnTaken() {
  _isActive = true;
  OnDecorationTaken.Raise(this);
}

void Decoration::OnDragged() { OnDecorationDragged.Raise(this); }

void Decoration::OnPlaced() {
  _isActive = false;
  OnDecorationPlaced.Raise(this);
}

bool Decoration::IsOwnCollider(const Collider* collider) const {
  return collider && collider->GetComponentInParent<Decoration>() == this;
}

void Decoration::FollowSurface() {
  Transform* t = transform();
  Vector3 p = t->position();
  const Vector3 origin = p + TOWARDS_CAMERA * SURFACE_RAY_BACKOFF;
  const Vector3 direction = -TOWARDS_CAMERA;
  std::optional<float> surfaceZ;
  if (auto hit = Physics::Raycast(origin, direction, INFINITY, LayerMask::DEFAULT_RAYCAST_LAYERS)) {
    if (!IsOwnCollider(hit->collider)) {
      surfaceZ = hit->point.z;
    } else {
      // Rarely taken: only a decoration that carries a collider of its own gets here.
      for (const PhysicsHit& h : Physics::RaycastAll(origin, direction, INFINITY, LayerMask::DEFAULT_RAYCAST_LAYERS))
        if (!IsOwnCollider(h.collider)) {
          surfaceZ = h.point.z;
          break;
        }
    }
  }
  p.z = surfaceZ ? *surfaceZ : _defaultPosition.z;
  t->SetPosition(p);
}

}  // namespace sw
