#include "content/ads/house_video_showcase.h"

#include "platform/components/renderers.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {
constexpr float PI = 3.14159265359f;
float Smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}
}  // namespace

const HouseVideoShowcase::Skin& HouseVideoShowcase::SkinAt(float t, float segment, int first) const {
  const int n = static_cast<int>(_skins.size());
  const int step = segment > 0 ? static_cast<int>(std::floor(std::max(0.0f, t) / segment)) : 0;
  return _skins[static_cast<std::size_t>(((first + step) % n + n) % n)];
}

float HouseVideoShowcase::TargetHeight(const Skin& skin, float x) const {
  // x runs 0..1 along the spool; heights stay inside the flanges (0.62).
  switch (skin.shape) {
    case Shape::Bulge: return 0.24f + 0.3f * std::sin(PI * x);
    case Shape::Waves: return 0.38f + 0.13f * std::sin(PI * 4.0f * x - PI * 0.5f);
    case Shape::Hourglass: return 0.54f - 0.3f * std::sin(PI * x);
  }
  return _coreRadius;
}

Color HouseVideoShowcase::RingColor(const Skin& skin, int ring) const {
  if (skin.colors.empty()) return Color::White();
  const int n = static_cast<int>(_rings.size());
  if (skin.bandWidth > 0)
    return skin.colors[static_cast<std::size_t>((ring / skin.bandWidth) % static_cast<int>(skin.colors.size()))];
  // A blend through every colour, end to end.
  float f = n > 1 ? static_cast<float>(ring) / static_cast<float>(n - 1) : 0.0f;
  float at = f * static_cast<float>(skin.colors.size() - 1);
  std::size_t i = std::min(static_cast<std::size_t>(at), skin.colors.size() - 1);
  std::size_t j = std::min(i + 1, skin.colors.size() - 1);
  float k = at - static_cast<float>(i);
  const Color& a = skin.colors[i];
  const Color& b = skin.colors[j];
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1};
}

void HouseVideoShowcase::Pose(float t, float segment, int first) {
  if (_skins.empty()) return;
  const Skin& skin = SkinAt(t, segment, first);
  const float local = segment > 0 ? std::fmod(std::max(0.0f, t), segment) : t;
  const float wind = _windDuration > 0 ? local / _windDuration : 1.0f;
  const int n = static_cast<int>(_rings.size());
  // The thread sweeps across once; each ring swells while the thread passes it and a little after.
  for (int i = 0; i < n; ++i) {
    MeshRenderer* r = _rings[static_cast<std::size_t>(i)].Get();
    if (!r) continue;
    const float along = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    const float grown = Smooth((wind - 0.7f * along) / 0.3f);
    const float height = _coreRadius + (TargetHeight(skin, along) - _coreRadius) * grown;
    const float s = height / _coreRadius;
    r->transform()->SetLocalScale({s, s, 1});
    MaterialPropertyBlock block;
    block.SetColor("_Color", RingColor(skin, i));
    r->SetPropertyBlock(block);
  }
  if (Transform* spin = _spin.Get()) spin->SetLocalEulerAngles({-_spinSpeed * t, 0, 0});
  if (Transform* table = _turntable.Get()) {
    // A slow sway, and a small bounce as each new skin arrives.
    const float pop = 1.0f - 0.08f * (1.0f - Smooth(local / 0.35f));
    table->SetLocalEulerAngles({6.0f * std::sin(t * 0.9f), 14.0f * std::sin(t * 0.6f), 0});
    table->SetLocalScale({pop, pop, pop});
  }
  if (LineRenderer* line = _thread.Get()) {
    const bool winding = wind < 1.0f && !_ringX.empty();
    line->gameObject()->SetActive(winding);
    if (winding) {
      // The thread drops onto the ring under the sweep, at that ring's current top.
      const int ring = std::clamp(static_cast<int>(wind / 0.7f * static_cast<float>(n)), 0, n - 1);
      const float x = _ringX[static_cast<std::size_t>(ring)];
      const float top = _rings[static_cast<std::size_t>(ring)]
                            ? _coreRadius * _rings[static_cast<std::size_t>(ring)]->transform()->localScale().x
                            : _coreRadius;
      Transform* table = _turntable.Get();
      auto world = [&](Vector3 p) { return table ? table->TransformPoint(p) : p; };
      // It comes down from far above the middle, like the game's thread from its guide, so it
      // fans across the spool without crossing the corners where the clip's buttons sit.
      line->positions = {world({0, 7.0f, 0}), world({x, top, 0})};
      MaterialPropertyBlock block;
      block.SetColor("_Color", RingColor(skin, ring));
      line->SetPropertyBlock(block);
    }
  }
}

}  // namespace sw
