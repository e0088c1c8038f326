/*
 * Gives coil tests the engine fixture plus a shortcut for building a row of test rings, which
 * passes its arguments on to MakeTestRings.
 */
#pragma once
#include "coil/coil.h"
#include "support/engine_fixture.h"
#include "support/ring_fixture.h"

namespace sw::test {

class CoilTest : public EngineTest {
 protected:
  std::vector<DeformElement*> MakeRings(int count, float spacing, float radius, Transform* parent = nullptr,
                                        float scale = 1.0f) {
    return MakeTestRings(count, spacing, radius, parent, scale);
  }
};

}  // namespace sw::test
