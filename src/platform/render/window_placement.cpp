#include "platform/render/display.h"

#include <algorithm>

namespace sw {

DesktopRect PlaceWindow(const DesktopRect& usable, int width, int height, int titleBar) {
  titleBar = std::max(titleBar, 0);
  const int roomWidth = usable.width;
  const int roomHeight = usable.height - titleBar;
  if (width <= 0 || height <= 0) {
    width = Display::DEFAULT_WIDTH;
    height = Display::DEFAULT_HEIGHT;
    if (roomWidth > 0 && roomHeight > 0) {
      // A laptop screen is shorter than the default portrait window: shrink at the same aspect.
      if (static_cast<long>(roomHeight) * width <= static_cast<long>(roomWidth) * height) {
        height = std::min(height, roomHeight);
        width = std::max(1, height * Display::DEFAULT_WIDTH / Display::DEFAULT_HEIGHT);
      } else {
        width = std::min(width, roomWidth);
        height = std::max(1, width * Display::DEFAULT_HEIGHT / Display::DEFAULT_WIDTH);
      }
    }
  }
  DesktopRect r{0, 0, width, height};
  r.x = usable.x + (roomWidth - width) / 2;
  r.y = usable.y + titleBar + (roomHeight - height) / 2;
  // Too big to fit: the title bar and the top-left stay on the area, so the window can be moved.
  r.x = std::max(r.x, usable.x);
  r.y = std::max(r.y, usable.y + titleBar);
  return r;
}

}  // namespace sw
