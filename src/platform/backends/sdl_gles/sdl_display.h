#pragma once
// The desktop window: SDL2 with a GL ES 3.0 context; the mouse stands in for a finger.
#include "platform/backends/sdl_gles/gles_graphics_device.h"
#include "platform/backends/sdl_gles/sdl_input_translator.h"
#include "platform/render/display.h"

#include <SDL2/SDL.h>

#include <memory>
#include <string_view>

namespace sw {

class SdlDisplay final : public Display {
 public:
  /// Null, with SDL's reason logged, when no window or GL ES 3 context can be made.
  static std::unique_ptr<SdlDisplay> Create(int width, int height, std::string_view title, bool vsync);
  ~SdlDisplay() override;

  int Width() const override { return drawableWidth_; }
  int Height() const override { return drawableHeight_; }
  GraphicsDevice& Device() override { return *device_; }
  void Present() override;
  void PollEvents(std::vector<InputEvent>& out) override;
  void SetTitle(std::string_view title) override;
  void SetSize(int width, int height) override;
  std::optional<WindowGeometry> Geometry() const override;

 private:
  SdlDisplay() = default;
  void MakeCurrent();
  /// Re-reads window and drawable sizes; appends Resize when the drawable changed.
  void UpdateGeometry(std::vector<InputEvent>* out);
  /// The first screen's area for windows (without panels and docks), or its whole bounds.
  static DesktopRect UsableArea();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoInitialised_ = false;
  bool mouseCaptured_ = false;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  DesktopRect usable_;
  SdlInputTranslator input_;
  std::unique_ptr<GlesGraphicsDevice> device_;
};

}  // namespace sw
