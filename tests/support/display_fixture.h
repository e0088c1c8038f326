#pragma once
// A fresh engine drawing on a display the test picks (none: a run with no drawing device), with the
// shipped tuning, for the tests of pictures the game makes without booting it.
#include "platform/components/renderers.h"
#include "platform/core/engine.h"
#include "platform/render/display.h"
#include "support/tuning_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace sw::test {

class EngineWithDisplay : public ::testing::Test {
 protected:
  void Start(std::unique_ptr<Display> d) {
    LoadShippedTuning();
    display = std::move(d);
    engine = std::make_unique<Engine>();
    if (display) SceneRenderer::SetDevice(&display->Device());
  }
  void TearDown() override {
    engine.reset();
    display.reset();
  }
  std::unique_ptr<Display> display;
  std::unique_ptr<Engine> engine;
};

}  // namespace sw::test
