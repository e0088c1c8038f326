#pragma once
#include "core/itarget_creator.h"
#include "model/spool_target_info.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/task.h"
#include "platform/render/rect_int.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sw {

class Camera;
class Coil;
class RenderTexture;
class Texture2D;

/// Renders the level's target spool off screen, on a second coil that exists only for this, into
/// the three pictures the level shows: the form, the form with its colours, and the finished spool
/// with its decorations.
class TargetCoilCreater : public Component, public ITargetCreator {
 public:
  static constexpr int FORM_IMAGE = 0;
  static constexpr int COLOR_IMAGE = 1;
  static constexpr int FINISHED_IMAGE = 2;
  /// Where the camera goes for the finished picture, in world space: down, and back from the coil
  /// (our cameras look along -Z, so backwards is +Z).
  static constexpr Vector3 FINISHED_VIEW_OFFSET{0, -0.5f, 5.0f};

  /// Once per run, after the pictures exist.
  static inline Event<const std::vector<std::shared_ptr<Texture2D>>&> OnReady;

  /// Sees the target coil and its decorations on the "TargetCoil" layer; inactive but while rendering.
  Ref<Camera> _targetCamera;
  /// The off-screen target is the screen size divided by this, and so are the pictures.
  float _screenSizeDownSampler = 1;
  Ref<Coil> _targetCoil;

  void CreateTargets(int levelIndex, std::function<void()> onComplete) override;
  const std::vector<std::shared_ptr<Texture2D>>& Targets() const override { return _targets; }
  bool IsReady() const override { return _isReady; }
  const std::shared_ptr<RenderTexture>& GetRenderTexture() const { return _renderTexture; }

 protected:
  void OnDestroy() override;

 private:
  Task CreationTask(int levelIndex, std::function<void()> onComplete);
  /// Makes the off-screen target and the square the pictures are read from; false, and an error
  /// logged, without a camera or a spool body.
  bool BeginTargets();
  /// Draws the target coil as it stands into the target and adds the square's picture.
  void ReadTarget();
  /// Gives the target's storage back and puts the target coil to rest.
  void EndTargets();
  /// Moves every renderer under the target coil's decorations onto the target camera's layer.
  void MoveDecorationsToTargetLayer();

  bool _isReady = false;
  std::vector<std::shared_ptr<Texture2D>> _targets;
  std::shared_ptr<RenderTexture> _renderTexture;
  RectInt _readRect;
  /// The record between the steps of a run.
  std::optional<SpoolTargetInfo> _targetInfo;
};

}  // namespace sw
