#pragma once
// Where frames go and where input comes from: a window, a headless GL context, or nothing.
#include "platform/render/graphics_device.h"
#include "platform/render/input_event.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace sw {

/// A rectangle on the desktop in window units, origin top-left.
struct DesktopRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// Where a window sits and the part of its screen that windows may use (no panels or docks).
struct WindowGeometry {
  DesktopRect window;
  DesktopRect usable;
};

/// Where a window of `width` × `height` units goes in `usable`, with a title bar of `titleBar`
/// units above it: a size of 0 asks for the largest that fits at the default portrait aspect
/// (never above the default size); an asked size is kept. Either way the window is centred and
/// its title bar is kept on the usable area.
DesktopRect PlaceWindow(const DesktopRect& usable, int width, int height, int titleBar);

class Display {
 public:
  static constexpr int DEFAULT_WIDTH = 540;
  static constexpr int DEFAULT_HEIGHT = 960;

  /// A resizable, high-DPI aware SDL window with a GL ES 3.0 context (`width` × `height` are
  /// window units; the drawable may have more pixels; 0 × 0 fits the screen, see PlaceWindow).
  /// Null, with the reason logged, when no window can be made. Honours SDL_VIDEODRIVER (e.g. "offscreen").
  static std::unique_ptr<Display> CreateWindow(int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT,
                                               std::string_view title = "Spoolwright", bool vsync = true);
  /// Real GL rendering with no window and no display server (EGL on Mesa), into a backbuffer of
  /// exactly `width` × `height` pixels. Null, with the reason logged, when EGL cannot start.
  static std::unique_ptr<Display> CreateHeadless(int width, int height);
  /// No GL at all: draws only count, read-backs are blank. Never fails.
  static std::unique_ptr<Display> CreateNull(int width, int height);

  virtual ~Display() = default;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  /// Drawable size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual GraphicsDevice& Device() = 0;
  /// Shows the backbuffer (read it back before this) and closes the frame's statistics.
  virtual void Present() = 0;
  /// Appends the events since the last call. Headless and null displays report none.
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
  virtual void SetTitle(std::string_view title) = 0;
  /// A window asks for the new size (its Resize event follows from PollEvents); headless and
  /// null displays change at once.
  virtual void SetSize(int width, int height) = 0;
  /// The window's place on the desktop; none for headless and null displays.
  virtual std::optional<WindowGeometry> Geometry() const { return std::nullopt; }

 protected:
  Display() = default;
};

}  // namespace sw
