#pragma once
// Shapes, cameras and pixel checks shared by the render tests.
#include "platform/core/math.h"
#include "platform/render/image.h"
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <string>

namespace sw::test {

/// A square in the XY plane facing +Z (counter-clockwise seen from +Z), with UVs over [0, 1].
inline std::shared_ptr<Mesh> MakeQuadMesh(float size = 1.0f) {
  auto mesh = std::make_shared<Mesh>();
  const float h = size * 0.5f;
  mesh->SetVertices(std::vector<Vector3>{{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}});
  mesh->SetUV(std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh->SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  mesh->RecalculateBounds();
  return mesh;
}

/// An axis-aligned cube of edge `size` around the origin, outward-facing, 24 vertices.
inline std::shared_ptr<Mesh> MakeCubeMesh(float size = 1.0f) {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  std::vector<std::uint32_t> t;
  const float h = size * 0.5f;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& n : normals) {
    // Two axes spanning the face with u × w = n, so the corners below wind outward.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    Vector3 w = glm::cross(n, u);
    auto base = static_cast<std::uint32_t>(v.size());
    v.push_back((n - u - w) * h);
    v.push_back((n + u - w) * h);
    v.push_back((n + u + w) * h);
    v.push_back((n - u + w) * h);
    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh->SetVertices(std::move(v));
  mesh->SetTriangles(std::move(t));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

/// A camera at `eye` looking at the origin, 60° vertical field of view.
struct TestCamera {
  Matrix4x4 view;
  Matrix4x4 proj;
  Vector3 eye;
  int width;
  int height;

  TestCamera(int w, int h, Vector3 eyePosition = {0, 0, 5}, Vector3 up = {0, 1, 0})
      : view(glm::lookAt(eyePosition, Vector3(0), up)),
        proj(glm::perspective(60.0f * Mathf::Deg2Rad, static_cast<float>(w) / h, 0.1f, 100.0f)),
        eye(eyePosition),
        width(w),
        height(h) {}

  /// The pixel (origin bottom-left) a world point falls into.
  glm::ivec2 Pixel(const Vector3& world) const {
    Vector4 clip = proj * view * Vector4(world, 1.0f);
    Vector2 ndc = Vector2(clip) / clip.w;
    return {static_cast<int>(std::floor((ndc.x * 0.5f + 0.5f) * width)),
            static_cast<int>(std::floor((ndc.y * 0.5f + 0.5f) * height))};
  }
};

/// Channel-wise comparison in 8-bit steps, with a message naming the pixel.
inline ::testing::AssertionResult PixelIs(const Image& img, int x, int y, const Color& expected, int tolerance = 2) {
  const Color c = img.GetPixel(x, y);
  const float got[4] = {c.r, c.g, c.b, c.a}, want[4] = {expected.r, expected.g, expected.b, expected.a};
  for (int i = 0; i < 4; ++i) {
    if (std::abs(std::lround(got[i] * 255) - std::lround(want[i] * 255)) > tolerance) {
      return ::testing::AssertionFailure()
             << "pixel (" << x << ", " << y << ") is (" << std::lround(c.r * 255) << ", " << std::lround(c.g * 255)
             << ", " << std::lround(c.b * 255) << ", " << std::lround(c.a * 255) << "), expected ("
             << std::lround(expected.r * 255) << ", " << std::lround(expected.g * 255) << ", "
             << std::lround(expected.b * 255) << ", " << std::lround(expected.a * 255) << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace sw::test
