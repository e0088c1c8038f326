/*
 * Keeps the whole device in plain memory: the inline overrides only store a viewport or raise a
 * counter, while the draws go through the slot table to tell new uploads from repeated ones. The
 * target, viewport and stats_ come from GraphicsDevice, and a pass is open from construction on.
 */
#pragma once
// A device without GL: draws only keep the books (draw calls, uploads, GPU copies), read-backs
// are blank. Lets logic tests run everything that renders.
#include "platform/render/gpu_resource_table.h"
#include "platform/render/graphics_device.h"

#include <memory>

namespace sw {

class NullGraphicsDevice final : public GraphicsDevice {
 public:
  NullGraphicsDevice(int width, int height);

  GraphicsBackend Backend() const override { return GraphicsBackend::Null; }
  void BeginPass(RenderTexture* target) override;
  void SetViewport(const RectInt& viewport) override { viewport_ = viewport; }
  void Clear(bool color, bool depth, const Color&) override {
    // Clearing colour and depth together counts once, and asking for neither counts nothing, as in
    // the GL device.
    if (color || depth) ++stats_.clears;
  }
  void DrawMesh(const Mesh& mesh, const Material& material, const MaterialPropertyBlock* block, const Matrix4x4& model,
                const Matrix4x4& view, const Matrix4x4& proj, const LightInfo& light) override;
  void DrawLine(std::span<const Vector3> points, float width, const Material& material,
                const MaterialPropertyBlock* block, const Matrix4x4& view, const Matrix4x4& proj,
                const Vector3& cameraPosition, LineTextureMode mode) override;
  void DrawParticles(std::span<const Billboard> particles, const Material& material, const Matrix4x4& view,
                     const Matrix4x4& proj) override;
  void DrawUI(std::span<const UIVertex> vertices, std::span<const std::uint32_t> indices, const Texture* texture,
              const Matrix4x4& ortho, const std::optional<RectInt>& scissor) override;
  void Blit(const Texture& source, const Material* material) override;
  void CopyColorFrom(const RenderTexture&) override {
    // Copies into a render texture are not counted, only those that reach the back buffer.
    if (!target_) ++stats_.colorCopies;
  }
  using GraphicsDevice::ReadPixels;
  void ReadPixels(const RectInt& rect, Image& out) override;

  std::size_t LiveGpuResources() const override { return resources_->LiveCount(); }

 private:
  void NoteTexture(const Texture* texture);
  void NoteMaterialTextures(const Material& material);

  // Holds the slots whose version the draws compare with the asset's to decide whether an upload
  // is counted.
  std::shared_ptr<GpuResourceTable> resources_ = GpuResourceTable::Create();
};

}  // namespace sw
