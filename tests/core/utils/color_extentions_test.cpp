/*
 * Checks that each colour setter replaces only its own channels: SetA with 1 on (0.1, 0.2, 0.3,
 * 0.4) changes just the last, and Set replaces all four.
 */
#include "core/utils/color_extentions.h"

#include <gtest/gtest.h>

using namespace sw;

TEST(ColorExtentions, SettersReplaceTheirChannelsAndKeepTheOthers) {
  const Color c(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(ColorExtentions::SetA(c, 1), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(ColorExtentions::SetR(c, 1), Color(1, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(ColorExtentions::SetG(c, 1), Color(0.1f, 1, 0.3f, 0.4f));
  EXPECT_EQ(ColorExtentions::SetB(c, 1), Color(0.1f, 0.2f, 1, 0.4f));
  EXPECT_EQ(ColorExtentions::Set(c, 0.5f, 0.6f, 0.7f, 0.8f), Color(0.5f, 0.6f, 0.7f, 0.8f));
}
