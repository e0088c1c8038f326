#pragma once
#include "platform/core/object.h"

namespace sw {

/// One instance per type in the loaded scenes. A new instance replaces the earlier one the moment
/// it is created; the handle reads null once the instance has been freed.
template <class T>
class SceneSingleton : public Component {
 public:
  static T* Instance() { return instance_.Get(); }

 protected:
  void OnAttached() override { instance_ = SelfRef<T>(static_cast<T*>(this)); }

 private:
  static inline Ref<T> instance_;
};

}  // namespace sw
