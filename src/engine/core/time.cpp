#include "engine/core/time.h"

#include "engine/core/world.h"

namespace engine {
namespace {
TimeState& T() {
  return World::Current().time();
}
}  // namespace

float Time::deltaTime() {
  const TimeState& t = T();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
  return T().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
  return T().fixedDeltaTime;
}
void Time::fixedDeltaTime(float seconds) {
  if (seconds > 0) T().fixedDeltaTime = seconds;
}
float Time::maximumDeltaTime() {
  return T().maximumDeltaTime;
}
void Time::maximumDeltaTime(float seconds) {
  if (seconds > 0) T().maximumDeltaTime = seconds;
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
  T().timeScale = scale > 0 ? scale : 0;
}
bool Time::inFixedTimeStep() {
  return T().inFixedStep;
}

}  // namespace engine
