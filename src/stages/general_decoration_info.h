#pragma once
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

#include <memory>
#include <string>

namespace sw {

/// One kind in the decoration catalogue: its id, the template every decoration of the kind is
/// made from, and the icon the decal palette shows for it.
struct GeneralDecorationInfo {
  /// Equal to the _id of the template's Decoration.
  std::string _id;
  /// Builds an object carrying a Decoration.
  Prefab _decorationTemplate;
  std::shared_ptr<Sprite> _guiIcon;

  const std::string& Id() const { return _id; }
  const Prefab& DecorationTemplate() const { return _decorationTemplate; }
  const std::shared_ptr<Sprite>& GuiIcon() const { return _guiIcon; }
};

}  // namespace sw
