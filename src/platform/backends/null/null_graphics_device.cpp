/*
 * Runs the render calls without a GPU and keeps only counters and resource slots. BeginPass sets
 * the target and viewport, and later draws are counted against that target. Draws note the
 * textures they use and add to stats_. A slot's version, compared with the asset's, decides
 * whether an upload is counted, so an asset that has not changed is not counted again.
 */
#include "platform/backends/null/null_graphics_device.h"

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"

namespace sw {

NullGraphicsDevice::NullGraphicsDevice(int width, int height) {
  SetBackbufferSize(width, height);
  // Opens a pass on the back buffer so that the target size and viewport hold real values before
  // the first draw. The reset of stats_ below wipes the pass this counts.
  BeginPass(nullptr);
  stats_ = {};
}

void NullGraphicsDevice::BeginPass(RenderTexture* target) {
  // The callback is empty because a slot here owns no GL objects to delete.
  resources_->CollectReleased([](GpuSlot&) {});
  if (target) NoteTexture(target);
  target_ = target;
  targetWidth_ = target ? target->Width() : backbufferWidth_;
  targetHeight_ = target ? target->Height() : backbufferHeight_;
  viewport_ = {0, 0, targetWidth_, targetHeight_};
  ++stats_.passes;
}

// Uploads are counted as the GL device would make them, so benchmarks compare across backends.
void NullGraphicsDevice::NoteTexture(const Texture* texture) {
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return;
  const bool target = texture->Kind() == TextureKind::RenderTexture;
  GpuSlot& slot =
      resources_->Acquire(texture->GpuHandle(), target ? GpuResourceKind::RenderTarget : GpuResourceKind::Texture);
  if (slot.version == texture->Version()) return;
  slot.version = texture->Version();
  if (!target) ++stats_.textureUploads;
  // Widened to 64 bits before multiplying. At four bytes a pixel a 256x256 picture adds 262144. A
  // render target adds its bytes too, but not to textureUploads.
  stats_.uploadedBytes += static_cast<std::uint64_t>(texture->Width()) * texture->Height() * 4;
}

void NullGraphicsDevice::NoteMaterialTextures(const Material& material) {
  for (const PropertySheet::Entry& e : material.Properties().Entries())
    if (e.type == PropertyType::Texture) NoteTexture(e.texture.get());
}

void NullGraphicsDevice::DrawMesh(const Mesh& mesh, const Material& material, const MaterialPropertyBlock*,
                                  const Matrix4x4&, const Matrix4x4&, const Matrix4x4&, const LightInfo&) {
  if (mesh.VertexCount() == 0 || mesh.Triangles().size() < 3) return;
  GpuSlot& slot = resources_->Acquire(mesh.GpuHandle(), GpuResourceKind::Mesh);
  if (slot.version != mesh.Version()) {
    slot.version = mesh.Version();
    const std::size_t n = mesh.VertexCount();
    // Floats per vertex: the position takes 3, and an optional attribute counts only when it has
    // one entry per vertex. With normals and UV that is 3 + 3 + 2 = 8 floats, or 32 bytes.
    std::size_t floats = 3;
    floats += mesh.Normals().size() == n ? 3 : 0;
    floats += mesh.Tangents().size() == n ? 4 : 0;
    floats += mesh.UV().size() == n ? 2 : 0;
    floats += mesh.Colors().size() == n ? 4 : 0;
    ++stats_.meshUploads;
    stats_.uploadedBytes += n * floats * sizeof(float) + mesh.Triangles().size() * sizeof(std::uint32_t);
  }
  NoteMaterialTextures(material);
  ++stats_.drawCalls;
  if (!target_) ++stats_.screenDrawCalls;
  stats_.triangles += mesh.Triangles().size() / 3;
}

void NullGraphicsDevice::DrawLine(std::span<const Vector3> points, float width, const Material& material,
                                  const MaterialPropertyBlock*, const Matrix4x4&, const Matrix4x4&, const Vector3&,
                                  LineTextureMode) {
  // Written as a negation so that a NaN width is refused too.
  if (points.size() < 2 || !(width > 0.0f)) return;
  NoteMaterialTextures(material);
  ++stats_.drawCalls;
  if (!target_) ++stats_.screenDrawCalls;
  // Each stretch between two points is a quad of two triangles, so 5 points count 8.
  stats_.triangles += (points.size() - 1) * 2;
}

void NullGraphicsDevice::DrawParticles(std::span<const Billboard> particles, const Material& material, const Matrix4x4&,
                                       const Matrix4x4&) {
  if (particles.empty()) return;
  NoteMaterialTextures(material);
  ++stats_.drawCalls;
  if (!target_) ++stats_.screenDrawCalls;
  stats_.triangles += particles.size() * 2;
}

void NullGraphicsDevice::DrawUI(std::span<const UIVertex> vertices, std::span<const std::uint32_t> indices,
                                const Texture* texture, const Matrix4x4&, const std::optional<RectInt>&) {
  if (vertices.empty() || indices.size() < 3) return;
  NoteTexture(texture);
  ++stats_.drawCalls;
  if (!target_) ++stats_.screenDrawCalls;
  stats_.triangles += indices.size() / 3;
  // UI geometry has no slot, so its bytes are counted again on every call.
  stats_.uploadedBytes += vertices.size_bytes() + indices.size_bytes();
}

void NullGraphicsDevice::Blit(const Texture& source, const Material*) {
  NoteTexture(&source);
  ++stats_.drawCalls;
  if (!target_) ++stats_.screenDrawCalls;
  stats_.triangles += 2;
}

void NullGraphicsDevice::ReadPixels(const RectInt& rect, Image& out) {
  out = Image(rect.width > 0 ? rect.width : 0, rect.height > 0 ? rect.height : 0);
}

}  // namespace sw
