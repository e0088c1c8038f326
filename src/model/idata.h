#pragma once

namespace sw {

/// Marker of a record handed to a screen when it is shown.
class IData {
 public:
  virtual ~IData() = default;
};

}  // namespace sw
