#pragma once
// A display with no window and no GL, for logic tests and tools.
#include "platform/backends/null/null_graphics_device.h"
#include "platform/render/display.h"

namespace sw {

class NullDisplay final : public Display {
 public:
  NullDisplay(int width, int height) : width_(width), height_(height), device_(width, height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  GraphicsDevice& Device() override { return device_; }
  void Present() override { device_.EndFrame(); }
  void PollEvents(std::vector<InputEvent>&) override {}
  void SetTitle(std::string_view) override {}
  void SetSize(int width, int height) override;

 private:
  int width_;
  int height_;
  NullGraphicsDevice device_;
};

}  // namespace sw
