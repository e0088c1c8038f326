#pragma once
// One headless GL ES context for a whole suite of tests that look at real pixels: creating one and
// compiling its programs is the slow part. A machine that cannot start one skips the suite.
#include "platform/render/display.h"

#include <gtest/gtest.h>

namespace sw::test {

template <int WIDTH, int HEIGHT>
class HeadlessDisplaySuite : public ::testing::Test {
 protected:
  /// Every test starts on the back buffer cleared to `clear` and ends by presenting it.
  explicit HeadlessDisplaySuite(const Color& clear) : clear_(clear) {}

  static void SetUpTestSuite() { display_ = Display::CreateHeadless(WIDTH, HEIGHT).release(); }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "EGL cannot start a headless GL ES 3 context on this machine";
    Device().BeginPass(nullptr);
    Device().Clear(true, true, clear_);
  }
  void TearDown() override {
    if (display_) display_->Present();
  }

  static GraphicsDevice& Device() { return display_->Device(); }

  inline static Display* display_ = nullptr;

 private:
  Color clear_;
};

}  // namespace sw::test
