/*
 * Pools the distances of all batches, cuts them into bands of about equal count, then walks the
 * bands from near to far, giving each batch's next run of shapes as one draw.
 */
#include "engine/render/draw_order.h"

#include <algorithm>
#include <limits>

namespace engine {

std::vector<OpaqueDraw> PlanOpaqueDraws(const std::vector<DrawBatch>& batches, int bands) {
  std::vector<float> all;
  for (const DrawBatch& b : batches) all.insert(all.end(), b.distances.begin(), b.distances.end());
  std::sort(all.begin(), all.end());
  bands = std::max(1, bands);
  // Band k holds the distances from limits[k] up to, not including, limits[k + 1].
  std::vector<float> limits;
  limits.push_back(-std::numeric_limits<float>::infinity());
  // Limits are quantiles of the sorted distances: 10 shapes in 4 bands cut at indices 2, 5 and 7.
  // With fewer shapes than bands some limits repeat, which makes empty bands.
  for (int k = 1; k < bands && !all.empty(); ++k)
    limits.push_back(all[all.size() * static_cast<size_t>(k) / static_cast<size_t>(bands)]);
  limits.push_back(std::numeric_limits<float>::infinity());

  std::vector<OpaqueDraw> draws;
  std::vector<size_t> done(batches.size(), 0);  // shapes of each batch drawn so far
  for (size_t k = 0; k + 1 < limits.size(); ++k) {
    bool any = false;
    for (size_t i = 0; i < batches.size(); ++i) {
      const std::vector<float>& d = batches[i].distances;
      size_t n = batches[i].models.size();
      // The last band takes all that remains; the others rely on `d` being sorted for the binary
      // search.
      size_t end = k + 2 == limits.size()
                       ? n
                       : static_cast<size_t>(std::lower_bound(d.begin(), d.end(), limits[k + 1]) -
                                             d.begin());
      end = std::clamp(end, done[i], n);
      if (end == done[i]) continue;
      draws.push_back({i, done[i], end - done[i], false});
      done[i] = end;
      any = true;
    }
    // `any` also guards back() against an empty list.
    if (any) draws.back().endsBand = true;
  }
  return draws;
}

}  // namespace engine
