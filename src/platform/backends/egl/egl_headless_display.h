#pragma once
// Headless display: an EGL context on Mesa with no window and no display server; frames go to
// the device's own framebuffer object of exactly the requested size.
#include "platform/backends/sdl_gles/gles_graphics_device.h"
#include "platform/render/display.h"

#include <EGL/egl.h>

#include <memory>

namespace sw {

class EglHeadlessDisplay final : public Display {
 public:
  /// Null, with the reason logged, when EGL or GL ES 3 is not available.
  static std::unique_ptr<EglHeadlessDisplay> Create(int width, int height);
  ~EglHeadlessDisplay() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  GraphicsDevice& Device() override { return *device_; }
  void Present() override;
  void PollEvents(std::vector<InputEvent>&) override {}
  void SetTitle(std::string_view) override {}
  void SetSize(int width, int height) override;

 private:
  EglHeadlessDisplay() = default;
  void MakeCurrent();
  void WaitForFrameInFlight();

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
  GLsync inFlight_ = nullptr;  // the frame presented last, until it is drawn
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<GlesGraphicsDevice> device_;
};

}  // namespace sw
