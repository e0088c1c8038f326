#pragma once

namespace sw {

/// How the rings of the active colour shine until they are painted.
struct RecolorStageSettings {
  /// Shine factor change per second (the factor runs 0 -> 1 -> 0 ...).
  float _colorFactorChangeSpeed = 1.0f;
  /// White added to every channel of a target ring at factor 0 ...
  float _startAdditionIntencity = 0.1f;
  /// ... and at factor 1.
  float _endAdditionIntencity = 0.2f;

  float ColorFactorChangeSpeed() const { return _colorFactorChangeSpeed; }
  float StartAdditionIntencity() const { return _startAdditionIntencity; }
  float EndAdditionIntencity() const { return _endAdditionIntencity; }
};

}  // namespace sw
