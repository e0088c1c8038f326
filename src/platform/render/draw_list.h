#pragma once
// One camera's draws for a frame, sorted the forward renderer's way before they reach the device:
// backgrounds first (far to near), then opaque queues (grouped by shader and material, near to
// far), then transparent ones far to near.
#include "platform/render/graphics_device.h"

#include <cstdint>
#include <span>
#include <vector>

namespace sw {

class Material;
class MaterialPropertyBlock;
class Mesh;

/// Holds pointers and spans only: everything added must stay alive and unchanged until Submit.
/// Reuse one list per camera; Clear keeps its storage.
class DrawList {
 public:
  void Clear();
  void AddMesh(const Mesh& mesh, const Material& material, const MaterialPropertyBlock* block, const Matrix4x4& model);
  void AddLine(std::span<const Vector3> points, float width, const Material& material,
               const MaterialPropertyBlock* block, LineTextureMode mode = LineTextureMode::Stretch);
  void AddParticles(std::span<const Billboard> particles, const Material& material);

  /// Sorts and draws everything into the device's current pass.
  void Submit(GraphicsDevice& device, const Matrix4x4& view, const Matrix4x4& proj, const LightInfo& light);

  std::size_t Size() const { return items_.size(); }

 private:
  enum class Kind : std::uint8_t { Mesh, Line, Particles };
  struct Item {
    Kind kind;
    LineTextureMode lineMode;
    int queue;
    const Material* material;
    const MaterialPropertyBlock* block;
    const Mesh* mesh;
    Matrix4x4 model;
    std::span<const Vector3> points;
    std::span<const Billboard> particles;
    float width;
    Vector3 center;  // world point whose distance to the camera orders the item
    float distance;
  };

  std::vector<Item> items_;
  std::vector<std::uint32_t> order_;
};

}  // namespace sw
