#pragma once
#include "platform/core/object.h"

namespace sw {

/// A spool body: the flanges and core the thread is wound between, with markers at its ends.
class SpoolObject : public Component {
 public:
  Ref<Transform> _minTransform;
  Ref<Transform> _maxTransform;
  Ref<Transform> _rackTransform;

  Transform* MinTransform() const { return _minTransform.Get(); }
  Transform* MaxTransform() const { return _maxTransform.Get(); }
  Transform* RackTransform() const { return _rackTransform.Get(); }
};

}  // namespace sw
