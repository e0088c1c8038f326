#include "core/camera_resizer.h"

#include "platform/core/time.h"

namespace sw {

float CameraResizer::PlacementFactor(int width, int height) {
  float aspect = static_cast<float>(width) / static_cast<float>(height);
  constexpr float reference = static_cast<float>(DEFAULT_SCREEN_WIDTH) / static_cast<float>(DEFAULT_SCREEN_HEIGHT);
  if (!(aspect < reference)) return -1.0f;
  return Mathf::Clamp01((aspect - MIN_ASPECT) / (reference - MIN_ASPECT));
}

void CameraResizer::Start() {
  float t = PlacementFactor(Screen::width(), Screen::height());
  if (t < 0) return;
  transform()->SetPosition(Mathf::Lerp(_maxPosition, _defaultPosition, t));
}

}  // namespace sw
