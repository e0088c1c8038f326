#pragma once
// The colour symbol, faint, on the rings that wait for the active colour while they shine: the
// palette's button and the rings it paints wear the same shape when the player has the colour
// symbols on.
#include "platform/core/object.h"
#include "stages/colour_symbol.h"

#include <array>
#include <memory>
#include <vector>

namespace sw {

class DeformElement;
class GameplayStageRecolor;
class Material;
class Mesh;

class RingSymbolDecals : public Component {
 public:
  // Scene content.
  Ref<GameplayStageRecolor> _stage;
  /// One per mark, indexed by ColourMarkIndex; each one's _Color is set per decal (ink and alpha).
  std::array<std::shared_ptr<Material>, COLOUR_MARK_COUNT> _materials;
  /// A unit square in its XY plane, facing +Z.
  std::shared_ptr<Mesh> _quad;
  /// Edge of one decal and the distance between neighbouring rings' centres, in world units.
  float _symbolSize = 0.12f;
  float _ringSpacing = 0.05f;
  /// A run of shining rings wears one decal per this many rings (at least one).
  int _ringsPerSymbol = 3;
  /// Opacity of the decal's ink: faint, so the ring's own colour still reads.
  float _alpha = 0.45f;
  /// How far in front of the ring's surface it floats, so the surface never covers it.
  float _lift = 0.006f;
  /// Decals made up front: a coil's worth of runs never needs more.
  int _poolSize = 16;

  /// How many decals are on the rings now, and the mark they show: the active colour's, as its
  /// palette button wears it.
  int ShownCount() const { return _shown; }
  ColourMark ShownMark() const { return _mark; }
  /// The world centres of the decals shown now, in ring order.
  std::vector<Vector3> ShownPositions() const;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void Place(int index, const Vector3& position, const Quaternion& rotation, const Color& ink);
  void HideFrom(int index);

  std::vector<Ref<GameObject>> _pool;
  /// The run being gathered, kept so a frame allocates nothing once warm.
  std::vector<DeformElement*> _run;
  int _shown = 0;
  ColourMark _mark;
  /// The active colour _mark was found for, so the level's marks are ranked once per pick.
  Color _markColour = Color::Clear();
  bool _hasMark = false;
};

}  // namespace sw
