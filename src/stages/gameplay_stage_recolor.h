#pragma once
#include "core/gameplay_stage_base.h"
#include "platform/core/task.h"
#include "stages/brush_control_type.h"
#include "stages/recolor_stage_settings.h"

#include <functional>
#include <vector>

namespace sw {

class Brush;
class BrushControllerBase;
class CoilProgressController;
class DeformElement;
class ThreadRaycaster;

/// The colour stage: the player paints the wound rings. On entry it makes the selected brush and
/// a controller of the scene's control type; the palette names the active colour, and every ring
/// whose target is that colour shines until it carries it.
class GameplayStageRecolor : public GameplayStageBase {
 public:
  /// Overrides the store's selected brush skin when set (tests hand in their own template). The
  /// brush is the override's template, else the store's selected brush skin, else (no store, or
  /// an empty template) the stage's own default.
  static inline std::function<Prefab()> SelectedBrushProvider;

  GameplayStageRecolor() { _targetLevelState = LevelState::Color; }

  // Scene content.
  Ref<Transform> _brushParentTransform;
  /// The player's coil's progress measure, whose rings are the ones painted and shone.
  Ref<CoilProgressController> _coilProgressController;
  BrushControlType _currentType = BrushControlType::Swipe;
  std::vector<BrushControlInfo> _brushControlInfos;
  Ref<ThreadRaycaster> _threadRaycaster;
  RecolorStageSettings _recolorSettings;
  /// The brush made when no skin is selected.
  Prefab _defaultBrushTemplate;

  void OnStateEnter() override;
  void OnStateExit() override;
  /// Called by the palette when the colour state begins and whenever the player picks a colour.
  /// The stage must have been entered.
  void SetActiveColor(const Color& color);

  Brush* GetBrush() const { return _brush.Get(); }
  BrushControllerBase* CurrentBrushController() const { return _currentBrushController.Get(); }
  const Color& ActiveColor() const { return _color; }
  bool IsShining() const { return static_cast<bool>(_shineTask); }
  const std::vector<DeformElement*>& TargetDeformElements() const { return _targetDeformElements; }
  const std::vector<Color>& StartColors() const { return _startColors; }

 protected:
  void OnDestroy() override;

 private:
  void CreateBrush();
  void CreateBrushController();
  void SetTargets();
  void ClearTargets();
  Task Shine(std::vector<Ref<DeformElement>> rings, std::vector<Color> startColors);

  Ref<Brush> _brush;
  Color _color = Color::White();
  Ref<BrushControllerBase> _currentBrushController;
  TaskHandle _shineTask;
  std::vector<Color> _startColors;
  std::vector<DeformElement*> _targetDeformElements;
  /// The same rings, as references that notice a destroyed ring.
  std::vector<Ref<DeformElement>> _targetRefs;
};

}  // namespace sw
