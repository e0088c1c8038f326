#pragma once
// assets/data/decorations.json: the decoration stage, the decal palette and the stage hints.
#include "platform/core/math.h"
#include "platform/storage/data_file.h"
#include "platform/storage/record_fields.h"

#include <string>

namespace sw {

struct DecorationTuning {
  static constexpr const char* FILE = "decorations.json";
  /// Coil-root x/y distance within which the help snaps a held decoration onto its place.
  float helpRadius = 0;
  /// The player's group; "easy" gets the help.
  std::string groupName;
  /// x min, y min, x max, y max as fractions of the screen.
  Vector4 keepInView{0};
  float recolorHintDelay = 0;
  float recolorHintStartDelay = 0;
  float decorationHintDelay = 0;
  float decorationHintStartDelay = 0;
  SW_RECORD_FIELDS(helpRadius, groupName, keepInView, recolorHintDelay, recolorHintStartDelay, decorationHintDelay,
                   decorationHintStartDelay)

  void Check(const DataNode& node) const {
    if (!(helpRadius >= 0)) node["helpRadius"].Fail("wants a radius of 0 or more");
    if (!(keepInView.x >= 0 && keepInView.x < keepInView.z && keepInView.z <= 1 && keepInView.y >= 0 &&
          keepInView.y < keepInView.w && keepInView.w <= 1))
      node["keepInView"].Fail("wants 0 <= x min < x max <= 1 and 0 <= y min < y max <= 1");
    for (auto [key, value] : {std::pair{"recolorHintDelay", recolorHintDelay},
                              {"recolorHintStartDelay", recolorHintStartDelay},
                              {"decorationHintDelay", decorationHintDelay},
                              {"decorationHintStartDelay", decorationHintStartDelay}})
      if (!(value >= 0)) node[key].Fail("wants seconds, 0 or more");
  }
};

}  // namespace sw
