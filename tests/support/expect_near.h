/*
 * Lets tests compare two vectors or two colours in one call, with a default tolerance of 1e-4 for
 * vectors and a tighter 1e-5 for colours, alpha included.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace testing_support {

// Component-wise closeness, reporting each component that is off.
inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

inline void ExpectNear(engine::Color a, engine::Color b, float eps = 1e-5f) {
  EXPECT_NEAR(a.r, b.r, eps);
  EXPECT_NEAR(a.g, b.g, eps);
  EXPECT_NEAR(a.b, b.b, eps);
  EXPECT_NEAR(a.a, b.a, eps);
}

}  // namespace testing_support
