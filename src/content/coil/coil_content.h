#pragma once
// The coil as authored content: ring count and spacing, the ring mesh, the spool body, the
// thread's look, and the tuning curves of the winding.
#include "platform/anim/animation_curve.h"
#include "platform/core/object.h"

#include <memory>

namespace sw {

class Material;
class Mesh;
class Coil;
class ThreadRaycaster;
class CoilRotation;

struct CoilLayout {
  int ringCount = 40;
  float spacing = 0.05f;
  /// Radius of a bare ring: the spool's core, which reads as empty.
  float coreRadius = 0.17f;
  int segments = 48;
  /// Placeholder target of every ring until levels carry their own targets.
  float defaultTargetHeight = 0.5f;
  float span() const { return spacing * static_cast<float>(ringCount); }
  float RingX(int i) const { return -0.5f * span() + spacing * (static_cast<float>(i) + 0.5f); }
};

namespace CoilContent {

const CoilLayout& Layout();
/// A short cylinder along its local Z (radius in local X/Y), so a ring turned to lie along world X
/// has a radial mesh X axis.
std::shared_ptr<Mesh> RingMesh(float radius, float length, int segments);
/// The thread's look on a ring: fibres running around the coil.
std::shared_ptr<Material> RingMaterial();
/// The visible thread between the source and the coil.
std::shared_ptr<Material> ThreadLineMaterial();
/// The body the thread is wound on: two flanges and a core, with end markers.
Prefab DefaultSpoolBody();

/// Builds the coil (rings, spool root, animator) under parent; returns the Coil component.
Coil* BuildCoil(Transform* parent, int layer, const CoilLayout& layout = Layout());

void TuneRotation(CoilRotation& rotation);
void TuneRaycaster(ThreadRaycaster& raycaster);

}  // namespace CoilContent
}  // namespace sw
