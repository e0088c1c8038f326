#pragma once
// The shipped tuning files, for tests that build content without booting the game.
#include "content/tuning/tuning.h"

#include <gtest/gtest.h>

namespace sw::test {

inline void LoadShippedTuning() {
  std::optional<std::string> error = Tuning::Load(SPOOLWRIGHT_ASSETS_DIR);
  ASSERT_FALSE(error) << *error;
}

}  // namespace sw::test
