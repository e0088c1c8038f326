#pragma once
// The low-level renderer: immediate draws into one target at a time. Cameras, renderers and the
// UI layer are built on it; backends implement it (GL ES 3.0, or a null device that only counts).
#include "platform/core/math.h"
#include "platform/render/billboard.h"
#include "platform/render/image.h"
#include "platform/render/light_info.h"
#include "platform/render/rect_int.h"
#include "platform/render/render_stats.h"
#include "platform/render/ui_vertex.h"

#include <cstdint>
#include <optional>
#include <span>

namespace sw {

class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderTexture;
class Texture;

enum class GraphicsBackend : std::uint8_t { Null, Gles };

/// How a line's texture follows its length.
enum class LineTextureMode : std::uint8_t {
  Stretch,  // u runs 0 → 1 over the whole line
  Tile,     // u grows by one per `width` of length
};

/// Matrices follow GL conventions: clip z in [-1, 1], view space looks along -Z (glm::lookAt,
/// glm::perspective). Resources are uploaded on first use and re-uploaded when their Version()
/// changes; their GPU copies are freed when they die. Call everything from the render thread.
class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  virtual GraphicsBackend Backend() const = 0;
  /// Different for every device the process makes, so that whoever keeps a picture drawn with
  /// one device can tell it from a later device (which has none of the first one's pictures).
  std::uint64_t Serial() const { return serial_; }
  /// Whether starting a frame from a copy of a kept picture costs less than drawing that picture
  /// again: true for a software rasteriser (a copy is a fill's cost to it, a draw a shader at every
  /// pixel), false for a GPU, where a full-screen copy costs more memory bandwidth than shading a
  /// simple gradient, and for the null device.
  virtual bool CopiesBeatDraws() const { return false; }
  /// Meshes and textures that have a GPU copy on this device now. (A dead resource's copy is
  /// deleted at the next pass.)
  virtual std::size_t LiveGpuResources() const = 0;

  // ---- Targets -----------------------------------------------------------------------------
  /// Starts drawing into `target`, or into the display's backbuffer when null. Viewport and
  /// scissor then cover the whole target; contents are kept until cleared.
  virtual void BeginPass(RenderTexture* target) = 0;
  RenderTexture* CurrentTarget() const { return target_; }
  int TargetWidth() const { return targetWidth_; }
  int TargetHeight() const { return targetHeight_; }
  int BackbufferWidth() const { return backbufferWidth_; }
  int BackbufferHeight() const { return backbufferHeight_; }
  /// Pixels of the current target, origin bottom-left.
  virtual void SetViewport(const RectInt& viewport) = 0;
  const RectInt& Viewport() const { return viewport_; }
  /// Clears the viewport's part of the target.
  virtual void Clear(bool color, bool depth, const Color& clearColor = Color::Clear()) = 0;

  // ---- Draws -------------------------------------------------------------------------------
  /// One mesh through its material; `block` (may be null) overrides material values.
  virtual void DrawMesh(const Mesh& mesh, const Material& material, const MaterialPropertyBlock* block,
                        const Matrix4x4& model, const Matrix4x4& view, const Matrix4x4& proj,
                        const LightInfo& light) = 0;
  /// A ribbon through world `points` (two or more), `width` world units wide, turned to face
  /// `cameraPosition`. Texture v runs 0 → 1 across the ribbon.
  virtual void DrawLine(std::span<const Vector3> points, float width, const Material& material,
                        const MaterialPropertyBlock* block, const Matrix4x4& view, const Matrix4x4& proj,
                        const Vector3& cameraPosition, LineTextureMode mode = LineTextureMode::Stretch) = 0;
  /// Camera-facing quads; the material's blend mode picks alpha or additive. No depth writes.
  virtual void DrawParticles(std::span<const Billboard> particles, const Material& material, const Matrix4x4& view,
                             const Matrix4x4& proj) = 0;
  /// A 2D batch: triangles of `vertices` (pixel positions through `ortho`), vertex colour ×
  /// `texture` (white when null), alpha-blended, no depth. `scissor` is in target pixels.
  virtual void DrawUI(std::span<const UIVertex> vertices, std::span<const std::uint32_t> indices,
                      const Texture* texture, const Matrix4x4& ortho,
                      const std::optional<RectInt>& scissor = std::nullopt) = 0;
  /// Covers the viewport with `source` drawn through `material` (its "_MainTex" replaced by
  /// `source`); a plain copy when `material` is null. `source` must not be the current target.
  virtual void Blit(const Texture& source, const Material* material = nullptr) = 0;
  /// Replaces the current target's colour with `source`'s, pixel for pixel, without a shader or
  /// blending; depth is left as it is. `source` has the current target's size and is not it.
  virtual void CopyColorFrom(const RenderTexture& source) = 0;

  // ---- Read-back ---------------------------------------------------------------------------
  /// Pixels of the current target, origin bottom-left; parts outside the target read as (0,0,0,0).
  Image ReadPixels(int x, int y, int width, int height) {
    Image out;
    ReadPixels({x, y, width, height}, out);
    return out;
  }
  /// As above into `out` (resized to the rectangle), reusing its storage.
  virtual void ReadPixels(const RectInt& rect, Image& out) = 0;

  // ---- Frames ------------------------------------------------------------------------------
  /// Uploads GPU-only pictures waiting for their first draw (Texture2D::SetGpuOnly), oldest first,
  /// until about `byteBudget` bytes went up (always at least one), so that the frame that first
  /// draws them does not pay for them all at once. Returns how many it uploaded. The null device
  /// keeps nothing to upload and does nothing.
  virtual std::size_t UploadAhead(std::size_t byteBudget) {
    (void)byteBudget;
    return 0;
  }
  /// For the end of the process: no device draws after this one, so when it goes it does not hand
  /// GPU-only pictures their pixels back (which would take them all into memory at once, for
  /// nothing). A picture read after that reads blank, with an error.
  void SetLastDevice() { lastDevice_ = true; }
  const RenderStats& FrameStats() const { return stats_; }
  const RenderStats& LastFrameStats() const { return lastFrame_; }
  /// Closes the frame's statistics; displays call it from Present().
  void EndFrame() {
    lastFrame_ = stats_;
    stats_ = {};
  }
  /// For displays: the backbuffer's pixel size after creation or a resize.
  virtual void SetBackbufferSize(int width, int height) {
    backbufferWidth_ = width;
    backbufferHeight_ = height;
  }

 protected:
  GraphicsDevice() : serial_(NextSerial()) {}

  RenderTexture* target_ = nullptr;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  RectInt viewport_;
  int backbufferWidth_ = 0;
  int backbufferHeight_ = 0;
  RenderStats stats_;
  RenderStats lastFrame_;
  bool lastDevice_ = false;

 private:
  static std::uint64_t NextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
  }
  std::uint64_t serial_;
};

}  // namespace sw
