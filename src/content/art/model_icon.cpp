#include "content/art/model_icon.h"

#include "platform/components/renderers.h"
#include "platform/render/graphics_device.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

namespace sw {

namespace {

/// Share of the square the model's larger side takes: the rest is margin for outlines and shadows.
constexpr float FILL = 0.86f;
constexpr float FIELD_OF_VIEW = 22.0f;
constexpr int SUPERSAMPLE = 2;

struct Draw {
  const Mesh* mesh;
  const Material* material;
  const MaterialPropertyBlock* block;
  Matrix4x4 model;
};

/// Box filter of factor × factor pixels, weighting colour by alpha so dark edges from the
/// transparent background do not bleed in.
Image Downsample(const Image& big, int factor) {
  Image out(big.width / factor, big.height / factor);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      Vector4 sum(0);
      float alpha = 0;
      for (int j = 0; j < factor; ++j)
        for (int i = 0; i < factor; ++i) {
          Color c = big.GetPixel(x * factor + i, y * factor + j);
          sum += Vector4(c.r * c.a, c.g * c.a, c.b * c.a, 0);
          alpha += c.a;
        }
      const float n = static_cast<float>(factor * factor);
      out.SetPixel(x, y, alpha > 0 ? Color(sum.x / alpha, sum.y / alpha, sum.z / alpha, alpha / n) : Color::Clear());
    }
  return out;
}

}  // namespace

LightInfo ModelIconLight() {
  LightInfo light;
  light.direction = EulerDegrees({-42, -28, 0}) * Vector3(0, 0, -1);
  light.color = Color::Hex(0xFFF4E8);
  light.intensity = 0.8f;
  light.ambient = Color(0.6f, 0.58f, 0.64f, 1);
  return light;
}

Image RenderModelIcon(const Prefab& prefab, int size) {
  if (size <= 0) return {};
  GraphicsDevice* device = SceneRenderer::Device();
  if (!device || device->Backend() == GraphicsBackend::Null || !prefab) return Image(size, size);

  std::vector<Draw> draws;
  Vector3 lo(INFINITY), hi(-INFINITY);
  GameObject* model = nullptr;
  {
    // Asleep: an icon is a picture, not a live object that cameras, physics or listeners meet.
    BuildScope asleep;
    model = Instantiate(prefab);
    model->SetActive(false);
    for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(true)) {
      MeshFilter* f = r->GetComponent<MeshFilter>();
      if (!f || !f->sharedMesh || !r->sharedMaterial) continue;
      const Matrix4x4 m = r->transform()->localToWorldMatrix();
      draws.push_back({f->sharedMesh.get(), r->sharedMaterial.get(), r->PropertyBlock(), m});
      const Bounds& b = f->sharedMesh->GetBounds();
      for (int corner = 0; corner < 8; ++corner) {
        Vector3 p = b.center + b.extents * Vector3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        Vector3 w = Vector3(m * Vector4(p, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
    }
  }

  Image icon(size, size);
  if (!draws.empty()) {
    const Vector3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const float halfView = std::max({half.x, half.y, 1e-3f}) / FILL;
    const float tanHalf = std::tan(0.5f * FIELD_OF_VIEW * Mathf::Deg2Rad);
    const float distance = halfView / tanHalf + half.z;
    const Vector3 eye = centre + Vector3(0, 0, distance);
    const Matrix4x4 view = glm::lookAt(eye, centre, Vector3(0, 1, 0));
    const float nearPlane = std::max(1e-3f, distance - 4 * half.z - 1.0f);
    const Matrix4x4 proj =
        glm::perspective(FIELD_OF_VIEW * Mathf::Deg2Rad, 1.0f, nearPlane, distance + 4 * half.z + 1.0f);
    // Opaque parts first, then see-through ones over them.
    std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
      return a.material->RenderQueue() < b.material->RenderQueue();
    });

    RenderTexture target(size * SUPERSAMPLE, size * SUPERSAMPLE, 24);
    device->BeginPass(&target);
    device->Clear(true, true, Color::Clear());
    const LightInfo light = ModelIconLight();
    for (const Draw& d : draws) device->DrawMesh(*d.mesh, *d.material, d.block, d.model, view, proj, light);
    icon = Downsample(device->ReadPixels(0, 0, target.Width(), target.Height()), SUPERSAMPLE);
    device->BeginPass(nullptr);
  }
  Destroy(model);
  return icon;
}

}  // namespace sw
