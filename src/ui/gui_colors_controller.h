#pragma once
#include "model/level_state.h"
#include "platform/core/object.h"

#include <vector>

namespace sw {

class CoilProgressController;
class GameplayStageRecolor;
class GUIColorItem;

/// The colour palette of the colour stage: one button per distinct target colour of the level,
/// the first selected when the stage begins, and the selected one handed to the recolour stage as
/// the colour the brush paints with.
class GUIColorsController : public Component {
 public:
  /// Layout: the buttons in display order (never empty); colours beyond them are not offered.
  std::vector<Ref<GUIColorItem>> _guiColorItems;
  /// Shown only in the colour stage.
  Ref<GameObject> _root;

  GUIColorItem* ActiveItem() const { return _activeItem.Get(); }
  /// The items offering a colour now, in display order.
  std::vector<GUIColorItem*> ShownItems() const;

 protected:
  void OnEnable() override;

 private:
  void Level_OnLevelStateChanged(LevelState state);
  void GUIColorItem_OnCliked(GUIColorItem* item);
  void Select(GUIColorItem* item);
  static CoilProgressController* Progress();

  Ref<GUIColorItem> _activeItem;
  Ref<GameplayStageRecolor> _recolorStage;
};

}  // namespace sw
