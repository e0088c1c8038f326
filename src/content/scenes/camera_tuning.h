#pragma once
// assets/data/camera.json: the game camera.
#include "platform/core/math.h"
#include "platform/storage/data_file.h"
#include "platform/storage/record_fields.h"

namespace sw {

struct CameraTuning {
  static constexpr const char* FILE = "camera.json";
  /// The camera's place on the reference portrait screen, and on the narrowest one (CameraResizer).
  Vector3 position{0};
  Vector3 farPosition{0};
  /// Degrees about X; negative looks down.
  float pitch = 0;
  /// Vertical, in degrees.
  float fieldOfView = 0;
  SW_RECORD_FIELDS(position, farPosition, pitch, fieldOfView)

  void Check(const DataNode& node) const {
    if (!(fieldOfView > 0 && fieldOfView < 180)) node["fieldOfView"].Fail("wants an angle between 0 and 180");
  }
};

}  // namespace sw
