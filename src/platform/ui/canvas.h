#pragma once
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

#include <vector>

namespace sw {

/// The root of a UI tree drawn over the 3D scene. Its rect is the screen divided by the scale factor.
class Canvas : public Component {
 public:
  static constexpr float REFERENCE_WIDTH = 1440.0f;
  static constexpr float REFERENCE_HEIGHT = 2560.0f;

  /// Canvas units to pixels. Matches width on portrait phones and height on squatter screens
  /// (3:4 tablets), so layouts hold from 9:21 to 3:4.
  float scaleFactor() const;
  /// Higher draws on top and receives touches first.
  int sortingOrder = 0;
  /// 0 matches width, 1 matches height; between blends logarithmically.
  float matchWidthOrHeight = -1;  // -1: automatic (width on tall screens, height on squat ones)

  /// Active canvases sorted by sortingOrder (equal orders keep the order they were enabled in).
  static std::vector<Canvas*> ActiveCanvases();
  /// The active canvases that are roots of a UI tree, in draw order; nested canvases draw with their parent's tree.
  static std::vector<Canvas*> RootCanvases();

  /// The whole screen in canvas units (screen pixels / scaleFactor).
  Vector2 CanvasSize() const;
  /// True when no RectTransform is above this canvas, so it spans the screen.
  bool isRootCanvas() const;

  /// The scaler's rule for a screen of width × height pixels (match below 0: automatic).
  static float ScaleFactorFor(int screenWidth, int screenHeight, float match = -1);
  /// The canvas at the root of t's UI tree, or null when that root has none.
  static Canvas* RootCanvasOf(const Transform* t);

  ~Canvas() override;

 protected:
  void OnAttached() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // scaleFactor() is asked for by every rect of the tree; the logarithms are worth skipping.
  struct ScaleMemo {
    int width = -1, height = -1;
    float match = 0;
    float scale = 1;
  };
  mutable ScaleMemo scaleMemo_;
};

}  // namespace sw
