#pragma once
// Decorations as the coil and the scoring see them, without the decoration stage that makes and
// moves them: a decoration is known by its kind id, and the catalogue makes one of a kind.
#include <string>

namespace sw {

class GameObject;

/// Implemented by the decoration component on every decoration object.
class IDecoration {
 public:
  virtual ~IDecoration() = default;
  /// The kind's catalogue id.
  virtual const std::string& Id() const = 0;
};

/// The decoration catalogue.
class IDecorationCatalog {
 public:
  virtual ~IDecorationCatalog() = default;
  /// A new decoration of that kind without a parent, or null when the catalogue lacks the id.
  virtual GameObject* CreateDecoration(const std::string& id) = 0;
  virtual bool HasDecoration(const std::string& id) const = 0;
};

}  // namespace sw
