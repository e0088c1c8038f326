#pragma once

namespace sw {

/// Contract of the components on the coil object, initialised with the coil.
class ICoilComponent {
 public:
  virtual ~ICoilComponent() = default;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
};

/// Contract of the components on the thread guide, initialised by the thread controller.
class IThreadControllerComponent {
 public:
  virtual ~IThreadControllerComponent() = default;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
};

}  // namespace sw
