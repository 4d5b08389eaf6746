#pragma once

namespace engine {

// The current world's clock readings, in seconds. Game time (`time`,
// `deltaTime`) follows the time scale; unscaled and real time do not.
struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  // Settings that are not finite are refused with a log line and change nothing.
  static void fixedDeltaTime(float seconds);
  // Caps a frame's delta, and the fixed steps one frame may run at any time scale.
  static float maximumDeltaTime();
  static void maximumDeltaTime(float seconds);
  static float time();
  static float unscaledTime();
  static float fixedTime();
  static double timeAsDouble();
  static float realtimeSinceStartup();
  static int frameCount();
  static float timeScale();
  static void timeScale(float scale);  // negative values read as 0
  // True while FixedUpdate and the physics step run.
  static bool inFixedTimeStep();
};

// What Time reads; one per world.
struct TimeState {
  double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
  float deltaTime = 0, unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1;
  int frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0;
};

}  // namespace engine
