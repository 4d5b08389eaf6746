/*
 * Evaluates a colour ramp from two independent key lists. Evaluate calls Locate once per non-empty
 * list to get two neighbouring indices and a blend factor, then mixes rgb and alpha separately.
 * Locate relies on sorted keys, which SetKeys ensures by sorting after it stores the lists.
 */
#include "engine/math/gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Index pair and blend factor for `time` along keys sorted by time (keys non-empty).
template <typename Key>
void Locate(const std::vector<Key>& keys, float time, size_t& i0, size_t& i1, float& t) {
  i0 = i1 = 0;
  t = 0;
  if (std::isnan(time) || time <= keys.front().time) return;
  if (time >= keys.back().time) {
    i0 = i1 = keys.size() - 1;
    return;
  }
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float v, const Key& k) { return v < k.time; });
  i1 = static_cast<size_t>(it - keys.begin());
  // The early returns rule out both ends, so a key exists on either side. Keys at 0 and 0.5 with
  // time 0.125 give t = 0.25.
  i0 = i1 - 1;
  float span = keys[i1].time - keys[i0].time;
  t = span > 0 ? (time - keys[i0].time) / span : 1.0f;
}

}  // namespace

Color Gradient::Evaluate(float time) const {
  Color out = Color::white();
  size_t i0, i1;
  float t;
  if (!colorKeys.empty()) {
    Locate(colorKeys, time, i0, i1, t);
    Color c = Color::LerpUnclamped(colorKeys[i0].color, colorKeys[i1].color, t);
    out.r = c.r;
    out.g = c.g;
    out.b = c.b;
  }
  if (!alphaKeys.empty()) {
    Locate(alphaKeys, time, i0, i1, t);
    out.a = alphaKeys[i0].alpha + (alphaKeys[i1].alpha - alphaKeys[i0].alpha) * t;
  }
  return out;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  colorKeys = std::move(colors);
  alphaKeys = std::move(alphas);
  SortKeys();
}

void Gradient::SortKeys() {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  // Stability matters for keys sharing a time, which form a hard edge: past the first key, the
  // ramp blends up to the earlier of the pair and continues from the later one.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
}

}  // namespace engine
