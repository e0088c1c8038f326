#pragma once
#include "platform/core/object.h"
#include "platform/physics/layer_mask.h"

#include <memory>

namespace sw {

class RenderTexture;

struct Ray {
  Vector3 origin{0};
  Vector3 direction{0, 0, -1};
  Vector3 GetPoint(float d) const { return origin + direction * d; }
};

enum class CameraClearFlags { SolidColor, Depth, Nothing };

/// Looks along its local -Z. Screen points are pixels of its target (the screen unless a render
/// texture is set), origin bottom-left; z is the distance in front of the camera.
class Camera : public Component {
 public:
  float fieldOfView = 40.0f;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 100.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half height in world units
  float depth = 0;
  LayerMask cullingMask = LayerMask::ALL_LAYERS;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor = Color::Hex(0x303040);
  std::shared_ptr<RenderTexture> targetTexture;

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  Matrix4x4 viewMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Ray ScreenPointToRay(const Vector2& screen) const;

  /// Draws this camera once, now, into its target (the screen when it has none) on the run's
  /// device, whether or not the camera is active; the device is left on that target. Nothing
  /// happens without a device.
  void Render();

  /// Active cameras sorted by depth (draw order).
  static std::vector<Camera*> AllCameras();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// The scene's one directional light: travels along the object's local -Z.
class Light : public Component {
 public:
  Color color = Color::White();
  float intensity = 1.0f;
  static inline Color ambient{0.45f, 0.45f, 0.5f, 1.0f};
  static Light* Current();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sw
