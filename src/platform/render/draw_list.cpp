/*
 * Collects one camera's meshes, lines and particle batches as uniform items, then sorts and issues
 * them. The Add methods record the material's queue at that moment and a world-space centre;
 * Submit turns centres into camera distances, sorts a list of indices and calls the matching
 * device draw for each. Submit leaves the items in place, so without a Clear before the next
 * frame's additions the old draws are repeated.
 */
#include "platform/render/draw_list.h"

#include "platform/render/material.h"
#include "platform/render/mesh.h"

#include <algorithm>

namespace sw {

void DrawList::Clear() {
  items_.clear();
  order_.clear();
}

void DrawList::AddMesh(const Mesh& mesh, const Material& material, const MaterialPropertyBlock* block,
                       const Matrix4x4& model) {
  // The w of 1 lets the model's translation act on the bounds centre, giving a world point to
  // measure from the camera.
  Vector3 center = Vector3(model * Vector4(mesh.GetBounds().center, 1.0f));
  items_.push_back({Kind::Mesh,
                    LineTextureMode::Stretch,
                    material.RenderQueue(),
                    &material,
                    block,
                    &mesh,
                    model,
                    {},
                    {},
                    0.0f,
                    center,
                    0.0f});
}

void DrawList::AddLine(std::span<const Vector3> points, float width, const Material& material,
                       const MaterialPropertyBlock* block, LineTextureMode mode) {
  // Besides being no ribbon, an empty span would make the division below one by zero.
  if (points.size() < 2) return;
  Vector3 center(0.0f);
  // The mean of the points, not the middle of their extent: x values 0, 1 and 5 give 2, so densely
  // sampled stretches pull the sort point towards them.
  for (const Vector3& p : points) center += p;
  center /= static_cast<float>(points.size());
  items_.push_back({Kind::Line,
                    mode,
                    material.RenderQueue(),
                    &material,
                    block,
                    nullptr,
                    Matrix4x4(1.0f),
                    points,
                    {},
                    width,
                    center,
                    0.0f});
}

void DrawList::AddParticles(std::span<const Billboard> particles, const Material& material) {
  if (particles.empty()) return;
  Vector3 center(0.0f);
  for (const Billboard& b : particles) center += b.position;
  center /= static_cast<float>(particles.size());
  items_.push_back({Kind::Particles,
                    LineTextureMode::Stretch,
                    material.RenderQueue(),
                    &material,
                    nullptr,
                    nullptr,
                    Matrix4x4(1.0f),
                    {},
                    particles,
                    0.0f,
                    center,
                    0.0f});
}

void DrawList::Submit(GraphicsDevice& device, const Matrix4x4& view, const Matrix4x4& proj, const LightInfo& light) {
  const Vector3 cameraPosition = Vector3(glm::inverse(view)[3]);
  order_.resize(items_.size());
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    Vector3 d = items_[i].center - cameraPosition;
    // Squared length orders the same as length and saves a root: a centre 3 units away stores 9.
    items_[i].distance = glm::dot(d, d);
    order_[i] = i;
  }
  // Sorting indices avoids moving the large items, and stability keeps tied draws in the order
  // they were added.
  std::stable_sort(order_.begin(), order_.end(), [this](std::uint32_t ia, std::uint32_t ib) {
    const Item& a = items_[ia];
    const Item& b = items_[ib];
    if (a.queue != b.queue) return a.queue < b.queue;
    // Transparent draws blend over what lies behind them; backgrounds write no depth, so the
    // nearer of two must come later to show.
    if (a.queue >= Shader::TRANSPARENT_QUEUE || a.queue < Shader::OPAQUE_QUEUE) return a.distance > b.distance;
    // Opaque: fewer program and texture switches first, then near to far for early depth rejection.
    if (a.material->GetShader().Kind() != b.material->GetShader().Kind())
      return a.material->GetShader().Kind() < b.material->GetShader().Kind();
    // Address order means nothing in itself; it only makes draws that share a material adjacent.
    if (a.material != b.material) return a.material < b.material;
    return a.distance < b.distance;
  });
  for (std::uint32_t i : order_) {
    const Item& it = items_[i];
    switch (it.kind) {
      case Kind::Mesh: device.DrawMesh(*it.mesh, *it.material, it.block, it.model, view, proj, light); break;
      case Kind::Line:
        device.DrawLine(it.points, it.width, *it.material, it.block, view, proj, cameraPosition, it.lineMode);
        break;
      case Kind::Particles: device.DrawParticles(it.particles, *it.material, view, proj); break;
    }
  }
}

}  // namespace sw
