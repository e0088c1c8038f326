/*
 * Reads the colour stage's brush into JSON and lets a script set the active colour. Both paths
 * find the stage through ColorStage on each call, so nothing is cached across level or scene
 * changes.
 */
#include "boot/report_brush.h"

#include "core/gameplay_controller.h"
#include "stages/brush.h"
#include "stages/brush_controller_drag.h"
#include "stages/brush_controller_swipe.h"
#include "stages/gameplay_stage_recolor.h"

#include <cmath>

namespace sw {

namespace {
const char* TypeName(BrushControlType type) {
  switch (type) {
    case BrushControlType::Swipe: return "Swipe";
    case BrushControlType::Drag: return "Drag";
    case BrushControlType::None: break;
  }
  return "None";
}
}  // namespace

// Null when no gameplay controller exists or the stage registered for Color is of another type;
// callers must test for it.
GameplayStageRecolor* ColorStage() {
  GameplayController* gameplay = GameplayController::Instance();
  return gameplay ? dynamic_cast<GameplayStageRecolor*>(gameplay->GetStageByType(LevelState::Color)) : nullptr;
}

nlohmann::json BrushReport() {
  GameplayStageRecolor* stage = ColorStage();
  Brush* brush = stage ? stage->GetBrush() : nullptr;
  if (!brush) return nullptr;
  nlohmann::json b;
  b["type"] = TypeName(stage->_currentType);
  const Color c = brush->GetColor();
  b["color"] = {c.r, c.g, c.b, c.a};
  const Vector3 p = brush->transform()->position();
  b["position"] = {p.x, p.y, p.z};
  b["active"] = brush->gameObject()->activeInHierarchy();
  // Each controller type has its own idea of painting: a swipe needs both a touch and readiness, a
  // drag only the dragging. With another controller, or none, this stays false.
  bool painting = false;
  if (auto* swipe = dynamic_cast<BrushControllerSwipe*>(stage->CurrentBrushController()))
    painting = swipe->IsTouched() && swipe->IsReady();
  else if (auto* drag = dynamic_cast<BrushControllerDrag*>(stage->CurrentBrushController()))
    painting = drag->IsDragging();
  b["painting"] = painting;
  return b;
}

bool IsPaintColor(const nlohmann::json& value) {
  if (!value.is_array() || value.size() != 4) return false;
  // The type test precedes get<double>(), which throws on a non-number. Integers count as numbers,
  // so [1, 0, 0, 1] passes while [1, 0, 0] fails on size.
  for (const auto& v : value)
    if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
  return true;
}

bool PickPaintColor(const nlohmann::json& value, std::string& error) {
  if (!IsPaintColor(value)) return error = "paintColor wants [r, g, b, a]", false;
  GameplayStageRecolor* stage = ColorStage();
  // A stage object can exist while inactive or before it has a brush, so all three conditions are
  // tested.
  if (!stage || !stage->IsActive() || !stage->GetBrush()) return error = "paintColor outside the colour stage", false;
  stage->SetActiveColor({value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()});
  return true;
}

}  // namespace sw
