#pragma once
#include "coil/icoil_component.h"
#include "coil/icoil_progress.h"
#include "core/ilevel_progress.h"
#include "model/spool_target_info.h"
#include "platform/core/object.h"
#include "platform/storage/record_fields.h"
#include "scoring/coil_progress_calculation_settings.h"

#include <string>
#include <vector>

namespace sw {

class Coil;
class DeformElement;

/// Sits on the player's coil: hands every ring its target height and colour when the level is
/// built, decides which rings the thread may raise, derives the colour palette and the decoration
/// kinds of the later stages, and measures how closely the coil matches its target.
class CoilProgressController : public Component, public ICoilComponent, public ICoilProgress, public ILevelProgress {
 public:
  /// Rings rising less than this above their start count neither for form nor for colour, and a
  /// ring wound less than this is hidden when the coil is finished.
  static constexpr float MIN_RISE = 0.01f;
  /// Target colours nearer than this in each channel share one palette entry.
  static constexpr float PALETTE_MERGE_DISTANCE = 0.03f;

  /// The ring heights of a coil, written by Save as a debugging aid.
  struct CoilSaveInfo {
    static constexpr const char* RECORD_TYPE = "CoilSaveInfo";
    std::vector<float> _heights;
    SW_RECORD_FIELDS(_heights)
  };

  CoilProgressCalculationSettings _settings;

  /// Once per level, from the coil's Initialize: loads the level's target and sets up the rings,
  /// the palette and the decoration kinds.
  void Initialize() override;
  void Deinitialize() override {}
  /// What Initialize does with the record it loads: the ring targets and which rings may be
  /// raised, the palette and the decoration kinds. Once per level.
  void ApplyTarget(SpoolTargetInfo info);

  /// The three measures with the weights and bonus of _settings; computed anew on every read,
  /// and logged.
  ProgressBreakdown Breakdown() override;
  /// In [0, 1]: Breakdown().Progress().
  float Progress() override;
  /// Deactivates the rings raised by less than MIN_RISE.
  void RemoveUnused() override;
  /// Writes the ring heights to the save file name.
  void Save(const std::string& name) const;

  /// The three measures, each in [0, 1], and their weighted mean before the bonus (as the
  /// breakdown computes it).
  float CalculateSizeProgress() const;
  float CalculateColorProgress() const;
  float CalculateDecorationProgress() const;
  float General(float size, float color, float decor) const;

  const std::vector<DeformElement*>& DeformElements() const { return deformElements; }
  void SetDeformElements(std::vector<DeformElement*> elements) { deformElements = std::move(elements); }
  const SpoolTargetInfo& TargetInfo() const { return _targetInfo; }
  bool HasTarget() const { return _hasTarget; }
  /// The colour stage's palette: one entry per group of near-equal target colours of the rings
  /// the thread may raise, first seen first, never black.
  const std::vector<Color>& UniqueColors() const { return _uniqueColors; }
  /// The decoration kinds of the target, first seen first, each once.
  const std::vector<std::string>& UniqueDecorationIds() const { return _uniqueDecorationIds; }

 protected:
  void OnEnable() override;

 private:
  /// Rings whose target rises at least MIN_RISE above their start.
  bool IsEligible(DeformElement& ring) const;
  bool HasEligibleRing() const;
  void OfferToPalette(const Color& color);

  std::vector<DeformElement*> deformElements;
  SpoolTargetInfo _targetInfo;
  bool _hasTarget = false;
  std::vector<Color> _uniqueColors;
  std::vector<std::string> _uniqueDecorationIds;
};

}  // namespace sw
