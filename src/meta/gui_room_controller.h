#pragma once
#include "meta/gui_spools_room_info.h"
#include "platform/core/object.h"

#include <functional>
#include <vector>

namespace sw {

class GUIRoomItem;

/// The gallery's label layer: a label over each spool of the room on display, and one dot per
/// room with the current one larger. It sits full screen with its labels anchored at its
/// lower-left corner, so a spool's screen point divided by the canvas scale is the label's place.
class GUIRoomController : public Component {
 public:
  static constexpr float CURRENT_DOT_SCALE = 0.208269f;
  static constexpr float DOT_SCALE = 0.1198269f;

  // Authored in the layout.
  /// The label template: builds one label (a UI object carrying a GUIRoomItem) under the parent.
  std::function<GUIRoomItem*(Transform* parent)> _itemTemplate;
  /// One dot per room, in room order; rooms beyond them have none.
  std::vector<Ref<GameObject>> _roomDots;
  /// Distance between neighbouring dots; above 0 the dots shown are laid out in a row centred
  /// on their parent, so a few rooms do not leave their dots off to one side.
  float _dotSpacing = 0.0f;
  /// Shown while the room on display holds no spool, which happens only for an empty collection.
  Ref<GameObject> _emptyNotice;

  const std::vector<Ref<GUIRoomItem>>& CreatedItems() const { return _createdItems; }
  const GUISpoolsRoomInfo* CurrentInfo() const { return _hasInfo ? &_currentInfo : nullptr; }

  void RoomsController_OnSpoolsAppear(const GUISpoolsRoomInfo& info);
  void RoomsController_OnSwapBegun();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Clear();

  std::vector<Ref<GUIRoomItem>> _createdItems;
  GUISpoolsRoomInfo _currentInfo;
  bool _hasInfo = false;
};

}  // namespace sw
