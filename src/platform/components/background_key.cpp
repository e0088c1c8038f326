/*
 * Gathers what a camera's background draws depend on into one comparable key. The renderer fills a
 * scratch key each frame, compares it with the one stored beside the kept picture, and redraws the
 * picture when they differ.
 */
#include "platform/components/background_key.h"

#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace sw {

namespace {
// On false, out keeps the versions already appended, so a key is only fit to compare after
// MakeBackgroundKey returns true.
bool AddTextures(const PropertySheet& sheet, std::vector<std::uint64_t>& out) {
  for (const PropertySheet::Entry& e : sheet.Entries()) {
    if (e.type != PropertyType::Texture || !e.texture) continue;
    if (e.texture->Kind() == TextureKind::RenderTexture) return false;
    out.push_back(e.texture->Version());
  }
  return true;
}
}  // namespace

bool MakeBackgroundKey(const GraphicsDevice& device, const Camera& camera, const LightInfo& light,
                       std::span<Renderer* const> backgrounds, BackgroundKey& key) {
  key.device = device.Serial();
  key.width = device.BackbufferWidth();
  key.height = device.BackbufferHeight();
  key.view = camera.viewMatrix();
  key.proj = camera.projectionMatrix();
  key.clearColor = camera.backgroundColor;
  key.lightDirection = light.direction;
  key.lightColor = light.color;
  key.ambient = light.ambient;
  key.lightIntensity = light.intensity;
  key.draws.clear();
  key.textures.clear();
  for (Renderer* r : backgrounds) {
    // Must come before the cast below, which holds only for mesh renderers.
    if (r->kind() != Renderer::Kind::Mesh) return false;
    auto* mr = static_cast<MeshRenderer*>(r);
    // Filter, mesh and material are dereferenced unchecked: DrawThrough has already dropped
    // renderers lacking a mesh or material.
    const Mesh* mesh = mr->filter()->sharedMesh.get();
    const Material& material = *r->sharedMaterial;
    const MaterialPropertyBlock* block = r->PropertyBlock();
    if (!AddTextures(material.Properties(), key.textures)) return false;
    if (block && !AddTextures(block->Properties(), key.textures)) return false;
    // Order counts in the comparison: the same two draws swapped give an unequal key.
    key.draws.push_back({r, mesh, mesh->Version(), &material, material.Version(), block ? block->Version() : 0,
                         r->transform()->localToWorldMatrix()});
  }
  return true;
}

}  // namespace sw
