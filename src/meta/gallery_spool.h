#pragma once
#include "model/spool_save_info.h"
#include "platform/core/object.h"

#include <string>

namespace sw {

/// A finished spool on show: rebuilt from its record by the spool storage, placed by the rooms.
class GallerySpool : public Component {
 public:
  /// Authored in the template: the node the decorations hang under, in the coil root's place.
  Ref<Transform> _root;

  /// The record's name.
  std::string _id;
  SpoolSaveInfo _spoolSaveInfo;
  /// Where its label stands: x, y in screen pixels (origin bottom-left), z the depth.
  Vector3 _screenPosition{0};

  Transform* Root() const { return _root.Get(); }
  const std::string& Id() const { return _id; }
  const SpoolSaveInfo& SpoolInfo() const { return _spoolSaveInfo; }
  const Vector3& ScreenPosition() const { return _screenPosition; }
};

}  // namespace sw
