#pragma once
// What a camera's kept background picture was drawn from. While a frame's key equals the kept
// picture's, that picture is exactly what drawing the frame's backgrounds again would give.
#include "platform/core/math.h"
#include "platform/render/light_info.h"

#include <cstdint>
#include <span>
#include <vector>

namespace sw {

class Camera;
class GraphicsDevice;
class Material;
class Mesh;
class Renderer;

struct BackgroundKey {
  struct Draw {
    const Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    std::uint64_t meshVersion = 0;
    const Material* material = nullptr;
    std::uint64_t materialVersion = 0;
    std::uint64_t blockVersion = 0;  // 0: no property block
    Matrix4x4 model{0.0f};
    bool operator==(const Draw&) const = default;
  };

  std::uint64_t device = 0;  // GraphicsDevice::Serial
  int width = 0, height = 0;
  Matrix4x4 view{0.0f}, proj{0.0f};
  Color clearColor;
  // The light, for lit backgrounds.
  Vector3 lightDirection{0.0f};
  Color lightColor, ambient;
  float lightIntensity = 0.0f;
  std::vector<Draw> draws;              // in draw order
  std::vector<std::uint64_t> textures;  // versions of the textures the draws sample, in draw order

  bool operator==(const BackgroundKey&) const = default;
};

/// Fills `key` (reusing its storage) for `camera` drawing `backgrounds`, in draw order, into the
/// device's back buffer. False when one of them cannot be kept: it is not a mesh (a line's points
/// and particles change without telling), or it samples a render texture (whose pixels change
/// without a new version).
bool MakeBackgroundKey(const GraphicsDevice& device, const Camera& camera, const LightInfo& light,
                       std::span<Renderer* const> backgrounds, BackgroundKey& key);

}  // namespace sw
