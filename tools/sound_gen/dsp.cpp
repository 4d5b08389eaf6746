/*
 * Computes envelopes, wavetables, filter coefficients and reverb, and finishes rendered sample
 * buffers. The envelopes depend only on time, and the shared wavetables are built on first use and
 * then only read. Filters and reverb lines carry state from one sample to the next, so samples
 * must be fed in order. The finishing steps change a whole buffer in place, and normalizing
 * belongs last because it works from the measured peak.
 */
#include "dsp.h"

#include <algorithm>

namespace sound_gen {

float Adsr(float t, float attack, float decay, float sustain, float release, float hold) {
  if (t < 0) return 0;
  auto held = [&](float u) {
    // An attack of zero never gets here for u >= 0, so it causes no division by zero.
    if (u < attack) return u / attack;
    u -= attack;
    if (u < decay) return 1 - (1 - sustain) * (u / decay);
    return sustain;
  };
  if (t < hold) return held(t);
  float r = t - hold;
  if (r >= release) return 0;
  // Release starts from the level reached at `hold`, so a note let go during its attack doesn't
  // jump. With sustain 0.3 and release 0.12, the level 0.06 s after a settled hold is 0.15.
  return held(hold) * (1 - r / release);
}

float Perc(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

Wavetable::Wavetable(const std::vector<float>& harmonics, int size)
    : table_(static_cast<std::size_t>(size) + 1), size_(size) {
  float peak = 0;
  for (int i = 0; i < size; ++i) {
    double v = 0;
    for (std::size_t h = 0; h < harmonics.size(); ++h)
      v += harmonics[h] * std::sin(2 * 3.14159265358979 * static_cast<double>(h + 1) * i / size);
    table_[static_cast<std::size_t>(i)] = static_cast<float>(v);
    peak = std::max(peak, std::abs(static_cast<float>(v)));
  }
  for (float& v : table_) v /= peak;
  // The extra last entry repeats the first, so At can read i + 1 at the end of the cycle without
  // wrapping.
  table_[static_cast<std::size_t>(size)] = table_[0];
}

const Wavetable& SineTable() {
  static Wavetable t({1});
  return t;
}
const Wavetable& SoftSawTable() {
  static Wavetable t([] {
    std::vector<float> h;
    for (int n = 1; n <= 12; ++n) h.push_back(1.0f / static_cast<float>(n));
    return h;
  }());
  return t;
}
const Wavetable& SoftSquareTable() {
  // Slot h holds harmonic h + 1, so the zeros are the even harmonics.
  static Wavetable t({1, 0, 1 / 3.0f, 0, 1 / 5.0f, 0, 1 / 7.0f, 0, 1 / 9.0f, 0, 1 / 11.0f});
  return t;
}
const Wavetable& TriangleTable() {
  static Wavetable t({1, 0, -1 / 9.0f, 0, 1 / 25.0f, 0, -1 / 49.0f});
  return t;
}

void Biquad::Set(Kind kind, float hz, float q, int rate) {
  float w = kTwoPi * hz / static_cast<float>(rate);
  float cw = std::cos(w), sw = std::sin(w);
  float alpha = sw / (2 * q);
  float a0 = 1 + alpha;
  float b0, b1, b2;
  switch (kind) {
    case LowPass:
      b0 = (1 - cw) / 2;
      b1 = 1 - cw;
      b2 = (1 - cw) / 2;
      break;
    case BandPass:
      b0 = alpha;
      b1 = 0;
      b2 = -alpha;
      break;
    default:
      b0 = (1 + cw) / 2;
      b1 = -(1 + cw);
      b2 = (1 + cw) / 2;
      break;
  }
  // Dividing by a0 here spares Run that step. The sample history is left alone, so a running
  // filter can be retuned.
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2 * cw / a0;
  a2_ = (1 - alpha) / a0;
}

namespace {

struct Comb {
  std::vector<float> line;
  std::size_t pos = 0;
  float feedback = 0, damp = 0.3f, store = 0;
  float Run(float x) {
    float y = line[pos];
    // Low-passes what is fed back, so high frequencies die away sooner than low ones.
    store = y * (1 - damp) + store * damp;
    line[pos] = x + store * feedback;
    pos = (pos + 1) % line.size();
    return y;
  }
};

struct AllPass {
  std::vector<float> line;
  std::size_t pos = 0;
  float Run(float x) {
    float b = line[pos];
    float y = b - x;
    line[pos] = x + b * 0.5f;
    pos = (pos + 1) % line.size();
    return y;
  }
};

void ReverbSide(Buffer& b, int rate, float roomSeconds, float wet, float spread) {
  const float combMs[4] = {29.7f, 37.1f, 41.1f, 43.7f};
  const float allMs[2] = {5.0f, 1.7f};
  Comb combs[4];
  AllPass alls[2];
  for (int i = 0; i < 4; ++i) {
    float ms = combMs[i] * spread;
    combs[i].line.assign(static_cast<std::size_t>(ms * 0.001f * static_cast<float>(rate)), 0.0f);
    // Feedback that makes each comb fall by 60 dB over the room time.
    combs[i].feedback = std::pow(0.001f, ms * 0.001f / roomSeconds);
  }
  for (int i = 0; i < 2; ++i)
    alls[i].line.assign(
        static_cast<std::size_t>(allMs[i] * spread * 0.001f * static_cast<float>(rate)), 0.0f);
  for (float& s : b) {
    // A quarter of the input goes to the four combs because their outputs are summed.
    float x = s * 0.25f;
    float y = 0;
    for (Comb& c : combs) y += c.Run(x);
    for (AllPass& a : alls) y = a.Run(y);
    s += wet * y;
  }
}

}  // namespace

void Reverb(Buffer& left, Buffer& right, int rate, float roomSeconds, float wet) {
  ReverbSide(left, rate, roomSeconds, wet, 1.0f);
  // Delays 3.7% longer (29.7 ms becomes 30.8 ms) make the right tail differ from the left.
  ReverbSide(right, rate, roomSeconds, wet, 1.037f);
}

float Peak(const Buffer& b) {
  float p = 0;
  for (float s : b) p = std::max(p, std::abs(s));
  return p;
}

float Rms(const Buffer& b) {
  double sum = 0;
  for (float s : b) sum += static_cast<double>(s) * s;
  return b.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(b.size())));
}

void Normalize(Buffer& b, float peak) {
  float p = Peak(b);
  if (p > 0)
    for (float& s : b) s *= peak / p;
}

void Normalize(Buffer& left, Buffer& right, float peak) {
  // One gain for both sides keeps the stereo balance.
  float p = std::max(Peak(left), Peak(right));
  if (p <= 0) return;
  for (float& s : left) s *= peak / p;
  for (float& s : right) s *= peak / p;
}

void FoldTail(Buffer& b, std::size_t length) {
  // The modulo wraps a tail longer than the loop: with length 4 and 10 samples, 4 to 7 land on 0
  // to 3, and 8 and 9 on 0 and 1.
  for (std::size_t i = length; i < b.size(); ++i) b[(i - length) % length] += b[i];
  b.resize(length);
}

void CrossfadeLoop(Buffer& b, std::size_t length, std::size_t fade) {
  for (std::size_t i = 0; i < fade && length + i < b.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(fade);
    // At i = 0 the result is b[length], the sample that followed the loop's last one, so the wrap
    // is continuous. Halfway, both gains are about 0.707.
    b[i] = b[i] * std::sin(t * kPi / 2) + b[length + i] * std::cos(t * kPi / 2);
  }
  b.resize(length);
}

void FadeEdges(Buffer& b, int rate, float inSeconds, float outSeconds) {
  std::size_t in =
      std::min(b.size(), static_cast<std::size_t>(inSeconds * static_cast<float>(rate)));
  std::size_t out =
      std::min(b.size(), static_cast<std::size_t>(outSeconds * static_cast<float>(rate)));
  // Clamping the fade to the buffer keeps short sounds in bounds; the first sample becomes exactly
  // zero.
  for (std::size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i)
    b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace sound_gen
