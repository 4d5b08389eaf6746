#pragma once

#include "dsp.h"

// The three music loops, stereo at kMusicRate. Each loops seamlessly: the reverb and the
// releases that ring past the end are folded back onto the start.
namespace sound_gen {

inline constexpr int kMusicRate = 22050;

struct Stereo {
  Buffer left, right;
};

Stereo MusicIndoors();   // A minor, 84 bpm, calm and watchful, 32 bars (~91 s)
Stereo MusicOutdoors();  // F lydian / C major, 100 bpm, open and easy, 32 bars (~77 s)
Stereo MusicPursuit();   // D minor, 128 bpm, driving but soft-edged, 40 bars (75 s)

}  // namespace sound_gen
