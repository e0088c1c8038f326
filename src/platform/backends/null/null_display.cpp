/*
 * Builds the window-less display and resizes it: a bad starting side becomes 1, while a bad later
 * size is ignored.
 */
#include "platform/backends/null/null_display.h"

namespace sw {

std::unique_ptr<Display> Display::CreateNull(int width, int height) {
  return std::make_unique<NullDisplay>(width > 0 ? width : 1, height > 0 ? height : 1);
}

void NullDisplay::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  device_.SetBackbufferSize(width, height);
}

}  // namespace sw
