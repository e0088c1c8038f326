#include "stages/brush_controller_base.h"

#include "coil/deform_element.h"
#include "platform/components/collider.h"
#include "platform/physics/layer_mask.h"
#include "services/sound_effects.h"
#include "stages/brush.h"

#include <cmath>

namespace sw {

namespace {
/// The game camera looks down -z at the coil, so "in front of the coil" is +z.
constexpr Vector3 TOWARDS_CAMERA{0, 0, 1};
/// Every collider the brush's rays can meet is meant to be a ring (the brush's own collider and
/// the scenery sit on layers the default casts skip); anything else is looked through.
DeformElement* RingOf(const Collider* collider) {
  return collider ? collider->GetComponentInParent<DeformElement>() : nullptr;
}
}  // namespace

void BrushControllerBase::Paint(DeformElement* ring, const Brush* brush) {
  if (!ring || !brush) return;
  const Color paint = brush->GetColor();
  // Heard when the thread takes a new colour; brushing over finished rings stays quiet.
  if (ring->GetColor() != paint) SoundEffects::Play(SoundEffect::PaintStroke);
  ring->SetColor(paint);
}

void BrushControllerBase::SweepPath(Vector3 from, Vector3 to, float coilZ, const Brush* brush) {
  from.z = coilZ;
  to.z = coilZ;
  const Vector3 delta = to - from;
  const float length = glm::length(delta);
  if (length <= 0) return;
  for (const PhysicsHit& hit : Physics::RaycastAll(from, delta / length, length, LayerMask::DEFAULT_RAYCAST_LAYERS))
    Paint(RingOf(hit.collider), brush);
}

std::optional<BrushControllerBase::Contact> BrushControllerBase::SurfaceContact(const Vector3& at) {
  const Vector3 origin = at + TOWARDS_CAMERA * SURFACE_RAY_BACKOFF;
  auto hit = Physics::Raycast(origin, -TOWARDS_CAMERA, INFINITY, LayerMask::DEFAULT_RAYCAST_LAYERS);
  if (!hit) return std::nullopt;
  return Contact{hit->point, RingOf(hit->collider)};
}

}  // namespace sw
