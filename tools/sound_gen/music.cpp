/*
 * Each piece is written as a list of notes in beats, then turned into stereo samples by software
 * instruments. The three public functions walk their bars, pick a chord and an eight-bar section,
 * and append notes through Add and AddChord; AddMelody then lays a generated tune over the same
 * chords. Render takes the finished list and mixes one voice per note, calling Sample for one
 * output sample at a time. Random choices come from fixed seeds, so the seeds and the order of
 * draws and notes are part of the result.
 */
#include "music.h"

#include <algorithm>
#include <functional>

namespace sound_gen {
namespace {

constexpr int MusicRate = kMusicRate;
constexpr float MusicDt = 1.0f / MusicRate;

enum class Instrument {
  Pad,
  Piano,
  Pluck,
  Bass,
  Bell,
  Strings,
  Lead,
  Kick,
  Snare,
  Hat,
  Shaker,
  Tom
};

// Times are in beats, so the tempo is applied only in Render. Toms do use the pitch; kick, snare,
// hat and shaker do not.
struct Note {
  float beat;   // start, in beats from the loop start
  float beats;  // held length
  float midi;   // pitch (ignored by most drums)
  float velocity;
  Instrument instrument;
};

// A bar's chord: the voicing played by pads and pianos, and the bass root.
struct Chord {
  std::vector<int> voicing;
  int root;
};

// A bar is always four beats. At 84 bpm a beat lasts 0.714 s, so 32 bars come to about 91.4 s.
struct Song {
  float bpm;
  int bars;
  std::vector<Note> notes;
  float secondsPerBeat() const { return 60.0f / bpm; }
};

// Position from 0 (left) to 1 (right), turned into two gains by Render. Bass, kick and snare take
// the default and stay in the centre.
float Pan(Instrument i) {
  switch (i) {
    case Instrument::Pad:
      return 0.5f;
    case Instrument::Piano:
      return 0.42f;
    case Instrument::Pluck:
      return 0.62f;
    case Instrument::Bell:
      return 0.35f;
    case Instrument::Strings:
      return 0.58f;
    case Instrument::Lead:
      return 0.45f;
    case Instrument::Hat:
      return 0.65f;
    case Instrument::Shaker:
      return 0.3f;
    case Instrument::Tom:
      return 0.4f;
    default:
      return 0.5f;
  }
}

// Seconds a note of this instrument rings after its held length.
float Release(Instrument i) {
  // Render adds this to the held length to decide where the voice stops, so it must cover the
  // envelope used in Sample. Pad, bass, strings and lead also pass it to their envelope as the
  // release.
  switch (i) {
    case Instrument::Pad:
      return 1.2f;
    case Instrument::Piano:
      return 1.0f;
    case Instrument::Bell:
      return 1.6f;
    case Instrument::Pluck:
      return 0.6f;
    case Instrument::Strings:
      return 0.15f;
    case Instrument::Lead:
      return 0.25f;
    case Instrument::Bass:
      return 0.1f;
    default:
      return 0.4f;
  }
}

// One voice's sample at time t (seconds since its start) for a note held `hold` seconds.
// `state` carries filter memory for the note.
struct VoiceState {
  // Counted in cycles, not radians. The slots are detuned oscillators for pad and strings, but
  // carrier and modulator for piano and bell.
  double phase[3] = {0, 0, 0};
  OnePole lp;
  Biquad bq;
  Rng rng{1};
};

// Each call moves the phases and filters on by one sample, so a voice must be called once per
// sample, in order, with its own VoiceState. Calling it at an arbitrary t gives the wrong phase.
float Sample(const Note& n, float f, float t, float hold, VoiceState& v) {
  switch (n.instrument) {
    case Instrument::Pad: {
      const float detune[3] = {0.996f, 1.0f, 1.0045f};
      float s = 0;
      for (int k = 0; k < 3; ++k) {
        v.phase[k] += f * detune[k] * MusicDt;
        s += SoftSawTable().At(v.phase[k]);
      }
      return v.lp.Low(s / 3) * Adsr(t, 0.6f, 0.5f, 0.8f, Release(n.instrument), hold);
    }
    case Instrument::Piano: {
      // Electric piano: a sine modulated at the same frequency, the brightness fading fast.
      v.phase[0] += f * MusicDt;
      v.phase[1] += f * MusicDt;
      // The modulation depth starts at 1.4 and is down to about 0.5 after 0.35 s, leaving nearly a
      // plain sine on long notes.
      float index = 1.4f * std::exp(-t / 0.35f);
      float s = std::sin(kTwoPi * static_cast<float>(v.phase[0]) +
                         index * std::sin(kTwoPi * static_cast<float>(v.phase[1])));
      float amp = Perc(t, 0.003f, 0.9f) * Adsr(t, 0.001f, 0, 1, 0.3f, hold + 0.2f);
      return s * amp;
    }
    case Instrument::Pluck: {
      v.phase[0] += f * MusicDt;
      float s = 0.7f * TriangleTable().At(v.phase[0]) + 0.3f * SineTable().At(v.phase[0] * 2);
      // The held length plays no part in this envelope; it only moves the point where Render stops
      // the voice.
      return s * Perc(t, 0.002f, 0.28f);
    }
    case Instrument::Bell: {
      v.phase[0] += f * MusicDt;
      // A modulator at 3.5 times the pitch puts partials at 2.5 and 4.5 times it, off the harmonic
      // series, which gives the metallic ring. The envelope also scales the modulation, so the
      // tone dulls as it fades.
      v.phase[1] += f * 3.5 * MusicDt;
      float e = Perc(t, 0.004f, 0.8f);
      return std::sin(kTwoPi * static_cast<float>(v.phase[0]) +
                      0.9f * e * std::sin(kTwoPi * static_cast<float>(v.phase[1]))) *
             e;
    }
    case Instrument::Bass: {
      v.phase[0] += f * MusicDt;
      float s = SineTable().At(v.phase[0]) + 0.35f * TriangleTable().At(v.phase[0] * 2);
      // tanh rounds off the peaks and keeps the wave within -1..1 before the envelope is applied.
      return std::tanh(1.3f * s) * Adsr(t, 0.008f, 0.15f, 0.75f, Release(n.instrument), hold);
    }
    case Instrument::Strings: {
      const float detune[2] = {0.997f, 1.003f};
      float s = 0;
      for (int k = 0; k < 2; ++k) {
        v.phase[k] += f * detune[k] * MusicDt;
        s += SoftSawTable().At(v.phase[k]);
      }
      return v.bq.Run(s / 2) * Adsr(t, 0.012f, 0.1f, 0.55f, Release(n.instrument), hold);
    }
    case Instrument::Lead: {
      v.phase[0] += f * (1 + 0.004f * std::sin(kTwoPi * 5.2f * t)) * MusicDt;  // a little vibrato
      float s = 0.6f * SoftSawTable().At(v.phase[0]) + 0.4f * SineTable().At(v.phase[0]);
      return v.bq.Run(s) * Adsr(t, 0.03f, 0.2f, 0.7f, Release(n.instrument), hold);
    }
    case Instrument::Kick: {
      // The frequency falls from 125 Hz towards 45 Hz and is about 74 Hz after 0.04 s. Adding it
      // up in the phase keeps the wave continuous while the pitch slides.
      v.phase[0] += (45 + 80 * std::exp(-t / 0.04f)) * MusicDt;
      return std::sin(kTwoPi * static_cast<float>(v.phase[0])) * Perc(t, 0.001f, 0.16f);
    }
    case Instrument::Snare: {
      v.phase[0] += 185 * MusicDt;
      float tone = std::sin(kTwoPi * static_cast<float>(v.phase[0])) * Perc(t, 0.001f, 0.05f);
      float noise = v.bq.Run(v.rng.Noise()) * Perc(t, 0.001f, 0.11f);
      return 0.5f * tone + 0.8f * noise;
    }
    case Instrument::Tom: {
      // The pitch starts half as high again and settles on the note: MIDI 50, about 147 Hz, begins
      // near 220 Hz.
      v.phase[0] += f * (1 + 0.5f * std::exp(-t / 0.05f)) * MusicDt;
      return std::sin(kTwoPi * static_cast<float>(v.phase[0])) * Perc(t, 0.002f, 0.2f);
    }
    case Instrument::Hat:
      return v.bq.Run(v.rng.Noise()) * Perc(t, 0.0005f, 0.025f);
    case Instrument::Shaker:
      // The envelope has a fixed hold of 0.05 s, so the note's length does not change the sound.
      return v.bq.Run(v.rng.Noise()) * Adsr(t, 0.02f, 0.03f, 0.3f, 0.04f, 0.05f);
  }
  return 0;
}

// Balance between instruments, multiplied by the note's velocity. Render normalizes the finished
// mix, so a change here shifts proportions more than overall loudness.
float Level(Instrument i) {
  switch (i) {
    case Instrument::Pad:
      return 0.16f;
    case Instrument::Piano:
      return 0.22f;
    case Instrument::Pluck:
      return 0.17f;
    case Instrument::Bell:
      return 0.14f;
    case Instrument::Bass:
      return 0.34f;
    case Instrument::Strings:
      return 0.13f;
    case Instrument::Lead:
      return 0.2f;
    case Instrument::Kick:
      return 0.5f;
    case Instrument::Snare:
      return 0.2f;
    case Instrument::Tom:
      return 0.3f;
    case Instrument::Hat:
      return 0.08f;
    case Instrument::Shaker:
      return 0.07f;
  }
  return 0;
}

// Mixes every note into a buffer longer than the loop, adds the room, then wraps the excess round
// to the start. Notes need not be sorted, but their beats must not be negative.
Stereo Render(const Song& song, float roomSeconds, float wet) {
  const float spb = song.secondsPerBeat();
  const std::size_t length = static_cast<std::size_t>(song.bars * 4 * spb * MusicRate);
  // Four seconds of room past the loop end, more than the longest release of 1.6 s, so the reverb
  // can ring on too.
  const std::size_t tail = static_cast<std::size_t>(4.0f * MusicRate);
  Stereo out{Buffer(length + tail, 0.0f), Buffer(length + tail, 0.0f)};
  // Each note gets its own noise sequence, so repeated hats are not identical. Inserting a note
  // shifts the seeds of all notes after it in the list.
  std::uint32_t seed = 77;
  for (const Note& n : song.notes) {
    float hold = n.beats * spb;
    float ring = hold + Release(n.instrument);
    std::size_t start = static_cast<std::size_t>(n.beat * spb * MusicRate);
    // The clamp keeps long rings inside the buffer. A note starting beyond it gets end below start
    // and is skipped by the loop.
    std::size_t end = std::min(out.left.size(), start + static_cast<std::size_t>(ring * MusicRate));
    float f = MidiToHz(n.midi);
    VoiceState v;
    v.rng = Rng(seed++);
    // Only the pad reads this filter. The cutoff follows the pitch, 1100 Hz for a 220 Hz note, and
    // stops rising above 280 Hz.
    v.lp.SetCutoff(std::min(1400.0f, f * 5), MusicRate);
    // The biquad is set per instrument here and run in Sample, so an instrument that starts using
    // it there needs a setting here as well.
    if (n.instrument == Instrument::Strings) v.bq.Set(Biquad::LowPass, 1900, 0.8f, MusicRate);
    if (n.instrument == Instrument::Lead) v.bq.Set(Biquad::LowPass, 1500, 0.9f, MusicRate);
    if (n.instrument == Instrument::Snare) v.bq.Set(Biquad::BandPass, 1900, 0.9f, MusicRate);
    if (n.instrument == Instrument::Hat) v.bq.Set(Biquad::HighPass, 7000, 0.7f, MusicRate);
    if (n.instrument == Instrument::Shaker) v.bq.Set(Biquad::BandPass, 5500, 1.2f, MusicRate);
    float gain = Level(n.instrument) * n.velocity;
    float pan = Pan(n.instrument);
    // Constant-power panning: the squared gains add up to about 2 at any position. Centre gives
    // about 1.0 on both sides, while the pluck at 0.62 gives about 0.80 left and 1.17 right.
    float gl = std::cos(pan * kPi / 2) * 1.414f, gr = std::sin(pan * kPi / 2) * 1.414f;
    for (std::size_t i = start; i < end; ++i) {
      float s = gain * Sample(n, f, static_cast<float>(i - start) * MusicDt, hold, v);
      out.left[i] += gl * s;
      out.right[i] += gr * s;
    }
  }
  // The order matters: reverb first, so that its ring is folded too, and normalizing last, because
  // folding adds samples together and can raise the peak.
  Reverb(out.left, out.right, MusicRate, roomSeconds, wet);
  FoldTail(out.left, length);
  FoldTail(out.right, length);
  // Music sits well under the effects: peaks at -4 dBFS, and the mixer's music group and
  // the player's slider take it from there.
  Normalize(out.left, out.right, 0.63f);
  return out;
}

void Add(Song& s, float beat, float beats, float midi, float velocity, Instrument i) {
  s.notes.push_back({beat, beats, midi, velocity, i});
}

// A chord of the bar for a pad or piano.
void AddChord(Song& s, const Chord& c, float beat, float beats, float velocity, Instrument i,
              int transpose = 0) {
  for (int m : c.voicing) Add(s, beat, beats, static_cast<float>(m + transpose), velocity, i);
}

// Nearest pitch to `near` among the chord's pitch classes, within [lo, hi].
int NearestChordTone(const Chord& c, int near, int lo, int hi) {
  // With no chord tone in the range, near itself is returned, even if it lies outside. On a tie
  // the lower pitch wins, as the scan goes upward: for the chord 57, 60, 64 and near 74, both 72
  // and 76 are two away and 72 is chosen.
  int best = near, bestDist = 1000;
  for (int m = lo; m <= hi; ++m) {
    bool tone = false;
    for (int v : c.voicing) tone = tone || (m - v) % 12 == 0;
    if (tone && std::abs(m - near) < bestDist) {
      best = m;
      bestDist = std::abs(m - near);
    }
  }
  return best;
}

// A melody over `chords` (one per bar) from the scale degrees `scale` (pitch classes),
// phrases of four bars in the pattern A B A B': strong beats land on chord tones, the rest
// move by step, and each phrase ends long on a chord tone.
void AddMelody(Song& s, const std::vector<Chord>& chords, int firstBar, int bars,
               const std::vector<int>& scale, int lo, int hi, Instrument inst, float velocity,
               std::uint32_t seed) {
  // Pairs of start beat and length within one bar. The last pattern is kept for the closing bar of
  // a phrase.
  const std::vector<std::vector<std::pair<float, float>>> rhythms = {
      {{0, 1.5f}, {1.5f, 0.5f}, {2, 2}},
      {{0, 1}, {1, 1}, {2, 1.5f}, {3.5f, 0.5f}},
      {{0.5f, 0.5f}, {1, 1}, {2, 0.5f}, {2.5f, 1.5f}},
      {{0, 3}, {3, 1}},
  };
  auto inScale = [&](int m) {
    for (int p : scale)
      if (((m % 12) + 12) % 12 == p) return true;
    return false;
  };
  // Walks by semitones to the next scale pitch, so 72 going up in {9, 0, 2, 4, 7} gives 74. The
  // scale needs at least one pitch class from 0 to 11, or the loop never ends.
  auto step = [&](int from, int dir) {
    int m = from + dir;
    while (!inScale(m)) m += dir;
    return m;
  };
  for (int phrase = 0; phrase * 4 < bars; ++phrase) {
    // Reseeding and restarting from the middle pitch makes phrases 0 and 2 identical wherever the
    // chords under them repeat as well.
    Rng rng(seed + static_cast<std::uint32_t>(phrase % 2));  // A B A B
    int pitch = (lo + hi) / 2;
    for (int k = 0; k < 4 && phrase * 4 + k < bars; ++k) {
      int bar = firstBar + phrase * 4 + k;
      // The bar counts from the start of the song, so the tune meets the same chord as the
      // accompaniment.
      const Chord& chord = chords[static_cast<std::size_t>(bar) % chords.size()];
      bool last = k == 3;
      const auto& rhythm = last ? rhythms[3] : rhythms[static_cast<std::size_t>(rng.Int(0, 2))];
      for (std::size_t r = 0; r < rhythm.size(); ++r) {
        auto [beat, len] = rhythm[r];
        bool strong = beat == 0 || beat == 2;
        if (strong || (last && r == 0)) {
          // Wanders up to three semitones, then snaps to the chord inside lo..hi.
          pitch = NearestChordTone(chord, pitch + rng.Int(-3, 3), lo, hi);
        } else {
          int dir = rng.Uniform() < 0.5f ? -1 : 1;
          // Turning back within two semitones of an edge keeps steps in range as long as the scale
          // has no gap wider than three semitones: with lo 69, a 72 may still fall to 69, but a 71
          // must rise.
          if (pitch <= lo + 2) dir = 1;
          if (pitch >= hi - 2) dir = -1;
          pitch = step(pitch, dir);
        }
        // The last phrase of the pair answers the first: it ends on the root.
        if (last && r + 1 == rhythm.size() && phrase % 2 == 1)
          pitch = NearestChordTone({{chord.root}, chord.root}, pitch, lo, hi);
        // Notes are cut to 95% of their length to leave a small gap, and weaker beats are played
        // softer.
        Add(s, static_cast<float>(bar * 4) + beat, len * 0.95f, static_cast<float>(pitch),
            velocity * (strong ? 1.0f : 0.85f), inst);
      }
    }
  }
}

}  // namespace

// Section 0 is pad and sparse plucks, 1 adds bass and shaker, 2 adds kick and a piano tune, and 3
// drops the percussion for a bell tune.
Stereo MusicIndoors() {
  Song s{84, 32, {}};
  const std::vector<Chord> chords = {
      {{57, 60, 64}, 45}, {{53, 57, 60}, 41}, {{55, 60, 64}, 48}, {{55, 59, 62}, 43},
      {{57, 60, 64}, 45}, {{53, 57, 60}, 41}, {{53, 57, 62}, 38}, {{56, 59, 64}, 40},
  };
  Rng rng(11);
  for (int bar = 0; bar < s.bars; ++bar) {
    const Chord& c = chords[static_cast<std::size_t>(bar % 8)];
    int section = bar / 8;
    float b0 = static_cast<float>(bar * 4);
    AddChord(s, c, b0, 4, section == 2 ? 0.8f : 1.0f, Instrument::Pad);
    // Arpeggio up through the chord and back, in eighths; sparser in the first section.
    const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    // The first chord gives 69, 72, 76, 72, 69, 76, 72, 76; section 0 keeps every other note, 69,
    // 76, 69, 72.
    for (int e = 0; e < 8; ++e) {
      if (section == 0 && e % 2 == 1) continue;
      int m = c.voicing[static_cast<std::size_t>(order[e])] + 12;
      Add(s, b0 + e * 0.5f, 0.5f, static_cast<float>(m), rng.Range(0.7f, 1.0f), Instrument::Pluck);
    }
    if (section >= 1) {
      Add(s, b0, 1.8f, static_cast<float>(c.root), 1.0f, Instrument::Bass);
      // Octave in even bars, fifth in odd ones: 57 over root 45, then 48 over root 41.
      Add(s, b0 + 2, 1.5f, static_cast<float>(c.root + (bar % 2 ? 7 : 12)), 0.8f, Instrument::Bass);
      Add(s, b0 + 3.5f, 0.5f, static_cast<float>(c.root + 7), 0.6f, Instrument::Bass);
    }
    if (section == 1 || section == 2)
      for (int e = 0; e < 4; ++e) Add(s, b0 + e + 0.5f, 0.25f, 0, 1.0f, Instrument::Shaker);
    if (section == 2) {
      Add(s, b0, 0.5f, 0, 0.7f, Instrument::Kick);
      Add(s, b0 + 2.5f, 0.5f, 0, 0.45f, Instrument::Kick);
    }
  }
  AddMelody(s, chords, 16, 8, {9, 11, 0, 2, 4, 5, 7}, 69, 81, Instrument::Piano, 0.9f, 101);
  AddMelody(s, chords, 24, 8, {9, 0, 2, 4, 7}, 69, 79, Instrument::Bell, 0.7f, 202);
  return Render(s, 2.2f, 0.35f);
}

// Piano runs throughout. Section 0 has pad and shaker, 1 swaps them for bass, hats and drums, 2
// brings the pad back under a bell tune, and 3 drops pad, kick and snare for a plucked tune.
Stereo MusicOutdoors() {
  Song s{100, 32, {}};
  const std::vector<Chord> chords = {
      {{53, 57, 60, 64}, 41},
      {{55, 59, 62, 69}, 43},
      {{52, 55, 59, 62}, 40},
      {{57, 60, 64, 67}, 45},
  };
  Rng rng(12);
  for (int bar = 0; bar < s.bars; ++bar) {
    const Chord& c = chords[static_cast<std::size_t>(bar % 4)];
    int section = bar / 8;
    float b0 = static_cast<float>(bar * 4);
    // Piano comping on 1, the and of 2, and 4.
    AddChord(s, c, b0, 1.2f, 0.9f, Instrument::Piano);
    // Offsets count from zero, so the "and" of 2 is 1.5.
    AddChord(s, c, b0 + 1.5f, 0.9f, 0.7f, Instrument::Piano);
    AddChord(s, c, b0 + 3, 0.9f, 0.75f, Instrument::Piano);
    if (section == 0 || section == 2) AddChord(s, c, b0, 4, 0.8f, Instrument::Pad, 12);
    for (int e = 0; e < 8; ++e)
      Add(s, b0 + e * 0.5f, 0.25f, 0, e % 2 ? 0.6f : 1.0f,
          section == 0 ? Instrument::Shaker : Instrument::Hat);
    if (section >= 1) {
      // Root, octave, fifth, fourth: 41, 53, 48, 46 in the first bar.
      Add(s, b0, 1.4f, static_cast<float>(c.root), 1.0f, Instrument::Bass);
      Add(s, b0 + 1.5f, 0.5f, static_cast<float>(c.root + 12), 0.6f, Instrument::Bass);
      Add(s, b0 + 2, 1.4f, static_cast<float>(c.root + 7), 0.85f, Instrument::Bass);
      Add(s, b0 + 3.5f, 0.5f, static_cast<float>(c.root + 5), 0.6f, Instrument::Bass);
    }
    if (section == 1 || section == 2) {
      Add(s, b0, 0.5f, 0, 0.8f, Instrument::Kick);
      Add(s, b0 + 2, 0.5f, 0, 0.7f, Instrument::Kick);
      Add(s, b0 + 1, 0.5f, 0, 0.6f, Instrument::Snare);
      Add(s, b0 + 3, 0.5f, 0, 0.6f, Instrument::Snare);
    }
  }
  AddMelody(s, chords, 16, 8, {0, 2, 4, 7, 9}, 72, 86, Instrument::Bell, 0.9f, 303);
  AddMelody(s, chords, 24, 8, {0, 2, 4, 5, 7, 9, 11}, 67, 81, Instrument::Pluck, 1.0f, 404);
  return Render(s, 1.8f, 0.3f);
}

Stereo MusicPursuit() {
  Song s{128, 40, {}};
  const std::vector<Chord> chords = {
      {{50, 53, 57}, 38},
      {{50, 53, 58}, 34},
      {{48, 52, 55}, 36},
      {{49, 52, 57}, 33},
  };
  for (int bar = 0; bar < s.bars; ++bar) {
    const Chord& c = chords[static_cast<std::size_t>(bar % 4)];
    int section = bar / 8;  // 0 intro, 1 build, 2-3 chase, 4 breakdown
    float b0 = static_cast<float>(bar * 4);
    // Bass ostinato in eighths: root, root, octave, root, root, octave, root, octave.
    const int pattern[8] = {0, 0, 12, 0, 0, 12, 0, 12};
    // The line sits an octave above the stored root: 38 gives 50, 50, 62, 50, 50, 62, 50, 62.
    for (int e = 0; e < 8; ++e)
      Add(s, b0 + e * 0.5f, 0.4f, static_cast<float>(c.root + 12 + pattern[e]),
          e % 2 ? 0.75f : 1.0f, Instrument::Bass);
    // Sixteenths with the accent halfway through each beat; the breakdown keeps only the eighths.
    for (int q = 0; q < 16; ++q)
      if (section != 4 || q % 2 == 0)
        Add(s, b0 + q * 0.25f, 0.1f, 0, q % 4 == 2 ? 0.9f : 0.5f, Instrument::Hat);
    if (section < 4) {
      for (int q = 0; q < 4; ++q) Add(s, b0 + q, 0.5f, 0, 1.0f, Instrument::Kick);
    } else {
      Add(s, b0, 0.5f, 0, 0.8f, Instrument::Kick);
      AddChord(s, c, b0, 4, 0.9f, Instrument::Pad);
    }
    if (section >= 1 && section <= 3) {
      Add(s, b0 + 1, 0.5f, 0, 1.0f, Instrument::Snare);
      Add(s, b0 + 3, 0.5f, 0, 1.0f, Instrument::Snare);
      // Staccato strings on the off-beats.
      for (int e = 1; e < 8; e += 2)
        AddChord(s, c, b0 + e * 0.5f, 0.3f, e == 3 ? 1.0f : 0.8f, Instrument::Strings, 12);
    }
    // Also true in bar 39, the last one, where the fill leads back to the loop start.
    if (bar % 8 == 7) {
      // A tom fill into the next section.
      const float toms[4] = {50, 47, 43, 40};
      for (int k = 0; k < 4; ++k) Add(s, b0 + 2 + k * 0.5f, 0.4f, toms[k], 0.9f, Instrument::Tom);
    }
  }
  // Sixteen bars from bar 16 cover both chase sections with four phrases.
  AddMelody(s, chords, 16, 16, {2, 4, 5, 7, 9, 10, 0}, 62, 74, Instrument::Lead, 0.9f, 505);
  return Render(s, 1.4f, 0.22f);
}

}  // namespace sound_gen
