/*
 * Answers the game's clock questions from the current world's TimeState, so the readings belong to
 * that world and not to the process. Getters read it afresh on every call; setters check their
 * value before storing it, and a refused value leaves the old setting in place.
 */
#include "engine/core/time.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {
TimeState& T() {
  return World::Current().time();
}

// An infinite or NaN setting would poison every clock reading after it.
bool Finite(const char* what, float value) {
  if (std::isfinite(value)) return true;
  Debug::Log(std::string("Time.") + what + " refused: " + std::to_string(value) +
             " is not a finite number");
  return false;
}
}  // namespace

float Time::deltaTime() {
  const TimeState& t = T();
  // Code shared by Update and FixedUpdate can scale by deltaTime in both: it gets the fixed step's
  // length inside a step and the frame's outside.
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
  return T().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
  return T().fixedDeltaTime;
}
void Time::fixedDeltaTime(float seconds) {
  if (Finite("fixedDeltaTime", seconds) && seconds > 0) T().fixedDeltaTime = seconds;
}
float Time::maximumDeltaTime() {
  return T().maximumDeltaTime;
}
void Time::maximumDeltaTime(float seconds) {
  if (Finite("maximumDeltaTime", seconds) && seconds > 0) T().maximumDeltaTime = seconds;
}
float Time::time() {
  const TimeState& t = T();
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
double Time::timeAsDouble() {
  return T().time;
}
float Time::unscaledTime() {
  return static_cast<float>(T().unscaledTime);
}
float Time::fixedTime() {
  return static_cast<float>(T().fixedTime);
}
float Time::realtimeSinceStartup() {
  return static_cast<float>(T().realtime);
}
int Time::frameCount() {
  return T().frameCount;
}
float Time::timeScale() {
  return T().timeScale;
}
void Time::timeScale(float scale) {
  // Negative scales are stored as 0, so -2 stops game time rather than running it backwards.
  if (Finite("timeScale", scale)) T().timeScale = scale > 0 ? scale : 0;
}
bool Time::inFixedTimeStep() {
  return T().inFixedStep;
}

}  // namespace engine
