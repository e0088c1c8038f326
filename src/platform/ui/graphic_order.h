#pragma once
// The order the UI is drawn in, which is also the order touches see it from the top: root canvases
// by sortingOrder, then each tree depth first (later siblings over earlier ones).
#include <vector>

namespace sw {

class Canvas;
class Graphic;

class GraphicOrder {
 public:
  struct Entry {
    Graphic* graphic;
    /// The graphic's alpha × the fades of everything above it.
    float alpha;
    /// A raycast target no CanvasGroup above lets touches through.
    bool raycastable;
  };

  /// Every active, enabled graphic of the active root canvases, bottom first. The pointers are
  /// valid until objects change; use the list at once.
  static void Collect(std::vector<Entry>& out);
  static void CollectCanvas(const Canvas& canvas, std::vector<Entry>& out);
};

}  // namespace sw
