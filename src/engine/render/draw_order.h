#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/render_frame.h"

namespace engine {

// One instanced draw call: a run of one opaque batch's shapes.
struct OpaqueDraw {
  size_t batch = 0;             // index into the pass's opaque batches
  size_t first = 0, count = 0;  // the run within that batch's shapes
  // The last draw of a distance band: a software rasteriser can start on the
  // band while the next one is being sent.
  bool endsBand = false;
};

// The order to draw `batches` (shapes of each nearest first, as
// BuildCameraPass leaves them) roughly front to back: `bands` bands of
// distance with about as many shapes each, the nearest band first, and in
// each band one draw per batch that has shapes there, in batch order. Every
// shape is drawn once; empty bands are left out.
std::vector<OpaqueDraw> PlanOpaqueDraws(const std::vector<DrawBatch>& batches, int bands);

}  // namespace engine
