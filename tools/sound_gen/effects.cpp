#include "effects.h"

#include <algorithm>

namespace sound_gen {
namespace {

constexpr int R = kEffectRate;
constexpr float Dt = 1.0f / R;

Buffer Silence(float seconds) {
  return Buffer(static_cast<std::size_t>(seconds * R), 0.0f);
}
float T(std::size_t i) {
  return static_cast<float>(i) * Dt;
}

// A damped knock: a sine whose pitch falls from f0 to f1, plus filtered noise, starting at
// `at` seconds. The basis of steps, thuds and clicks.
void AddKnock(Buffer& b, float at, float f0, float f1, float toneDecay, float noiseHz, float noiseQ,
              float noiseDecay, float toneLevel, float noiseLevel, Rng& rng) {
  Biquad bp;
  bp.Set(Biquad::BandPass, noiseHz, noiseQ, R);
  double phase = 0;
  std::size_t start = static_cast<std::size_t>(at * R);
  for (std::size_t i = start; i < b.size(); ++i) {
    float t = T(i - start);
    float f = f1 + (f0 - f1) * std::exp(-t / 0.03f);
    phase += f * Dt;
    float tone = std::sin(kTwoPi * static_cast<float>(phase)) * Perc(t, 0.001f, toneDecay);
    float noise = bp.Run(rng.Noise()) * Perc(t, 0.0005f, noiseDecay);
    b[i] += toneLevel * tone + noiseLevel * noise;
  }
}

// A metallic tick: a few inharmonic partials ringing briefly.
void AddTick(Buffer& b, float at, float hz, float decay, float level) {
  const float ratios[3] = {1.0f, 1.51f, 2.37f};
  std::size_t start = static_cast<std::size_t>(at * R);
  for (std::size_t i = start; i < b.size(); ++i) {
    float t = T(i - start);
    float e = Perc(t, 0.0003f, decay);
    if (e < 1e-4f && t > 0.01f) break;
    float v = 0;
    for (int k = 0; k < 3; ++k)
      v += std::sin(kTwoPi * hz * ratios[k] * t) / static_cast<float>(k + 1);
    b[i] += level * e * v;
  }
}

}  // namespace

Buffer StepHard(int variant) {
  Rng rng(1000 + static_cast<std::uint32_t>(variant));
  Buffer b = Silence(0.24f);
  // Heel, then toe: two knocks a few hundredths apart, each variant a little different.
  float body = rng.Range(95, 125);
  float click = rng.Range(1800, 2600);
  AddKnock(b, 0.0f, body * 1.6f, body, 0.035f, click, 1.2f, 0.012f, 0.7f, 0.9f, rng);
  AddKnock(b, rng.Range(0.035f, 0.055f), body * 1.4f, body * 1.1f, 0.02f, click * 1.3f, 1.5f,
           0.008f, 0.3f, 0.5f, rng);
  FadeEdges(b, R, 0.0005f, 0.05f);
  Normalize(b, 0.5f);
  return b;
}

Buffer StepCrouch(int variant) {
  Rng rng(2000 + static_cast<std::uint32_t>(variant));
  Buffer b = Silence(0.3f);
  // A slow, muffled roll of the foot: low-passed noise swelling and fading, a faint knock.
  Biquad lp;
  lp.Set(Biquad::LowPass, rng.Range(700, 1000), 0.7f, R);
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(i);
    float e = Adsr(t, 0.04f, 0.08f, 0.3f, 0.12f, 0.12f);
    b[i] = lp.Run(rng.Noise()) * e;
  }
  AddKnock(b, 0.03f, 140, 90, 0.03f, 600, 1, 0.01f, 0.3f, 0.2f, rng);
  FadeEdges(b, R, 0.002f, 0.05f);
  Normalize(b, 0.22f);
  return b;
}

Buffer Jump() {
  Rng rng(3001);
  Buffer b = Silence(0.4f);
  // Push-off scuff, then the whoosh of clothes and air rising in pitch.
  AddKnock(b, 0.0f, 160, 100, 0.03f, 1500, 1, 0.015f, 0.6f, 0.6f, rng);
  Biquad bp;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(i);
    if (i % 32 == 0) bp.Set(Biquad::BandPass, 500 + 2500 * t, 1.2f, R);
    b[i] += 0.8f * bp.Run(rng.Noise()) * Adsr(t, 0.08f, 0.1f, 0.4f, 0.15f, 0.2f);
  }
  FadeEdges(b, R, 0.001f, 0.08f);
  Normalize(b, 0.55f);
  return b;
}

Buffer Land() {
  Rng rng(3002);
  Buffer b = Silence(0.45f);
  // Both feet hit almost together, with a body thud and a short scrape.
  AddKnock(b, 0.0f, 110, 55, 0.08f, 900, 0.8f, 0.03f, 1.0f, 0.7f, rng);
  AddKnock(b, 0.025f, 130, 70, 0.06f, 1800, 1.2f, 0.02f, 0.6f, 0.5f, rng);
  Biquad bp;
  bp.Set(Biquad::BandPass, 2500, 0.8f, R);
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] += 0.25f * bp.Run(rng.Noise()) * Adsr(T(i) - 0.03f, 0.01f, 0.05f, 0.2f, 0.1f, 0.08f);
  FadeEdges(b, R, 0.0005f, 0.1f);
  Normalize(b, 0.75f);
  return b;
}

Buffer SlidingDoor() {
  Rng rng(4001);
  Buffer b = Silence(1.4f);
  // Pneumatic hiss and an electric drive that runs up and down, ending in a soft stop.
  Biquad hiss;
  hiss.Set(Biquad::HighPass, 2500, 0.7f, R);
  Biquad motorLp;
  motorLp.Set(Biquad::LowPass, 900, 0.8f, R);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(i);
    float run = Adsr(t, 0.15f, 0.1f, 0.85f, 0.25f, 0.95f);
    float f = 140 + 60 * std::sin(kPi * std::min(t / 1.1f, 1.0f));
    phase += f * Dt;
    float motor = motorLp.Run(SoftSawTable().At(phase)) * run;
    float air = hiss.Run(rng.Noise()) * Adsr(t, 0.02f, 0.3f, 0.3f, 0.4f, 0.8f);
    b[i] = 0.6f * motor + 0.35f * air;
  }
  AddKnock(b, 1.15f, 90, 60, 0.06f, 700, 1, 0.02f, 0.6f, 0.4f, rng);
  FadeEdges(b, R, 0.005f, 0.1f);
  Normalize(b, 0.6f);
  return b;
}

Buffer CreakingDoorLoop() {
  Rng rng(4002);
  const float length = 2.4f;
  Buffer b = Silence(length);
  // Stick-slip friction: a train of clicks whose rate wanders, rung through two wooden
  // resonances. The rate wanders with whole periods over the loop, so it loops cleanly.
  Biquad r1, r2;
  r1.Set(Biquad::BandPass, 520, 6, R);
  r2.Set(Biquad::BandPass, 1350, 8, R);
  Buffer noise(b.size());
  for (float& n : noise) n = 0.02f * rng.Noise();
  // The resonators start from rest: run the loop twice and keep the settled second pass.
  for (int pass = 0; pass < 2; ++pass) {
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
      float t = T(i);
      float rate =
          55 + 25 * std::sin(kTwoPi * t / length) + 12 * std::sin(kTwoPi * 3 * t / length + 1);
      double before = phase;
      phase += rate * Dt;
      float pulse = std::floor(phase) != std::floor(before) ? 1.0f : 0.0f;
      float swell = 0.6f + 0.4f * std::sin(kTwoPi * 2 * t / length);
      float x = pulse * swell + noise[i];
      float y = r1.Run(x) + 0.6f * r2.Run(x);
      if (pass == 1) b[i] = y;
    }
  }
  Normalize(b, 0.45f);
  return b;
}

Buffer AlarmLoop() {
  const float length = 2.0f;
  Buffer b = Silence(length);
  // A two-tone alarm, each tone half a second, band-limited and softened so it carries
  // without grating; phase-continuous across the loop point.
  Biquad lp;
  lp.Set(Biquad::LowPass, 2000, 0.7f, R);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(i);
    float within = std::fmod(t, 0.5f);
    bool high = static_cast<int>(t / 0.5f) % 2 == 0;
    phase += (high ? 880.0 : 660.0) * Dt;
    float gate = std::min({1.0f, within / 0.01f, (0.5f - within) / 0.01f});
    b[i] = lp.Run(SoftSquareTable().At(phase)) * gate;
  }
  // It rings until the scene ends: clear, but well below the effects.
  Normalize(b, 0.3f);
  return b;
}

Buffer KeypadBeep() {
  Buffer b = Silence(0.12f);
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(i);
    float e = Adsr(t, 0.004f, 0.02f, 0.7f, 0.03f, 0.08f);
    b[i] = e * (std::sin(kTwoPi * 1400 * t) + 0.15f * std::sin(kTwoPi * 2800 * t));
  }
  Normalize(b, 0.45f);
  return b;
}

Buffer ErrorBuzz() {
  Buffer b = Silence(0.5f);
  Biquad lp;
  lp.Set(Biquad::LowPass, 1400, 0.7f, R);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(i);
    phase += 150.0 * Dt;
    float gate =
        Adsr(t, 0.005f, 0.01f, 1, 0.02f, 0.17f) + Adsr(t - 0.25f, 0.005f, 0.01f, 1, 0.03f, 0.2f);
    b[i] =
        lp.Run(0.7f * SoftSawTable().At(phase) + 0.3f * SoftSquareTable().At(phase * 0.5)) * gate;
  }
  Normalize(b, 0.5f);
  return b;
}

Buffer ElectroShot() {
  Rng rng(5001);
  Buffer b = Silence(0.6f);
  // A falling FM zap with a crackle of sparks behind it.
  double carrier = 0, modulator = 0;
  Biquad hp;
  hp.Set(Biquad::HighPass, 1500, 0.7f, R);
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(i);
    float f = 180 + 1800 * std::exp(-t / 0.07f);
    modulator += f * 1.41 * Dt;
    float index = 3 * std::exp(-t / 0.15f);
    carrier += f * Dt;
    float zap = std::sin(kTwoPi * static_cast<float>(carrier) +
                         index * std::sin(kTwoPi * static_cast<float>(modulator)));
    float spark = rng.Uniform() < 0.02f * std::exp(-t / 0.25f) * 4 ? rng.Noise() : 0.0f;
    b[i] = 0.7f * zap * Perc(t, 0.002f, 0.12f) +
           0.6f * hp.Run(spark + 0.2f * rng.Noise() * Perc(t, 0.001f, 0.05f));
  }
  FadeEdges(b, R, 0.001f, 0.1f);
  Normalize(b, 0.75f);
  return b;
}

Buffer Reload() {
  Rng rng(5002);
  Buffer b = Silence(0.9f);
  // A battery clicks out, a new one slides in and latches, and the cells charge up.
  AddTick(b, 0.02f, 2300, 0.012f, 0.7f);
  AddKnock(b, 0.03f, 400, 250, 0.01f, 3000, 1.5f, 0.008f, 0.2f, 0.5f, rng);
  Biquad slide;
  slide.Set(Biquad::BandPass, 1600, 1.5f, R);
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] += 0.4f * slide.Run(rng.Noise()) * Adsr(T(i) - 0.22f, 0.03f, 0.05f, 0.6f, 0.04f, 0.1f);
  AddTick(b, 0.38f, 1900, 0.02f, 0.8f);
  AddKnock(b, 0.38f, 300, 180, 0.02f, 2500, 1.2f, 0.01f, 0.3f, 0.6f, rng);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(i) - 0.45f;
    if (t < 0) continue;
    phase += (300 + 700 * std::min(t / 0.35f, 1.0f)) * Dt;
    b[i] += 0.25f * std::sin(kTwoPi * static_cast<float>(phase)) *
            Adsr(t, 0.05f, 0.1f, 0.8f, 0.1f, 0.3f);
  }
  FadeEdges(b, R, 0.001f, 0.05f);
  Normalize(b, 0.55f);
  return b;
}

Buffer StaminaRestore() {
  Buffer b = Silence(1.1f);
  // A rising major arpeggio of soft bells: a reward, never an alarm.
  const float notes[4] = {72, 76, 79, 84};
  for (int n = 0; n < 4; ++n) {
    float f = MidiToHz(notes[n]);
    std::size_t start = static_cast<std::size_t>(n * 0.11f * R);
    for (std::size_t i = start; i < b.size(); ++i) {
      float t = T(i - start);
      float e = Perc(t, 0.005f, 0.35f);
      float bell = std::sin(kTwoPi * f * t + 1.2f * e * std::sin(kTwoPi * f * 3.5f * t));
      b[i] += e * bell * 0.5f;
    }
  }
  FadeEdges(b, R, 0.001f, 0.2f);
  Normalize(b, 0.5f);
  return b;
}

Buffer PhotoShutter() {
  Rng rng(6001);
  Buffer b = Silence(0.45f);
  // Mirror up, shutter, mirror down, then the short whirr of the winder.
  AddTick(b, 0.0f, 3100, 0.008f, 0.8f);
  AddKnock(b, 0.0f, 500, 300, 0.008f, 4000, 1.2f, 0.006f, 0.2f, 0.8f, rng);
  AddTick(b, 0.07f, 2600, 0.01f, 0.9f);
  AddKnock(b, 0.07f, 450, 250, 0.01f, 3500, 1.2f, 0.008f, 0.2f, 0.9f, rng);
  Biquad whirr;
  whirr.Set(Biquad::BandPass, 4200, 2, R);
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(i) - 0.12f;
    float buzz = 0.5f + 0.5f * std::sin(kTwoPi * 90 * t);
    b[i] += 0.35f * whirr.Run(rng.Noise()) * buzz * Adsr(t, 0.01f, 0.05f, 0.7f, 0.05f, 0.18f);
  }
  FadeEdges(b, R, 0.0005f, 0.05f);
  Normalize(b, 0.6f);
  return b;
}

Buffer FallThud() {
  Rng rng(6002);
  Buffer b = Silence(0.55f);
  // An object hits the floor, bounces once and settles.
  AddKnock(b, 0.0f, 140, 65, 0.09f, 800, 0.9f, 0.04f, 1.0f, 0.8f, rng);
  AddKnock(b, 0.17f, 160, 80, 0.05f, 1200, 1, 0.02f, 0.35f, 0.3f, rng);
  AddKnock(b, 0.26f, 170, 90, 0.03f, 1400, 1, 0.015f, 0.12f, 0.12f, rng);
  FadeEdges(b, R, 0.0005f, 0.1f);
  Normalize(b, 0.85f);
  return b;
}

Buffer DialogMurmurLoop() {
  Rng rng(7001);
  const float length = 4.0f;
  Buffer b = Silence(length);
  // Someone talking behind a wall: a voiced buzz with a wandering pitch, shaped into
  // syllables by vowel formants, muffled so no words can be made out. Phrases end in short
  // pauses; the loop starts and ends inside one, so it repeats without a seam.
  struct Vowel {
    float f1, f2;
  };
  const Vowel vowels[5] = {{730, 1090}, {530, 1840}, {390, 1990}, {570, 840}, {440, 1020}};
  struct Syllable {
    float start, length, pitch;
    int vowel;
  };
  std::vector<Syllable> syllables;
  float t = 0.15f;
  while (t < length - 0.4f) {
    int count = rng.Int(3, 6);
    float pitch = rng.Range(115, 150);
    for (int k = 0; k < count && t < length - 0.4f; ++k) {
      float len = rng.Range(0.12f, 0.24f);
      syllables.push_back({t, len, pitch * rng.Range(0.9f, 1.12f), rng.Int(0, 4)});
      t += len + rng.Range(0.01f, 0.05f);
    }
    t += rng.Range(0.25f, 0.45f);
  }
  Biquad f1, f2, muffle;
  muffle.Set(Biquad::LowPass, 1800, 0.7f, R);
  double phase = 0;
  std::size_t s = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float now = T(i);
    while (s + 1 < syllables.size() && now > syllables[s].start + syllables[s].length) ++s;
    const Syllable& syl = syllables[s];
    float local = now - syl.start;
    float env = local >= 0 && local <= syl.length ? std::sin(kPi * local / syl.length) : 0.0f;
    if (i % 64 == 0) {
      // Glide between vowels of neighbouring syllables.
      const Vowel& v = vowels[syl.vowel];
      f1.Set(Biquad::BandPass, v.f1, 5, R);
      f2.Set(Biquad::BandPass, v.f2, 7, R);
    }
    float pitch = syl.pitch * (1 - 0.08f * std::max(local, 0.0f));
    phase += pitch * Dt;
    float glottal = SoftSawTable().At(phase);
    float x = glottal * env;
    b[i] = muffle.Run(f1.Run(x) + 0.5f * f2.Run(x));
  }
  Normalize(b, 0.4f);
  return b;
}

Buffer VehicleEngineLoop() {
  Rng rng(8001);
  const float length = 2.0f;
  Buffer b = Silence(length);
  // A smooth electric-hybrid hum: a firing rate of 45 Hz (90 whole cycles per loop, so the
  // loop point is seamless), its harmonics low-passed, with road rumble under it.
  Biquad lp, rumble;
  lp.Set(Biquad::LowPass, 500, 0.9f, R);
  rumble.Set(Biquad::LowPass, 180, 0.7f, R);
  // Run the filters in for one loop so they start settled, then keep the second pass.
  Buffer noise(b.size());
  for (float& n : noise) n = rng.Noise();
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < b.size(); ++i) {
      float t = T(i);
      double phase = 45.0 * t;
      float wobble = 1 + 0.1f * std::sin(kTwoPi * 2 * t / length * 3);
      float engine = SoftSawTable().At(phase) * 0.6f + SineTable().At(phase * 0.5) * 0.5f;
      float x = lp.Run(engine * wobble) + 0.6f * rumble.Run(noise[i]);
      if (pass == 1) b[i] = x;
    }
  }
  Normalize(b, 0.3f);
  return b;
}

Buffer GeneratorHumLoop() {
  Rng rng(8101);
  const float length = 2.0f;
  Buffer b = Silence(length);
  // A big machine on the mains: 50 Hz and its first harmonics (whole cycles over the loop),
  // a faint turbine whine that swells twice per loop, and a low rumble of air in the hall.
  Biquad rumble, hiss;
  rumble.Set(Biquad::LowPass, 120, 0.7f, R);
  hiss.Set(Biquad::BandPass, 2400, 0.8f, R);
  Buffer noise(b.size());
  for (float& n : noise) n = rng.Noise();
  // Run the filters in for one loop so they start settled, then keep the second pass.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < b.size(); ++i) {
      float t = T(i);
      float swell = 0.75f + 0.25f * std::sin(kTwoPi * 2 * t / length);
      float hum = std::sin(kTwoPi * 50 * t) * 0.5f + std::sin(kTwoPi * 100 * t) * 0.35f +
                  std::sin(kTwoPi * 150 * t) * 0.15f + std::sin(kTwoPi * 250 * t) * 0.05f;
      float whine = std::sin(kTwoPi * 870 * t) * 0.04f * swell;
      float x = hum + whine + 0.5f * rumble.Run(noise[i]) + 0.03f * hiss.Run(noise[i]);
      if (pass == 1) b[i] = x;
    }
  }
  Normalize(b, 0.3f);
  return b;
}

namespace {

// A long, slowly varying noise bed: each layer is band-limited noise whose level breathes
// over whole periods of the loop. Rendered with an extra second that is crossfaded onto the
// start so the loop has no seam.
struct Layer {
  Biquad::Kind kind;
  float hz, q, level;
  int breaths;  // level swells per loop
};

Buffer Bed(float length, std::uint32_t seed, const std::vector<Layer>& layers) {
  Rng rng(seed);
  const float fade = 1.0f;
  Buffer b = Silence(length + fade);
  for (const Layer& layer : layers) {
    Biquad f;
    f.Set(layer.kind, layer.hz, layer.q, R);
    float phase0 = rng.Range(0, kTwoPi);
    for (std::size_t i = 0; i < b.size(); ++i) {
      float t = T(i);
      float breath =
          0.7f + 0.3f * std::sin(kTwoPi * static_cast<float>(layer.breaths) * t / length + phase0);
      b[i] += layer.level * breath * f.Run(rng.Noise());
    }
  }
  CrossfadeLoop(b, static_cast<std::size_t>(length * R), static_cast<std::size_t>(fade * R));
  return b;
}

}  // namespace

Buffer AmbientIndoorLoop() {
  // Ventilation and the hum of machines: air through ducts, a mains hum, a faint whine.
  Buffer b = Bed(20, 9001,
                 {{Biquad::LowPass, 350, 0.7f, 1.0f, 2},
                  {Biquad::BandPass, 900, 1.0f, 0.25f, 3},
                  {Biquad::BandPass, 3000, 2.0f, 0.04f, 5}});
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(i);
    b[i] += 0.02f * std::sin(kTwoPi * 50 * t) + 0.012f * std::sin(kTwoPi * 100 * t) +
            0.003f * std::sin(kTwoPi * 1200 * t);
  }
  Normalize(b, 0.25f);
  return b;
}

Buffer AmbientOutdoorLoop() {
  Rng rng(9002);
  // Wind over a town: gusts of band-passed noise, a distant traffic rumble, and now and then
  // a far-off two-note chirp of a bird.
  const float length = 24;
  Buffer b = Bed(length, 9003,
                 {{Biquad::LowPass, 200, 0.7f, 0.9f, 3},
                  {Biquad::BandPass, 600, 0.8f, 0.5f, 4},
                  {Biquad::BandPass, 1500, 1.2f, 0.12f, 6}});
  for (float at = 2.5f; at < length - 1.5f; at += rng.Range(3.5f, 6.0f)) {
    float f = rng.Range(2800, 3800);
    for (int note = 0; note < 2; ++note) {
      std::size_t start = static_cast<std::size_t>((at + note * 0.13f) * R);
      for (std::size_t i = start; i < start + static_cast<std::size_t>(0.09f * R) && i < b.size();
           ++i) {
        float t = T(i - start);
        float sweep = f * (note == 0 ? 1 + t * 2 : 1.1f - t * 1.5f);
        b[i] += 0.015f * std::sin(kTwoPi * sweep * t) * std::sin(kPi * t / 0.09f);
      }
    }
  }
  Normalize(b, 0.25f);
  return b;
}

}  // namespace sound_gen
