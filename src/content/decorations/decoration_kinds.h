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

struct DecorationModel {
  std::vector<DecorationPart> parts;
};

/// A kind is named at once and modelled on first use: most runs (and most tests) never show
/// most kinds, and building a model takes a while.
struct DecorationKind {
  std::string id;
  DecorationModel (*build)() = nullptr;
};

namespace DecorationContent {

/// About the size of a fingertip on a phone held upright, in world units: big enough to read on
/// the coil, small enough that a few fit side by side.
inline constexpr float TYPICAL_SIZE = 0.27f;

/// How far a model stands in front of the point its decoration touches. The coil curves away
/// under a decoration placed off its middle; standing a little proud keeps the side towards the
/// middle from sinking into the thread. Seen from the front, as the camera sees it, the gap
/// never shows.
inline constexpr float STAND_OFF = 0.03f;

/// Every kind, in palette order.
const std::vector<DecorationKind>& Kinds();
/// The kind's model, built the first time it is asked for and kept for the process.
const DecorationModel& Model(const DecorationKind& kind);
/// The template of one kind: a root carrying the Decoration, and under it a "Model" (STAND_OFF in
/// front) with one child per part and one per outline, all on the "Decoration" layer. The model
/// is built when the template is first instantiated.
Prefab Template(const DecorationKind& kind);

}  // namespace DecorationContent
}  // namespace sw
