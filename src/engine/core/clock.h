#pragma once

#include <chrono>

namespace engine {

// Where a frame's real elapsed time comes from. The window uses the wall
// clock; tests and the headless runner step a fixed amount per frame.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds of real time since the previous call (the first call: since creation).
  virtual double Advance() = 0;
};

class FixedStepClock : public Clock {
 public:
  explicit FixedStepClock(double step) : step_(step) {}
  double Advance() override { return step_; }
  void step(double s) { step_ = s; }

 private:
  double step_;
};

class WallClock : public Clock {
 public:
  double Advance() override {
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return dt;
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace engine
