#pragma once

namespace sw {

/// The weights of the three measures of progress and the fixed bonus on top of their mean.
struct CoilProgressCalculationSettings {
  float _formResultWeight = 5;
  float _colorResultWeight = 1;
  float _decorResultWeight = 1;
  /// Distance in the coil root's local x/y at which a decoration scores 0.
  float _decorAvailableDistance = 1;
  float _additionalResultValue = 0.1f;

  float FormResultWeight() const { return _formResultWeight; }
  float ColorResultWeight() const { return _colorResultWeight; }
  float DecorResultWeight() const { return _decorResultWeight; }
  float DecorAvailableDistance() const { return _decorAvailableDistance; }
  float AdditionalResultValue() const { return _additionalResultValue; }
};

}  // namespace sw
