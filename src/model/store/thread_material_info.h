#pragma once
// A thread skin's look: the materials it dresses the thread and the wound coil in, and the id the
// rings remember so a stored spool is shown later with the same thread.
#include <memory>
#include <string>

namespace sw {

class Material;

struct ThreadMaterialInfo {
  std::string _materialId;
  /// The plain look of a wound coil: target spools, stored spools, the shop preview.
  std::shared_ptr<Material> _coilMaterial;
  /// Rings wound in the twist stage.
  std::shared_ptr<Material> _coilActiveMaterial;
  /// The visible thread line.
  std::shared_ptr<Material> _threadMaterial;

  const std::string& MaterialId() const { return _materialId; }
  const std::shared_ptr<Material>& CoilMaterial() const { return _coilMaterial; }
  const std::shared_ptr<Material>& CoilActiveMaterial() const { return _coilActiveMaterial; }
  const std::shared_ptr<Material>& ThreadMaterial() const { return _threadMaterial; }
};

}  // namespace sw
