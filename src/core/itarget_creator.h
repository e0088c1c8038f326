#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace sw {

class Texture2D;

/// The pictures of the level's target spool, as the game controller and the screens see them:
/// made once per game scene after the level is built; index 0 the form, 1 form and colours, 2
/// the finished spool with its decorations.
class ITargetCreator {
 public:
  virtual ~ITargetCreator() = default;
  /// Starts making the pictures of the target with this template index; onComplete (may be
  /// empty) runs when they exist.
  virtual void CreateTargets(int levelIndex, std::function<void()> onComplete) = 0;
  virtual const std::vector<std::shared_ptr<Texture2D>>& Targets() const = 0;
  virtual bool IsReady() const = 0;
};

}  // namespace sw
