#include "coil/thread_raycaster.h"

#include "coil/coil.h"
#include "coil/coil_rotation.h"
#include "coil/deform_element.h"
#include "core/level.h"
#include "platform/components/collider.h"
#include "platform/core/stable_sort.h"
#include "platform/core/time.h"

#include <algorithm>
#include <cmath>

namespace sw {

void ThreadRaycaster::Initialize() {
  Deinitialize();
  if (Coil* coil = _coil.Get())
    if (CoilRotation* rot = coil->GetComponent<CoilRotation>()) {
      _coilRotator = rot->SelfRef(rot);
      _speedSub = rot->OnRotateSpeedFactorChanged.Subscribe([this](float f) { _rotateSpeedCoeff = Mathf::Clamp01(f); });
    }
  _rotateSpeedCoeff = 0;
  _isActive = true;
  _isDeforming = true;
  _stateSub = Level::OnLevelStateChanged.Subscribe([this](LevelState s) { _isDeforming = s == LevelState::Twist; });
}

void ThreadRaycaster::Deinitialize() {
  _speedSub.Reset();
  _stateSub.Reset();
}

void ThreadRaycaster::Update() {
  if (_isActive) Probe(Time::deltaTime());
}

int ThreadRaycaster::StepCount(float dt) {
  // The counter is a 32-bit float on purpose: 0.05 s gives two steps because the third sum
  // rounds just above 0.05, exactly as the shipped winding behaves.
  int steps = 0;
  for (float a = std::min(STEP, dt); a <= dt; a += STEP) ++steps;
  return steps;
}

float ThreadRaycaster::TargetFactor(float h, float T) const {
  float c;
  if (h < T + _deltaTargetHeightBorder) {
    float x = h / T;  // T = 0 gives infinity: the curve's last value applies
    c = _targetHeightCurve.Evaluate(x);
  } else {
    c = _targetHeightOverCurve.Evaluate(h / _maxHeight);
  }
  return Mathf::Lerp(_deltaTargetHeightMinCoeff, 1.0f, Mathf::Clamp01(c));
}

float ThreadRaycaster::CatchUpFactor(float h, float average) {
  float ratio = average > 0 ? h / average : 1.0f;
  return Mathf::Lerp(CATCH_UP_MAX, 1.0f, Mathf::Clamp01(ratio));
}

float ThreadRaycaster::HeightFactor(float h) const { return Mathf::Clamp01(_maxHeightCurve.Evaluate(h / _maxHeight)); }

void ThreadRaycaster::GrowStep(const std::vector<DeformElement*>& rings) {
  if (rings.empty()) return;
  float sum = 0;
  for (DeformElement* r : rings) sum += r->CachedHeight();
  const float avg = sum / static_cast<float>(rings.size());
  for (DeformElement* r : rings) {
    const float h = r->CachedHeight();
    const float k1 = TargetFactor(h, r->TargetHeight());
    const float k2 = CatchUpFactor(h, avg);
    const float k3 = HeightFactor(h);
    r->SetHeight(h + k1 * k3 * k2 * _sizeIncrementation * _rotateSpeedCoeff * STEP);
  }
}

void ThreadRaycaster::Probe(float dt) {
  const Vector3 origin = transform()->position();
  auto hit = Physics::Raycast(origin, {0, -1, 0}, INFINITY, LayerMask::DEFAULT_RAYCAST_LAYERS);
  if (!hit) return;
  const float r = ProbeRadius();
  // Every ring within the radius is collected before they are ordered: a buffer too small for
  // them would keep whichever the broadphase met first, not the nearest. A full buffer may have
  // left some out, so it grows and the query runs again (once warm, it is big enough).
  if (_found.empty()) _found.resize(16);
  int n = 0;
  for (;;) {
    n = Physics::OverlapSphereNonAlloc(hit->point, r, _found.data(), static_cast<int>(_found.size()),
                                       LayerMask::ALL_LAYERS);
    if (n < static_cast<int>(_found.size())) break;
    _found.resize(_found.size() * 2);
  }
  if (n == 0) return;
  const float hitX = hit->point.x;
  StableSortInPlace(_found.begin(), _found.begin() + n, [hitX](Collider* a, Collider* b) {
    return std::fabs(a->transform()->position().x - hitX) < std::fabs(b->transform()->position().x - hitX);
  });
  std::vector<DeformElement*>& rings = _rings;
  rings.clear();
  for (int i = 0; i < n; ++i)
    if (DeformElement* e = _found[static_cast<std::size_t>(i)]->GetComponent<DeformElement>()) rings.push_back(e);
  if (rings.empty()) return;
  if (_isDeforming) {
    // Heights are measured once; each step then works from the heights the last step wrote.
    for (DeformElement* e : rings) e->Height();
    const int steps = StepCount(dt);
    for (int s = 0; s < steps; ++s) GrowStep(rings);
  }
  OnElementsRaycasted.Raise(rings);
}

}  // namespace sw
