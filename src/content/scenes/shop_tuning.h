#pragma once
// assets/data/shop.json: the shop's preview scene.
#include "platform/core/math.h"
#include "platform/storage/data_file.h"
#include "platform/storage/record_fields.h"

namespace sw {

struct ShopPreviewTuning {
  static constexpr const char* FILE = "shop.json";
  Vector3 cameraPosition{0};
  /// Degrees about X; negative looks down.
  float cameraPitch = 0;
  /// Vertical, in degrees.
  float fieldOfView = 0;
  /// Where the turntable stands, and how it turns (degrees either side, seconds per swing).
  Vector3 standPosition{0};
  Vector3 standEuler{0};
  float turnAmplitude = 0;
  float turnPeriod = 0;
  /// Radius of every ring of the preview coil.
  float ringHeight = 0;
  /// The brush on the turntable, beside the coil.
  Vector3 brushPosition{0};
  Vector3 brushEuler{0};
  float brushScale = 0;
  SW_RECORD_FIELDS(cameraPosition, cameraPitch, fieldOfView, standPosition, standEuler, turnAmplitude, turnPeriod,
                   ringHeight, brushPosition, brushEuler, brushScale)

  void Check(const DataNode& node) const {
    if (!(fieldOfView > 0 && fieldOfView < 180)) node["fieldOfView"].Fail("wants an angle between 0 and 180");
    if (!(turnPeriod > 0)) node["turnPeriod"].Fail("wants a period above 0");
    if (!(ringHeight > 0)) node["ringHeight"].Fail("wants a radius above 0");
    if (!(brushScale > 0)) node["brushScale"].Fail("wants a scale above 0");
  }
};

}  // namespace sw
