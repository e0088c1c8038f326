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
  _authoredPosition = transform()->position();
  Place(Screen::width(), Screen::height());
  ListenUntilDestroyed(Screen::OnSizeChanged, [this](int width, int height) { Place(width, height); });
}

void CameraResizer::Place(int width, int height) {
  float t = PlacementFactor(width, height);
  // At least as wide as the reference: where the scene put it, also after a narrower size.
  transform()->SetPosition(t < 0 ? _authoredPosition : Mathf::Lerp(_maxPosition, _defaultPosition, t));
}

}  // namespace sw
