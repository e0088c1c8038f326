#pragma once
#include "platform/components/collider.h"
#include "platform/core/engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace sw::test {

/// A fresh engine per test; Step runs frames at a fixed 1/60 s unless told otherwise.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    Physics::Install(PhysicsWorld::CreateBullet());
  }
  void TearDown() override { engine.reset(); }
  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine->Frame(dt);
  }
  std::unique_ptr<Engine> engine;
};

}  // namespace sw::test
