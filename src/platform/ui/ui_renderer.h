#pragma once
// Draws every active canvas over whatever the cameras drew: canvases by sortingOrder, each tree
// depth first, consecutive graphics that sample the same texture in one batch.
#include "platform/render/ui_vertex.h"

#include <cstdint>
#include <vector>

namespace sw {

class GraphicsDevice;
class Texture;

/// What the last Build made.
struct UIRenderStats {
  int graphics = 0;
  int vertices = 0;
  int triangles = 0;
  /// Two triangles to a quad; radial fills count by their triangles.
  int quads = 0;
  /// One DrawUI call each.
  int batches = 0;
};

class UIRenderer {
 public:
  /// A run of triangles over one texture (null: untextured). Indices start at the batch's first vertex.
  struct Batch {
    const Texture* texture = nullptr;
    std::uint32_t firstVertex = 0, vertexCount = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;
  };

  /// Lays out and builds the draw lists for a target of width × height pixels, drawing nothing.
  static const UIRenderStats& Build(int screenWidth, int screenHeight);
  /// Build, then one DrawUI per batch into the device's current target (which should be
  /// screenWidth × screenHeight: the cameras' pass, or the backbuffer).
  static void Render(GraphicsDevice& device, int screenWidth, int screenHeight);

  static const UIRenderStats& LastStats();
  /// The last Build's geometry in target pixels, for tests and tools.
  static const std::vector<UIVertex>& Vertices();
  static const std::vector<std::uint32_t>& Indices();
  static const std::vector<Batch>& Batches();
};

}  // namespace sw
