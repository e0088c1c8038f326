/*
 * Gathers the visible graphics into one vertex and one index buffer, in screen pixels, and draws
 * them in batches that share a texture. Build walks the collected order, has each graphic fill a
 * scratch geometry, then transforms and appends it; Render runs Build and submits the batches. The
 * results stay in per-engine state, where the accessors read them until the next Build.
 */
#include "platform/ui/ui_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/graphics_device.h"
#include "platform/ui/graphic.h"
#include "platform/ui/graphic_order.h"
#include "platform/ui/ui_geometry.h"

#include <glm/gtc/matrix_transform.hpp>

namespace sw {

namespace {

// Kept per engine so the buffers are reused frame after frame.
struct RendererState {
  std::vector<GraphicOrder::Entry> order;
  UIGeometry scratch;
  std::vector<UIVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UIRenderer::Batch> batches;
  UIRenderStats stats;
};

RendererState& State() { return Engine::Current().Module<RendererState>(); }

}  // namespace

const UIRenderStats& UIRenderer::Build(int screenWidth, int screenHeight) {
  RendererState& st = State();
  // Clearing before the size check means that a screen without area leaves empty buffers, not last
  // frame's. The vectors keep their capacity.
  st.vertices.clear();
  st.indices.clear();
  st.batches.clear();
  st.stats = {};
  if (screenWidth <= 0 || screenHeight <= 0) return st.stats;

  GraphicOrder::Collect(st.order);
  for (const GraphicOrder::Entry& e : st.order) {
    // A panel faded out completely costs nothing to draw (it still catches touches).
    if (e.alpha <= 0.0f) continue;
    Graphic* g = e.graphic;
    // Nor does a graphic of a clear colour, such as a screen's full-screen touch surface: blended
    // over every pixel it would change none of them.
    if (g->DrawColor().a <= 0.0f) continue;
    st.scratch.Clear();
    g->PopulateMesh(st.scratch);
    if (st.scratch.Empty()) continue;
    // Asked for only after PopulateMesh, since laying out a text can add glyphs to its atlas.
    const Texture* texture = g->mainTexture();
    // Only the last batch is compared, because joining an earlier one would break the draw order:
    // textures A, B, A give three batches.
    if (st.batches.empty() || st.batches.back().texture != texture) {
      UIRenderer::Batch b;
      b.texture = texture;
      b.firstVertex = static_cast<std::uint32_t>(st.vertices.size());
      b.firstIndex = static_cast<std::uint32_t>(st.indices.size());
      st.batches.push_back(b);
    }
    Batch& batch = st.batches.back();
    // Indices count from the batch's first vertex, not the buffer's. If the batch starts at vertex
    // 100 and the buffer holds 108, base is 8 and scratch index 2 becomes 10.
    const std::uint32_t base = static_cast<std::uint32_t>(st.vertices.size()) - batch.firstVertex;
    const glm::mat3 toScreen = g->rectTransform()->LocalToScreenMatrix();
    const std::size_t v0 = st.vertices.size(), i0 = st.indices.size();
    st.vertices.resize(v0 + st.scratch.vertices.size());
    st.indices.resize(i0 + st.scratch.indices.size());
    for (std::size_t k = 0; k < st.scratch.vertices.size(); ++k) {
      UIVertex& out = st.vertices[v0 + k];
      out = st.scratch.vertices[k];
      // The matrix applied by hand to (x, y, 1): the first two columns are the rect's axes in
      // pixels, the third its translation.
      out.position =
          Vector2(toScreen[0]) * out.position.x + Vector2(toScreen[1]) * out.position.y + Vector2(toScreen[2]);
      // The alpha from the collected entry is applied here, so graphics need not include it in
      // their own colours.
      out.color.a *= e.alpha;
    }
    for (std::size_t k = 0; k < st.scratch.indices.size(); ++k) st.indices[i0 + k] = base + st.scratch.indices[k];
    batch.vertexCount += static_cast<std::uint32_t>(st.scratch.vertices.size());
    batch.indexCount += static_cast<std::uint32_t>(st.scratch.indices.size());
    ++st.stats.graphics;
  }
  st.stats.vertices = static_cast<int>(st.vertices.size());
  st.stats.triangles = static_cast<int>(st.indices.size() / 3);
  // An estimate from the triangle count: a radial fill of three triangles counts as one quad.
  st.stats.quads = st.stats.triangles / 2;
  st.stats.batches = static_cast<int>(st.batches.size());
  return st.stats;
}

void UIRenderer::Render(GraphicsDevice& device, int screenWidth, int screenHeight) {
  Build(screenWidth, screenHeight);
  RendererState& st = State();
  if (st.batches.empty()) return;
  // Maps pixels with the origin at the bottom left to clip space, matching the positions Build
  // wrote.
  const Matrix4x4 ortho =
      glm::ortho(0.0f, static_cast<float>(screenWidth), 0.0f, static_cast<float>(screenHeight), -1.0f, 1.0f);
  for (const Batch& b : st.batches) {
    // The vertex span begins at firstVertex, which is what the batch-relative indices expect.
    device.DrawUI(std::span<const UIVertex>(st.vertices.data() + b.firstVertex, b.vertexCount),
                  std::span<const std::uint32_t>(st.indices.data() + b.firstIndex, b.indexCount), b.texture, ortho);
  }
}

// These return references into the current engine's state, so the next Build changes what they
// show.
const UIRenderStats& UIRenderer::LastStats() { return State().stats; }
const std::vector<UIVertex>& UIRenderer::Vertices() { return State().vertices; }
const std::vector<std::uint32_t>& UIRenderer::Indices() { return State().indices; }
const std::vector<UIRenderer::Batch>& UIRenderer::Batches() { return State().batches; }

}  // namespace sw
