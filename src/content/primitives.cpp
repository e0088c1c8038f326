#include "content/primitives.h"

#include "platform/render/mesh.h"
#include "platform/render/texture_2d.h"

namespace sw {

std::shared_ptr<Mesh> QuadMesh(float width, float height) {
  const float w = width * 0.5f, h = height * 0.5f;
  auto m = std::make_shared<Mesh>();
  m->SetVertices(std::vector<Vector3>{{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}});
  m->SetUV(std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  m->SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Texture2D> SmoothTexture(Image image, WrapMode wrap) {
  auto t = std::make_shared<Texture2D>(std::move(image));
  t->SetFilterMode(FilterMode::Bilinear);
  t->SetWrapMode(wrap);
  return t;
}

}  // namespace sw
