/*
 * Checks the plan that splits batches of opaque shapes into distance bands, drawn nearest first.
 * Each planned draw is a run of shapes from one batch, and a flag marks the last draw of a band. A
 * shared helper replays a plan against its batches, and a table of cases adds the expected number
 * of filled bands.
 */
#include "engine/render/draw_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

using engine::DrawBatch;
using engine::Matrix4x4;
using engine::OpaqueDraw;
using engine::PlanOpaqueDraws;

// Only distances matter to these tests, so every model is the identity. The models are sized
// first, because the distances are moved from afterwards.
DrawBatch Batch(std::vector<float> distances) {
  DrawBatch b;
  b.models.assign(distances.size(), Matrix4x4::identity());
  b.distances = std::move(distances);
  return b;
}

// Every shape once, runs within their batch, and no band reaching nearer
// than the one before it.
void ExpectEveryShapeOnceBandByBand(const std::vector<DrawBatch>& batches,
                                    const std::vector<OpaqueDraw>& draws) {
  std::vector<std::vector<int>> drawn(batches.size());
  for (size_t i = 0; i < batches.size(); ++i) drawn[i].assign(batches[i].models.size(), 0);
  // bandMax is the farthest distance seen so far; previousMax is its value when the last band
  // closed. If the first band holds 1 and 2, previousMax becomes 2 and later shapes may not be
  // nearer than that. Starting at minus infinity lets the first band hold anything.
  float bandMax = -std::numeric_limits<float>::infinity(), previousMax = bandMax;
  for (const OpaqueDraw& d : draws) {
    // These fatal checks guard the indexing below.
    ASSERT_LT(d.batch, batches.size());
    ASSERT_GT(d.count, 0u);
    ASSERT_LE(d.first + d.count, batches[d.batch].models.size());
    for (size_t k = d.first; k < d.first + d.count; ++k) {
      ++drawn[d.batch][k];
      float dist = batches[d.batch].distances[k];
      EXPECT_GE(dist, previousMax) << "a far band drew before a nearer one";
      bandMax = std::max(bandMax, dist);
    }
    if (d.endsBand) previousMax = bandMax;
  }
  // A count of 0 is a skipped shape, and 2 one drawn twice.
  for (const auto& b : drawn)
    for (int n : b) EXPECT_EQ(n, 1);
  if (!draws.empty()) {
    EXPECT_TRUE(draws.back().endsBand);
  }
}

TEST(PlanOpaqueDraws, BandsGoNearestFirstAndDrawEveryShapeOnce) {
  struct Case {
    const char* name;
    std::vector<std::vector<float>> batches;
    int bands;
    // Can be below bands: six shapes all at distance 5 fill one band of three, and two shapes fill
    // two of eight.
    size_t bandCount;  // bands that get shapes
  };
  const Case cases[] = {
      {"one band draws each batch whole", {{1, 2, 9}, {3, 4}}, 1, 1},
      {"two batches spread over four bands", {{1, 3, 5, 7}, {2, 4, 6, 8}}, 4, 4},
      {"a batch only near, one only far", {{1, 2, 3}, {50, 60, 70}}, 2, 2},
      {"ties stay in one band", {{5, 5, 5, 5}, {5, 5}}, 3, 1},
      {"more bands than shapes", {{1}, {2}}, 8, 2},
      {"an empty batch", {{}, {4, 1e6f}}, 2, 2},
      {"nothing to draw", {}, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DrawBatch> batches;
    for (const auto& d : c.batches) batches.push_back(Batch(d));
    std::vector<OpaqueDraw> draws = PlanOpaqueDraws(batches, c.bands);
    ExpectEveryShapeOnceBandByBand(batches, draws);
    // Each filled band has exactly one closing draw, so counting the flags counts the bands.
    EXPECT_EQ(static_cast<size_t>(std::count_if(draws.begin(), draws.end(),
                                                [](const OpaqueDraw& d) { return d.endsBand; })),
              c.bandCount);
    // Within a band, batches keep their order.
    for (size_t i = 1; i < draws.size(); ++i) {
      if (!draws[i - 1].endsBand) {
        // Strictly rising, so a batch also gets at most one run per band.
        EXPECT_LT(draws[i - 1].batch, draws[i].batch);
      }
    }
  }
}

TEST(PlanOpaqueDraws, ShapesWithoutDistancesAreStillDrawn) {
  // A batch made by hand, with no distances: all of it goes in the last band.
  DrawBatch bare;
  bare.models.assign(3, Matrix4x4::identity());
  std::vector<DrawBatch> batches = {Batch({1, 2, 3, 4}), bare};
  std::vector<OpaqueDraw> draws = PlanOpaqueDraws(batches, 2);
  // Counts shapes directly, as the helper above reads a distance for every shape and this batch
  // has none.
  size_t bareDrawn = 0;
  for (const OpaqueDraw& d : draws)
    if (d.batch == 1) bareDrawn += d.count;
  EXPECT_EQ(bareDrawn, 3u);
}

}  // namespace
