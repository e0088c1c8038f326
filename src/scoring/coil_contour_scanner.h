#pragma once
#include "coil/icoil_component.h"
#include "platform/core/object.h"
#include "platform/core/task.h"
#include "platform/render/image.h"

#include <vector>

namespace sw {

class Camera;
class DeformElement;

/// Authoring: turns a rendered silhouette into ring heights. Each pixel column gives its lowest
/// lit pixel; those points, cast through the game camera onto a plane, give every ring under this
/// object the height of the first point to its right.
class CoilContourScanner : public Component, public ICoilComponent {
 public:
  static constexpr int EDITOR_WIDTH = 1440;
  static constexpr int EDITOR_HEIGHT = 2560;

  struct TargetHeightInfo {
    int _pixelPosX = 0;
    int _pixelPosY = 0;
    Color _color;
  };

  /// Renders the silhouette (lit on black).
  Ref<Camera> _scannerCamera;
  /// The camera through whose screen the silhouette's points are cast.
  Ref<Camera> _gameCamera;
  float _screenSizeDownSampler = 1;
  /// Carries the collider the points are cast onto; active only during the casts.
  Ref<GameObject> _raycastPlane;
  /// Every scan appends to it.
  std::vector<TargetHeightInfo> _heights;

  /// Scans at the screen's size and writes the rings' target heights.
  void Initialize() override;
  void Deinitialize() override {}
  /// Scans at the fixed authoring size and, a second later, raises the rings to what it found.
  void InitializeEditor();

  /// Appends the lowest non-black pixel of every column (bottom row first).
  void Scan(const Image& image);
  /// The same, keeping each pixel's colour.
  void ScanEditor(const Image& image);
  /// The scanned pixels cast through the game camera onto the raycast plane, in list order.
  std::vector<Vector3> WorldPoints() const;
  /// Pairs each active ring under this object with the first point to its right; rings right of
  /// the last point get nothing. Returns (ring, height above the ring's centre) pairs.
  std::vector<std::pair<DeformElement*, float>> Assign(const std::vector<Vector3>& points) const;
  /// Renders the scanner camera into an image of the given size.
  Image Capture(int width, int height) const;

 private:
  Task PreviewTask();
};

}  // namespace sw
