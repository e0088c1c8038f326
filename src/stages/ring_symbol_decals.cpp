/*
 * Lays symbol quads from a fixed pool over the rings that still wait for the active colour. Every
 * frame LateUpdate splits those rings into runs of neighbours, works out a position and rotation
 * for each symbol, and has Place fill the pool from index 0 upwards. HideFrom then switches off
 * the rest, so when the setting, stage, shine or camera is missing the count stays 0 and all
 * symbols vanish.
 */
#include "stages/ring_symbol_decals.h"

#include "coil/deform_element.h"
#include "core/game_controller.h"
#include "model/saves/saves.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material_property_block.h"
#include "scoring/coil_progress_controller.h"
#include "stages/gameplay_stage_recolor.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace sw {

// The pool is filled once and does not grow, so its size caps how many symbols can show at a time.
void RingSymbolDecals::Start() {
  const int layer = LayerMask::NameToLayer("Ignore Raycast");
  for (int i = 0; i < _poolSize; ++i) {
    GameObject* decal = GameObject::Create("RingSymbol" + std::to_string(i), transform());
    decal->AddComponent<MeshFilter>()->sharedMesh = _quad;
    decal->AddComponent<MeshRenderer>();
    decal->SetLayer(layer);
    decal->SetActive(false);
    _pool.push_back(decal->ref());
  }
}

void RingSymbolDecals::LateUpdate() {
  // Stays on the frame lists: the shine starts and stops and rings are painted from frame to frame.
  int shown = 0;
  GameplayStageRecolor* stage = _stage.Get();
  GameController* gc = GameController::Instance();
  Camera* camera = gc ? gc->GameCamera() : nullptr;
  if (Saves::IsColourSymbols().Value() > 0 && stage && stage->IsActive() && stage->IsShining() && camera) {
    // The mark is worked out again only when the active colour changes, not each frame. A colour
    // missing from the measure's list keeps the solid shade set first.
    if (!_hasMark || !ColorsEqual(_markColour, stage->ActiveColor())) {
      _markColour = stage->ActiveColor();
      _hasMark = true;
      _mark = {ColourSymbolFor(_markColour), ColourShade::Solid};
      // Ranked among the level's colours as the palette ranks them, so the button and rings agree.
      if (CoilProgressController* progress = stage->_coilProgressController.Get()) {
        const std::vector<Color>& colours = progress->UniqueColors();
        const std::vector<ColourMark> marks = ColourMarksFor(colours);
        for (std::size_t i = 0; i < colours.size(); ++i)
          if (ColorsEqual(colours[i], _markColour)) _mark = marks[i];
      }
    }
    const Vector3 eye = camera->transform()->position();
    const std::vector<DeformElement*>& targets = stage->TargetDeformElements();
    // Runs of neighbouring rings still waiting for the colour; each run gets evenly spread decals.
    std::vector<DeformElement*>& run = _run;
    run.clear();
    auto placeRun = [&] {
      const int n = static_cast<int>(run.size());
      if (n == 0) return;
      // Ten rings at four per symbol give two symbols, over rings 0 to 4 and 5 to 9. The count is
      // at least 1 and never above n, so each slice holds a ring and the division by its size
      // below is never by zero.
      const int count = std::max(1, n / std::max(1, _ringsPerSymbol));
      for (int k = 0; k < count; ++k) {
        const int from = k * n / count, to = (k + 1) * n / count;
        Vector3 centre(0);
        float radius = 0;
        for (int i = from; i < to; ++i) {
          centre += run[static_cast<std::size_t>(i)]->transform()->position();
          // The largest height in the slice is used, so the symbol clears its thickest ring.
          radius = std::max(radius, run[static_cast<std::size_t>(i)]->CachedHeight());
        }
        centre /= static_cast<float>(to - from);
        DeformElement* first = run[static_cast<std::size_t>(from)];
        const Vector3 axis = glm::normalize(first->transform()->forward());
        // The point of the ring's surface nearest the eye: rings are round, so the coil's turn
        // about its axis never moves it.
        Vector3 out = eye - centre;
        // Dropping the part along the axis leaves the direction straight out from the coil towards
        // the eye. With the axis on z, an offset of (0, 3, 4) becomes (0, 3, 0). An eye on the
        // axis leaves nothing to normalize, hence the fixed direction next.
        out -= axis * glm::dot(out, axis);
        if (glm::length(out) < 1e-5f) out = Vector3(0, 1, 0);
        const Vector3 at = centre + glm::normalize(out) * (radius + _lift);
        // Square to the view, upright.
        const Vector3 facing = glm::normalize(eye - at);
        // When the view runs straight up or down this cross product vanishes, so the world's x
        // axis stands in for it.
        Vector3 right = glm::cross(Vector3(0, 1, 0), facing);
        right = glm::length(right) < 1e-5f ? Vector3(1, 0, 0) : glm::normalize(right);
        const Vector3 up = glm::cross(facing, right);
        const Quaternion rotation = glm::quat_cast(glm::mat3(right, up, facing));
        if (shown < static_cast<int>(_pool.size())) Place(shown++, at, rotation, ColourSymbolInk(first->GetColor()));
      }
      run.clear();
    };
    for (DeformElement* ring : targets) {
      if (!ring || ColorsEqual(ring->GetColor(), ring->TargetColor())) {
        placeRun();
        continue;
      }
      // With a spacing of 0.1 the limit is 0.15, so one ring of another colour in between, a gap
      // of 0.2, already splits the run. This relies on the targets being listed in order along the
      // coil.
      if (!run.empty() &&
          glm::distance(run.back()->transform()->position(), ring->transform()->position()) > 1.5f * _ringSpacing)
        placeRun();
      run.push_back(ring);
    }
    // The last run has no later ring to close it.
    placeRun();
  }
  HideFrom(shown);
  _shown = shown;
}

void RingSymbolDecals::Place(int index, const Vector3& position, const Quaternion& rotation, const Color& ink) {
  GameObject* decal = _pool[static_cast<std::size_t>(index)].Get();
  if (!decal) return;
  decal->transform()->SetPosition(position);
  decal->transform()->SetRotation(rotation);
  decal->transform()->SetLocalScale(Vector3(_symbolSize));
  auto* renderer = decal->GetComponent<MeshRenderer>();
  renderer->sharedMaterial = _materials[static_cast<std::size_t>(ColourMarkIndex(_mark))];
  MaterialPropertyBlock block;
  // The ink goes into a property block because the material is shared between symbols, while each
  // takes its ink from its own ring.
  block.SetColor("_Color", Color(ink.r, ink.g, ink.b, _alpha));
  renderer->SetPropertyBlock(block);
  if (!decal->activeSelf()) decal->SetActive(true);
}

void RingSymbolDecals::HideFrom(int index) {
  for (std::size_t i = static_cast<std::size_t>(index); i < _pool.size(); ++i)
    if (GameObject* decal = _pool[i].Get(); decal && decal->activeSelf()) decal->SetActive(false);
}

// Destroyed symbols are left out, so the result can be shorter than the shown count.
std::vector<Vector3> RingSymbolDecals::ShownPositions() const {
  std::vector<Vector3> out;
  for (int i = 0; i < _shown && i < static_cast<int>(_pool.size()); ++i)
    if (const GameObject* decal = _pool[static_cast<std::size_t>(i)].Get())
      out.push_back(decal->transform()->position());
  return out;
}

}  // namespace sw
