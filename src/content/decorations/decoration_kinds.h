#pragma once
// The decoration kinds as authored content: each a small model made of a few coloured parts,
// built around its own origin (the point that touches the coil), facing +Z (the camera).
#include "platform/core/object.h"

#include <memory>
#include <string>
#include <vector>

namespace sw {

class Material;
class Mesh;

struct DecorationPart {
  std::string name;
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  /// The dark shell behind the part that keeps it readable on any thread colour; may be null.
  std::shared_ptr<Mesh> outline;
  std::shared_ptr<Material> outlineMaterial;
};

struct DecorationKind {
  std::string id;
  std::vector<DecorationPart> parts;
};

namespace DecorationContent {

/// About the size of a fingertip on a phone held upright, in world units: big enough to read on
/// the coil, small enough that a few fit side by side.
inline constexpr float TYPICAL_SIZE = 0.27f;

/// Every kind, in palette order; built once.
const std::vector<DecorationKind>& Kinds();
/// The template of one kind: a root carrying the Decoration, with one child per part (and one per
/// outline), all on the "Decoration" layer.
Prefab Template(const DecorationKind& kind);

}  // namespace DecorationContent
}  // namespace sw
