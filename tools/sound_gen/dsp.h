#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// Small signal-processing kit for the sound generator: deterministic noise, envelopes,
// band-limited wavetables, filters, a reverb, and the finishing steps (loop seams, levels).
namespace sound_gen {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2 * kPi;

using Buffer = std::vector<float>;

// xorshift32: the same seed gives the same sounds on every machine and build.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  float Uniform() { return static_cast<float>(Next() >> 8) / 16777216.0f; }  // [0, 1)
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  float Noise() { return Uniform() * 2 - 1; }
  int Int(int lo, int hiInclusive) {
    return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hiInclusive - lo + 1));
  }

 private:
  std::uint32_t state_;
};

inline float MidiToHz(float note) {
  return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}
inline float DbToGain(float db) {
  return std::pow(10.0f, db / 20.0f);
}

// Attack-decay-sustain-release level at time t (seconds) of a note held for `hold` seconds.
float Adsr(float t, float attack, float decay, float sustain, float release, float hold);
// A percussive envelope: linear attack, then exponential decay with time constant `decay`.
float Perc(float t, float attack, float decay);

// One cycle of a waveform from its harmonic amplitudes, read with linear interpolation.
// Built once; harmonics past what the highest played note allows are left out by design.
class Wavetable {
 public:
  explicit Wavetable(const std::vector<float>& harmonics, int size = 2048);
  // phase in cycles (any value; wraps)
  float At(double phase) const {
    double p = (phase - std::floor(phase)) * size_;
    int i = static_cast<int>(p);
    float f = static_cast<float>(p - i);
    return table_[static_cast<std::size_t>(i)] * (1 - f) +
           table_[static_cast<std::size_t>(i + 1)] * f;
  }

 private:
  std::vector<float> table_;
  int size_;
};

const Wavetable& SineTable();
const Wavetable& SoftSawTable();     // 12 harmonics, 1/n
const Wavetable& SoftSquareTable();  // odd harmonics to 11, 1/n
const Wavetable& TriangleTable();

// One-pole low-pass; cutoff in Hz.
class OnePole {
 public:
  void SetCutoff(float hz, int rate) { a_ = 1 - std::exp(-kTwoPi * hz / static_cast<float>(rate)); }
  float Low(float x) { return y_ += a_ * (x - y_); }
  float High(float x) { return x - Low(x); }

 private:
  float a_ = 1, y_ = 0;
};

// RBJ biquad: low-pass, band-pass (constant peak) or high-pass.
class Biquad {
 public:
  enum Kind { LowPass, BandPass, HighPass };
  void Set(Kind kind, float hz, float q, int rate);
  float Run(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A small Schroeder reverb (4 combs, 2 all-passes per side), adding `wet` of the room to
// the dry signal in place. Stereo via slightly different delays per side.
void Reverb(Buffer& left, Buffer& right, int rate, float roomSeconds, float wet);

// Scales so the loudest sample is `peak`.
void Normalize(Buffer& b, float peak);
void Normalize(Buffer& left, Buffer& right, float peak);
float Peak(const Buffer& b);
float Rms(const Buffer& b);

// Makes a loop of `length` samples from a longer render: what rang past the end is folded
// onto the start, so the loop point is seamless (used for music with reverb tails).
void FoldTail(Buffer& b, std::size_t length);
// Makes a loop of `length` samples from length + fade samples by crossfading the extra
// onto the start (equal power: for noise-like material).
void CrossfadeLoop(Buffer& b, std::size_t length, std::size_t fade);
// Short linear fades at the ends so one-shots start and stop without clicks.
void FadeEdges(Buffer& b, int rate, float inSeconds, float outSeconds);

}  // namespace sound_gen
