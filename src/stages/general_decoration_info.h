#pragma once
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

#include <functional>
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
  /// Draws the icon: it is drawn the first time it is asked for, and kept.
  std::function<std::shared_ptr<Sprite>()> _iconSource;

  const std::string& Id() const { return _id; }
  const Prefab& DecorationTemplate() const { return _decorationTemplate; }
  const std::shared_ptr<Sprite>& GuiIcon() const {
    if (!_guiIcon && _iconSource) _guiIcon = _iconSource();
    return _guiIcon;
  }
  /// Whether asking for the icon costs nothing more.
  bool IconDrawn() const { return _guiIcon || !_iconSource; }

  /// The icon once drawn (read it through GuiIcon()).
  mutable std::shared_ptr<Sprite> _guiIcon;
};

}  // namespace sw
