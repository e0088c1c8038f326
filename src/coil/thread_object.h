#pragma once
#include "platform/core/event.h"
#include "platform/core/object.h"

#include <memory>

namespace sw {

class LineRenderer;
class Material;

/// The visible thread from its source to the ring it is wound onto; its texture scrolls with the
/// coil's speed so the thread reads as running.
class ThreadObject : public Component {
 public:
  Ref<LineRenderer> _lineRenderer;
  float _maxOffsetSpeed = 1.0f;

  void CreateThread(const Vector3& targetPoint);
  void UpdateThread(float factor);
  LineRenderer* GetLineRenderer() const { return _lineRenderer.Get(); }
  std::shared_ptr<Material> SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  float CurrentTextureOffset() const { return _currentTextureOffset; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ResetOffsets();
  void GameEvents_OnLevelFinished();
  float _currentTextureOffset = 0;
};

}  // namespace sw
