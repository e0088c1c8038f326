/*
 * Hands a coil's rings their targets and scores how near the coil comes to them. Initialize
 * fetches the level's record and ApplyTarget spreads it over the rings, the palette and the
 * decoration kinds; afterwards the measures compare the live rings and decorations with
 * _targetInfo, and Breakdown joins them with their weights. The ring list comes from OnEnable or
 * SetDeformElements and must be in place before ApplyTarget. Its order matters, because entry i of
 * the record belongs to ring i.
 */
#include "scoring/coil_progress_controller.h"

#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/idecoration.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "model/saves/saves.h"
#include "platform/core/log.h"
#include "scoring/spools_targets_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sw {

// Each enable gathers the list anew and so replaces one given through SetDeformElements.
void CoilProgressController::OnEnable() { deformElements = GetComponentsInChildren<DeformElement>(false); }

bool CoilProgressController::IsEligible(DeformElement& ring) const {
  // The rise is signed, so a target below the start is not eligible either. This also keeps the
  // divisor in CalculateSizeProgress at MIN_RISE or more.
  return ring.TargetHeight() - ring.StartHeight() >= MIN_RISE;
}

void CoilProgressController::OfferToPalette(const Color& color) {
  // The first colour of a group stands for it and is never averaged. With reds of 0.50, 0.52 and
  // 0.54 and the other channels equal, 0.52 joins 0.50, but 0.54 is 0.04 away from it and gets its
  // own entry.
  for (const Color& c : _uniqueColors)
    if (std::fabs(c.r - color.r) < PALETTE_MERGE_DISTANCE && std::fabs(c.g - color.g) < PALETTE_MERGE_DISTANCE &&
        std::fabs(c.b - color.b) < PALETTE_MERGE_DISTANCE)
      return;
  _uniqueColors.push_back(color);
}

void CoilProgressController::Initialize() {
  GameController* gc = GameController::Instance();
  Level* level = gc ? gc->CurrentLevel() : nullptr;
  SpoolsTargetsController* targets = SpoolsTargetsController::Instance();
  if (!level || !targets) return;
  std::optional<SpoolTargetInfo> info = targets->Load(level->Index());
  if (!info) {
    Log::Error("Progress: no target {}", SpoolsTargetsController::TargetId(level->Index()));
    return;
  }
  ApplyTarget(std::move(*info));
}

// The palette and the decoration kinds are added to, not replaced, so a second call would keep the
// entries of the first target.
void CoilProgressController::ApplyTarget(SpoolTargetInfo info) {
  _targetInfo = std::move(info);
  const std::size_t rings = deformElements.size();
  // A record shorter than the ring list is refused before any ring is touched, as the loop below
  // indexes both arrays by ring. A longer one passes and its surplus is ignored.
  if (_targetInfo._targetHeights.size() < rings || _targetInfo._colors.size() < rings) {
    Log::Error("Progress: target {} has {} heights and {} colours for {} rings", _targetInfo._id,
               _targetInfo._targetHeights.size(), _targetInfo._colors.size(), rings);
    return;
  }
  _hasTarget = true;

  for (std::size_t i = 0; i < rings; ++i) {
    DeformElement& ring = *deformElements[i];
    // Availability is judged from the present height and in either direction, whereas IsEligible
    // takes the signed rise from the start height.
    const float current = ring.Height();
    const float target = _targetInfo._targetHeights[i];
    const Color color = _targetInfo._colors[i].ToColor();
    ring.SetTargetHeight(target);
    ring.SetTargetColor(color);
    // A ring the target leaves where it is cannot be raised at all.
    const bool available = std::fabs(target - current) > MIN_RISE;
    ring.SetIsAvailable(available);
    if (available) OfferToPalette(color);
  }
  // Black never goes into the palette.
  auto black = std::find(_uniqueColors.begin(), _uniqueColors.end(), Color::Black());
  // One erase is enough, since equal blacks have already merged in OfferToPalette.
  if (black != _uniqueColors.end()) _uniqueColors.erase(black);

  Coil* coil = GetComponent<Coil>();
  IDecorationCatalog* catalog = coil ? coil->_decorationCatalog.Get() : nullptr;
  for (const DecorationInfo& d : _targetInfo._decorationInfos) {
    if (std::find(_uniqueDecorationIds.begin(), _uniqueDecorationIds.end(), d._id) != _uniqueDecorationIds.end())
      continue;
    // An unknown kind is only reported; it still enters the list below.
    if (catalog && !catalog->HasDecoration(d._id))
      Log::Error("Progress: target {} names decoration '{}', which the catalogue lacks", _targetInfo._id, d._id);
    _uniqueDecorationIds.push_back(d._id);
  }
}

float CoilProgressController::CalculateSizeProgress() const {
  float sum = 0;
  int count = 0;
  for (DeformElement* ring : deformElements) {
    if (!IsEligible(*ring)) continue;
    const float rise = ring->TargetHeight() - ring->StartHeight();
    // The miss is measured against the full rise, and overshooting costs as much as falling short.
    // With start 0 and target 2, a height of 1.5 gives 1 - 0.5 / 2 = 0.75, a height of 3 gives
    // 0.5, and a height of 5 is clamped to 0.
    sum += Mathf::Clamp01(1.0f - std::fabs(ring->TargetHeight() - ring->Height()) / rise);
    ++count;
  }
  // A target without a rising ring asks nothing of the form: fully met.
  return count > 0 ? sum / static_cast<float>(count) : 1.0f;
}

float CoilProgressController::CalculateColorProgress() const {
  int matching = 0, count = 0;
  const std::size_t colours = _targetInfo._colors.size();
  for (std::size_t i = 0; i < deformElements.size(); ++i) {
    DeformElement& ring = *deformElements[i];
    if (!IsEligible(ring)) continue;
    ++count;
    // An eligible ring beyond the record's colours counts as a mismatch.
    if (i < colours && ColorsEqual(ring.GetColor(), _targetInfo._colors[i].ToColor())) ++matching;
  }
  return count > 0 ? static_cast<float>(matching) / static_cast<float>(count) : 1.0f;
}

float CoilProgressController::CalculateDecorationProgress() const {
  const auto& targets = _targetInfo._decorationInfos;
  if (targets.empty()) return 1.0f;
  struct Placed {
    const std::string* id;
    Vector3 local;
  };
  // Each placed decoration can serve one target only, so the candidates go into a list from which
  // matches are removed. The ids are pointed to, not copied, which is enough for the length of
  // this call.
  std::vector<Placed> pool;
  for (IDecoration* d : GetComponentsInChildren<IDecoration>(false))
    if (auto* c = dynamic_cast<Component*>(d)) pool.push_back({&d->Id(), c->transform()->localPosition()});

  const float D = _settings._decorAvailableDistance;
  float sum = 0;
  for (const DecorationInfo& target : targets) {
    // Greedy in record order: the nearest decoration of the kind (in x/y; the first on a tie)
    // is taken out of the pool.
    const Vector3 want = target._localPosition.ToVector3();
    std::size_t best = pool.size();
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < pool.size(); ++i) {
      if (*pool[i].id != target._id) continue;
      const float d = std::hypot(pool[i].local.x - want.x, pool[i].local.y - want.y);
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    // A target with no decoration of its kind left adds 0 but still counts in the divisor at the
    // end.
    if (best == pool.size()) continue;
    // The match is used up even when it lies too far away to score.
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(best));
    // Falls in a line from 1 at distance 0 to 0 at D: with D = 1, a distance of 0.25 gives (0.25 -
    // 1) / (0 - 1) = 0.75. A D of 0 would divide by zero, so such targets add nothing.
    if (D != 0) sum += Mathf::Clamp01((bestDistance - D) / (0.0f - D));
  }
  // Divides by the targets, not by the placed decorations, so surplus decorations cost nothing.
  return sum / static_cast<float>(targets.size());
}

float CoilProgressController::General(float size, float color, float decor) const {
  ProgressBreakdown b;
  // The flag is true for all three measures here, while Breakdown sets it only where the target
  // asks something of that measure.
  b.form = {size, _settings._formResultWeight, true};
  b.color = {color, _settings._colorResultWeight, true};
  b.decor = {decor, _settings._decorResultWeight, true};
  return b.General();
}

bool CoilProgressController::HasEligibleRing() const {
  return std::any_of(deformElements.begin(), deformElements.end(), [this](DeformElement* r) { return IsEligible(*r); });
}

ProgressBreakdown CoilProgressController::Breakdown() {
  const CoilProgressCalculationSettings& s = _settings;
  // Form and colour share this flag because both fall back to 1 when no ring is eligible.
  const bool rings = HasEligibleRing();
  ProgressBreakdown b;
  b.form = {CalculateSizeProgress(), s._formResultWeight, rings};
  b.color = {CalculateColorProgress(), s._colorResultWeight, rings};
  b.decor = {CalculateDecorationProgress(), s._decorResultWeight, !_targetInfo._decorationInfos.empty()};
  b.bonus = s._additionalResultValue;
  Log::Info("size = {}///color = {}////decor = {}////general ={}", b.form.value, b.color.value, b.decor.value,
            b.General());
  return b;
}

float CoilProgressController::Progress() { return Breakdown().Progress(); }

void CoilProgressController::RemoveUnused() {
  // Goes by the height reached, not by the target. Hidden rings stay in deformElements, so the
  // measures still count them.
  for (DeformElement* ring : deformElements)
    if (ring->Height() - ring->StartHeight() < MIN_RISE) ring->gameObject()->SetActive(false);
}

void CoilProgressController::Save(const std::string& name) const {
  CoilSaveInfo info;
  for (DeformElement* ring : deformElements) info._heights.push_back(ring->Height());
  Saves::Save(name, info, false);
}

}  // namespace sw
