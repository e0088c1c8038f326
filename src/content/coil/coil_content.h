#pragma once
// The coil as authored content: the ring mesh, the rings' template look, the bare core's wood, and
// the tuning of the winding (values from assets/data/coil.json). Spool bodies and thread skins are
// in content/skins.
#include "content/coil/coil_tuning.h"
#include "platform/core/object.h"

#include <memory>

namespace sw {

class Material;
class Mesh;
class Coil;
class ThreadRaycaster;
class CoilRotation;

namespace CoilContent {

/// The layout of assets/data/coil.json.
const CoilLayout& Layout();
/// A short cylinder along its local Z (radius in local X/Y), so a ring turned to lie along world X
/// has a radial mesh X axis.
std::shared_ptr<Mesh> RingMesh(float radius, float length, int segments);
/// The thread's look on a ring: fibres running around the coil.
std::shared_ptr<Material> RingMaterial();
/// The visible thread between the source and the coil.
std::shared_ptr<Material> ThreadLineMaterial();
/// Pale wood with its grain along the core: a bare core that reads as wood, unlike any thread.
std::shared_ptr<Material> BareCoreMaterial();
/// How opaque the thread line is across its width (v in [0, 1]): solid in the middle, fading at
/// the edges, so a slanted thread stays smooth instead of stepping from pixel row to pixel row.
float ThreadEdgeAlpha(float v);

/// The coil's rings under root, in the coil's order: what a stored spool's heights and colours
/// land on, so the game coil and the gallery's spools both take them from here.
/// Rings without colliders are for show only: nothing casts rays at them.
void BuildRings(Transform* root, int layer, const CoilLayout& layout = Layout(), bool colliders = true);
/// Builds the coil (rings, spool root, animator) under parent; returns the Coil component.
Coil* BuildCoil(Transform* parent, int layer, const CoilLayout& layout = Layout());

/// The spin and the winding of assets/data/coil.json.
void TuneRotation(CoilRotation& rotation);
void TuneRaycaster(ThreadRaycaster& raycaster);

}  // namespace CoilContent
}  // namespace sw
