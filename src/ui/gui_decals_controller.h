#pragma once
#include "model/level_state.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

#include <vector>

namespace sw {

class GUIDecalItem;
class Graphic;

/// The decal palette: during the decoration stage, one button per kind of decoration on the
/// level's target, each good for as many decorations of that kind as the target carries.
class GUIDecalsController : public Component {
 public:
  /// After the items were set up for the stage, and when the last one has hidden itself.
  Event<> OnItemsUpdated;

  Ref<GameObject> _rootObject;
  /// Drawn while at least one item shows.
  Ref<Graphic> _back;
  /// When set, the showing items are lined up centred, this far apart (canvas units, along x or
  /// y), and the back is fitted around them with _backPadding to spare, so a short row never
  /// looks lopsided.
  Vector2 _itemStep{0};
  float _backPadding = 0;

  /// Every decal item under the controller, hidden ones included, in display order.
  const std::vector<GUIDecalItem*>& GuiDecalItems();
  bool IsInitialized() const { return _isInitialized; }
  /// What the palette does on a level state: shows the items of the target's kinds in the
  /// Decoration state, hides the palette in any other.
  void UpdateState(LevelState state);

 protected:
  void OnEnable() override;

 private:
  void GUIDecalItem_OnItemActivityChanged(bool active);
  void LineUp();

  std::vector<GUIDecalItem*> _guiDecalItems;
  std::vector<Ref<GUIDecalItem>> _itemRefs;
  bool _collected = false;
  bool _isInitialized = false;
};

}  // namespace sw
