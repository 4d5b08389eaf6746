#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nav/funnel.h"

using engine::Vector3;
using engine::detail::Portal;
using engine::detail::StraightenPath;

// Portals are given as a traveller sees them: left end, right end (x to the right, z upwards,
// so heading +z the left is -x).
TEST(NavFunnel, StraightCorridorNeedsNoCorner) {
  std::vector<Portal> portals = {{{-1, 0, 1}, {1, 0, 1}}, {{-1, 0, 2}, {1, 0, 2}}};
  Vector3 out[8];
  ASSERT_EQ(StraightenPath({0, 0, 0}, {0.5f, 0, 3}, portals, out), 2);
}

TEST(NavFunnel, BendsRoundTheInnerCornerOfAnL) {
  // Up a corridor along +z (x -1..1), then right along +x at z 4..6: the inner corner is (1, 4).
  std::vector<Portal> portals = {
      {{-1, 0, 2}, {1, 0, 2}},
      {{-1, 0, 4}, {1, 0, 4}},
      {{1, 0, 6}, {1, 0, 4}},
      {{3, 0, 6}, {3, 0, 4}},
  };
  Vector3 out[8];
  int n = StraightenPath({0, 0, 0}, {5, 0, 5}, portals, out);
  ASSERT_EQ(n, 3);
  EXPECT_FLOAT_EQ(out[1].x, 1);
  EXPECT_FLOAT_EQ(out[1].z, 4);
}

TEST(NavFunnel, ZigZagTouchesBothSides) {
  // Openings alternate left and right: the route must bend at each inner end.
  std::vector<Portal> portals = {
      {{-3, 0, 2}, {-1, 0, 2}},
      {{1, 0, 4}, {3, 0, 4}},
  };
  Vector3 out[8];
  int n = StraightenPath({0, 0, 0}, {0, 0, 6}, portals, out);
  ASSERT_EQ(n, 4);
  EXPECT_FLOAT_EQ(out[1].x, -1);
  EXPECT_FLOAT_EQ(out[2].x, 1);
}

TEST(NavFunnel, CornerHeightsComeFromThePortals) {
  // Up through a raised opening at z = 2, then right through one at x = 3: the route bends at the
  // right end of the first and the lower end of the second.
  std::vector<Portal> portals = {{{-1, 1.5f, 2}, {1, 1.5f, 2}}, {{3, 1.5f, 5}, {3, 1.5f, 3}}};
  Vector3 out[8];
  int n = StraightenPath({0, 0, 0}, {6, 3, 4}, portals, out);
  ASSERT_EQ(n, 4);
  EXPECT_FLOAT_EQ(out[1].x, 1);
  EXPECT_FLOAT_EQ(out[1].y, 1.5f);
  EXPECT_FLOAT_EQ(out[2].z, 3);
  EXPECT_FLOAT_EQ(out[2].y, 1.5f);
  EXPECT_FLOAT_EQ(out[3].y, 3);
}

TEST(NavFunnel, StartOnAPortalEndStillFinishes) {
  // The start sits exactly on the shared end of every portal (a fan round one vertex).
  std::vector<Portal> portals = {
      {{0, 0, 0}, {1, 0, 1}}, {{0, 0, 0}, {0, 0, 1.5f}}, {{0, 0, 0}, {-1, 0, 1}}};
  Vector3 out[8];
  int n = StraightenPath({0, 0, 0}, {-2, 0, 0.5f}, portals, out);
  EXPECT_GE(n, 2);
  EXPECT_LE(n, 5);
  EXPECT_FLOAT_EQ(out[n - 1].x, -2);
}

TEST(NavFunnel, PortalsInLineWithTheApexBendAtTheNearEnd) {
  // Out of a door (south), east along the foot of a wall at z = 14.4, then north up a street
  // whose entrance lies on that same line: seen from the bend at the door the entrance has no
  // width, and the route must turn at its near end (92.6, 14.4), not run on to its far one.
  // The ends as the mesh gives them, off the line by float rounding (neighbouring tiles work out
  // their corners from their own cells).
  std::vector<Portal> portals = {
      {{79.4000015f, 0, 16}, {78.8000031f, 0, 16}},
      {{79.4000015f, 0, 14.4000006f}, {78.8000031f, 0, 14.4000006f}},
      {{80.4000015f, 0, 14.4000015f}, {80.4000015f, 0, 6.00000048f}},
      {{92.6000061f, 0, 14.4000006f}, {102.200005f, 0, 14.4000006f}},
      {{92.6000061f, 0, 24.6000004f}, {101.000008f, 0, 24.6000004f}},
      {{92.6000061f, 0, 25.3999996f}, {101.000008f, 0, 25.3999996f}},
      {{92.6000061f, 0, 28}, {101.000008f, 0, 28}},
      {{102.200005f, 0, 35.7999992f}, {102.200005f, 0, 28}},
      {{102.200005f, 0, 35.7999992f}, {107.400002f, 0, 35.7999992f}},
  };
  Vector3 out[16];
  const int n = StraightenPath({85.8899994f, 0, 16}, {111.300003f, 0, 49.4000015f}, portals, out);
  ASSERT_LE(n, 16);
  float length = 0;
  for (int i = 1; i < n; ++i) length += Vector3::Distance(out[i - 1], out[i]);
  EXPECT_LT(length, 61.0f);
  bool turnsAtTheNearEnd = false;
  for (int i = 0; i < n; ++i)
    turnsAtTheNearEnd |= std::fabs(out[i].x - 92.6f) < 1e-3f && std::fabs(out[i].z - 14.4f) < 1e-3f;
  EXPECT_TRUE(turnsAtTheNearEnd);
}
