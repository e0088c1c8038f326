#pragma once
// assets/data/coil.json: the coil's layout, its spin and the winding's growth.
#include "platform/anim/animation_curve.h"
#include "platform/storage/data_file.h"
#include "platform/storage/record_fields.h"

namespace sw {

struct CoilLayout {
  int ringCount = 0;
  float spacing = 0;
  /// Radius of a bare ring.
  float coreRadius = 0;
  /// How far a spool body's core stands above a bare ring: bare rings hide inside it, so only
  /// wound thread shows over the empty core.
  float coreCover = 0;
  int segments = 0;
  /// Placeholder target of every ring until levels carry their own targets.
  float defaultTargetHeight = 0;
  SW_RECORD_FIELDS(ringCount, spacing, coreRadius, coreCover, segments, defaultTargetHeight)

  float span() const { return spacing * static_cast<float>(ringCount); }
  float RingX(int i) const { return -0.5f * span() + spacing * (static_cast<float>(i) + 0.5f); }
  void Check(const DataNode& node) const {
    if (ringCount < 1) node["ringCount"].Fail("wants at least one ring");
    if (!(spacing > 0)) node["spacing"].Fail("wants a width above 0");
    if (!(coreRadius > 0)) node["coreRadius"].Fail("wants a radius above 0");
    if (!(coreCover > 0)) node["coreCover"].Fail("wants a height above 0, or bare rings show through the core");
    if (segments < 3) node["segments"].Fail("wants at least 3 segments");
  }
};

/// The coil's spin (CoilRotation).
struct RotationTuning {
  float maxRotationSpeed = 0;  // degrees per second
  AnimationCurve increaseCurve;
  float increaseDuration = 0;  // seconds
  AnimationCurve decreaseCurve;
  float decreaseDuration = 0;
  SW_RECORD_FIELDS(maxRotationSpeed, increaseCurve, increaseDuration, decreaseCurve, decreaseDuration)

  void Check(const DataNode& node) const {
    if (!(increaseDuration > 0)) node["increaseDuration"].Fail("wants a duration above 0");
    if (!(decreaseDuration > 0)) node["decreaseDuration"].Fail("wants a duration above 0");
  }
};

/// The winding under the thread (ThreadRaycaster).
struct WindingTuning {
  float sizeIncrementation = 0;
  float activeRadius = 0;
  float brushRadius = 0;
  float maxHeight = 0;
  AnimationCurve maxHeightCurve;
  float deltaTargetHeightMinCoeff = 0;
  float deltaTargetHeightBorder = 0;
  AnimationCurve targetHeightCurve;
  AnimationCurve targetHeightOverCurve;
  SW_RECORD_FIELDS(sizeIncrementation, activeRadius, brushRadius, maxHeight, maxHeightCurve, deltaTargetHeightMinCoeff,
                   deltaTargetHeightBorder, targetHeightCurve, targetHeightOverCurve)

  void Check(const DataNode& node) const {
    if (!(maxHeight > 0)) node["maxHeight"].Fail("wants a height above 0");
  }
};

struct CoilTuning {
  static constexpr const char* FILE = "coil.json";
  CoilLayout layout;
  RotationTuning rotation;
  WindingTuning winding;
  /// Seconds the coil takes to stand up when the decoration stage starts.
  float finishDuration = 0;
  SW_RECORD_FIELDS(layout, rotation, winding, finishDuration)
};

}  // namespace sw
