#pragma once
// What the skin models are made of: shared finishes (lacquer, metal, textured surfaces) and the
// step that hangs a mesh on a template's object.
#include "content/skins/surface_maps.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

#include <memory>

namespace sw {

class Material;
class Mesh;

namespace SkinParts {

/// Painted, varnished surface: the colour with a soft highlight.
std::shared_ptr<Material> Lacquer(const Color& color, float specular = 0.35f, float glossiness = 0.55f);
/// Polished metal tinted by color.
std::shared_ptr<Material> Metal(const Color& color, float glossiness = 0.72f);
/// A drawn surface; tint multiplies its albedo.
std::shared_ptr<Material> Surface(const SurfaceMaps& maps, const Color& tint, float specular = 0.0f,
                                  float glossiness = 0.5f, float metallic = 0.0f);

/// A child of parent showing mesh through material, at a local position and rotation (degrees).
GameObject* AddPart(Transform* parent, const char* name, const std::shared_ptr<Mesh>& mesh,
                    const std::shared_ptr<Material>& material, const Vector3& position = Vector3(0),
                    const Vector3& eulerAngles = Vector3(0));

}  // namespace SkinParts
}  // namespace sw
