#pragma once

#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// The game's one random number generator (a Mersenne twister), shared by all
// gameplay code so that a seed reproduces a whole run. It starts from a
// nondeterministic seed; InitState makes it repeatable. Main thread only.
class Random {
 public:
  // Restarts the sequence: the same seed gives the same numbers afterwards.
  static void InitState(uint32_t seed);

  // A whole number in [min, max): max itself is never returned, so Range(0, n)
  // picks an index of n items. An empty range (max <= min) returns min; callers
  // that index a list still check that it is not empty.
  static int Range(int min, int max);
  // A float in [min, max], both ends included; the ends may come in either order.
  static float Range(float min, float max);
  // A float in [0, 1], both ends included.
  static float value();

  // Uniform over the volume of the unit ball / area of the unit disc.
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  // Uniform over the unit sphere's surface (length 1).
  static Vector3 onUnitSphere();
  // Uniform over all rotations.
  static Quaternion rotationUniform();

 private:
  static uint32_t NextBits();
};

}  // namespace engine
