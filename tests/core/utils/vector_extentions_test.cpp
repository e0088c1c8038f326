/*
 * Replacing one component yields a new vector: the const inputs stay as built, so every
 * expectation starts from the same values.
 */
#include "core/utils/vector_extentions.h"

#include <gtest/gtest.h>

using namespace sw;

TEST(VectorExtentions, SettersReplaceOneComponentAndKeepTheOthers) {
  const Vector3 v(1, 2, 3);
  EXPECT_EQ(VectorExtentions::SetX(v, 9), Vector3(9, 2, 3));
  EXPECT_EQ(VectorExtentions::SetY(v, 9), Vector3(1, 9, 3));
  EXPECT_EQ(VectorExtentions::SetZ(v, 9), Vector3(1, 2, 9));

  const Vector2 w(4, 5);
  EXPECT_EQ(VectorExtentions::SetX(w, -1), Vector2(-1, 5));
  EXPECT_EQ(VectorExtentions::SetY(w, -1), Vector2(4, -1));
}
