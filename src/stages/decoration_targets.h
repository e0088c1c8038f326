#pragma once
#include "model/spool_target_info.h"
#include "platform/core/object.h"

#include <string>
#include <vector>

namespace sw {

/// What the decoration stage and the decal palette read of the level's target: the decorations
/// the finished spool should carry. The kinds the palette offers and how many of each follow from
/// that list. Found on the player's coil, before the progress measure's own target.
class IDecorationTargets {
 public:
  virtual ~IDecorationTargets() = default;
  /// The target's decorations, in record order.
  virtual const std::vector<DecorationInfo>& TargetDecorations() const = 0;
};

/// A fixed list of target decorations, for a coil whose target comes from elsewhere (a test, a
/// scene without a targets file).
class DecorationTargetsList : public Component, public IDecorationTargets {
 public:
  std::vector<DecorationInfo> _decorationInfos;
  const std::vector<DecorationInfo>& TargetDecorations() const override { return _decorationInfos; }
};

/// The target decorations of the player's coil: a list set on it (tests, scenes without a targets
/// file), else its progress measure's target once it has one; null without either.
const std::vector<DecorationInfo>* TargetDecorationsOf(const Component* coil);

namespace DecorationTargets {
/// The kind ids of the decorations, first seen first, each once.
std::vector<std::string> UniqueIds(const std::vector<DecorationInfo>& decorations);
/// How many of the decorations are of that kind.
int CountOf(const std::vector<DecorationInfo>& decorations, const std::string& id);
}  // namespace DecorationTargets

}  // namespace sw
