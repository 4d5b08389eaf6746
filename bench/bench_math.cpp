/*
 * Times rotating a vector by a quaternion, feeding each result into the next rotation so the
 * operations form a dependent chain.
 */
#include <benchmark/benchmark.h>

#include "engine/math/quaternion.h"

using engine::Quaternion;
using engine::Vector3;

static void BM_Math_QuaternionRotateVector(benchmark::State& state) {
  Quaternion q = Quaternion::Euler(10, 20, 30);
  Vector3 v{1, 2, 3};
  for (auto _ : state) {
    v = q * v;
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_Math_QuaternionRotateVector);
