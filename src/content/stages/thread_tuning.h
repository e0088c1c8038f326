#pragma once
// assets/data/thread.json: where the thread guide and the thread source travel, and the look of
// the visible thread.
#include "platform/core/math.h"
#include "platform/storage/data_file.h"
#include "platform/storage/record_fields.h"

namespace sw {

struct ThreadGuideTuning {
  /// World Y and Z of the guide; the ray that winds the coil starts there.
  float height = 0;
  float depth = 0;
  /// How fast the thread's end sweeps across the rings under the guide (ThreadMovement).
  float factorChangeSpeed = 0;
  SW_RECORD_FIELDS(height, depth, factorChangeSpeed)
};

struct ThreadSourceTuning {
  /// World positions of the thread source when the finger is at the left and right end of the
  /// coil; it starts half-way between them. Its eyelet rides a rail along X between them.
  Vector3 left{0};
  Vector3 right{0};
  SW_RECORD_FIELDS(left, right)

  void Check(const DataNode& node) const {
    if (left.y != right.y || left.z != right.z)
      node["right"].Fail("wants the height and depth of left (the rail runs along X)");
  }
};

struct ThreadLineTuning {
  float width = 0;
  /// Texture scroll along the thread at full coil speed (ThreadObject).
  float maxOffsetSpeed = 0;
  SW_RECORD_FIELDS(width, maxOffsetSpeed)

  void Check(const DataNode& node) const {
    if (!(width > 0)) node["width"].Fail("wants a width above 0");
  }
};

struct ThreadTuning {
  static constexpr const char* FILE = "thread.json";
  ThreadGuideTuning guide;
  ThreadSourceTuning source;
  ThreadLineTuning line;
  SW_RECORD_FIELDS(guide, source, line)
};

}  // namespace sw
