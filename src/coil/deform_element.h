#pragma once
#include "core/iring_element.h"
#include "platform/core/object.h"
#include "platform/render/material_property_block.h"

#include <memory>
#include <string>

namespace sw {

class Material;
class Mesh;
class MeshCollider;
class MeshFilter;
class MeshRenderer;

/// One ring of the coil. Its height is its radius: raising it pushes every vertex of its own
/// working mesh away from the coil's axis. The template's mesh is never modified.
class DeformElement : public Component, public IRingElement {
 public:
  ~DeformElement() override;

  // Authored in the template.
  Ref<MeshFilter> _mishFilter;

  void Initialize();
  void ForceInitialize() { Initialize(); }
  void ForceDeinitialize();
  /// Hands the current shape to the collider (ray casts meet the old shape until then).
  void UpdateMesh();
  void SetColor(const Color& color);
  void SetMaterial(std::shared_ptr<Material> material, const std::string& materialId);

  /// Radius in world units: half the mesh's extent along its own X, times the holder's world X scale.
  float Height() override;
  /// Ignored while uninitialised or unavailable. The bounds are found as the vertices are
  /// written; normals and tangents are recomputed only when the rise can change them (see
  /// RaiseKeepsFrame).
  void SetHeight(float value);
  /// Whether pushing every vertex of this mesh away from its local Z axis by the same distance
  /// leaves its normals and tangents as they are (true of a ring: a cylinder about that axis
  /// stays one, and its flat caps stay flat). Decided once per template mesh by trying it.
  static bool RaiseKeepsFrame(const Mesh& mesh);
  /// The last measured or set height, without measuring.
  float CachedHeight() const { return _height; }

  bool IsAvailable() const { return _isAvailable; }
  void SetIsAvailable(bool v) { _isAvailable = v; }
  float StartHeight() const { return _startHeight; }
  const std::string& MaterialId() const { return _materialId; }
  const Color& GetColor() const { return _color; }
  void SetColorField(const Color& c) { _color = c; }
  const Color& TargetColor() const { return _targetColor; }
  void SetTargetColor(const Color& c) { _targetColor = c; }
  bool IsActive() const { return _isActive; }
  void SetIsActive(bool v) { _isActive = v; }
  float TargetHeight() const { return _targetHeight; }
  void SetTargetHeight(float v) { _targetHeight = v; }
  bool IsInitialized() const { return _isInitialized; }
  MeshRenderer* GetRenderer();

 protected:
  void Start() override { Initialize(); }

 private:
  Color _color = Color::White();
  bool _isActive = false;
  Ref<MeshRenderer> _meshRenderer;
  float _targetHeight = 0;
  std::shared_ptr<Mesh> _originMesh;
  std::string _materialId;
  bool _isInitialized = false;
  bool _isAvailable = true;
  Ref<MeshCollider> _meshcollider;
  Color _targetColor = Color::White();
  std::unique_ptr<MaterialPropertyBlock> _materialBlock;
  float _height = 0;
  float _startHeight = 0;
  std::shared_ptr<Mesh> _workingMesh;
  std::vector<Vector3> _scratch;
  /// The template's normals and tangents hold through a rise (RaiseKeepsFrame), and the tangents
  /// of its resting shape, which a working copy takes on its first rise.
  bool _keepsFrame = false;
  std::shared_ptr<const std::vector<Vector4>> _restTangents;
};

}  // namespace sw
