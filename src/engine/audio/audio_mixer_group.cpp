/*
 * Keeps a group's volume in decibels and converts it to linear gain, multiplied up through its
 * ancestors. A changed volume raises the mixer's revision.
 */
#include "engine/audio/audio_mixer_group.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"

namespace engine {

namespace {
constexpr float kSilentDb = -80.0f;
constexpr float kMaxDb = 20.0f;
}  // namespace

float DecibelsToGain(float decibels) {
  if (!(decibels > kSilentDb)) return 0.0f;  // also catches NaN
  // -20 dB gives 0.1, and 0 dB gives 1.
  return std::pow(10.0f, std::min(decibels, kMaxDb) / 20.0f);
}

AudioMixerGroup::AudioMixerGroup(AudioMixer* mixer, AudioMixerGroup* parent, std::string name)
    : mixer_(mixer), parent_(parent), name_(std::move(name)) {
  path_ = parent ? parent->path_ + "/" + name_ : name_;
}

void AudioMixerGroup::volume(float decibels) {
  if (std::isnan(decibels)) return;
  float v = std::clamp(decibels, kSilentDb, kMaxDb);
  // Compared after clamping, so asking for 30 at 20 leaves the revision alone.
  if (v == volumeDb_) return;
  volumeDb_ = v;
  ++mixer_->revision_;
}

float AudioMixerGroup::ownGain() const {
  return DecibelsToGain(volumeDb_);
}

float AudioMixerGroup::gain() const {
  float g = 1.0f;
  // One silent ancestor makes the whole product 0.
  for (const AudioMixerGroup* group = this; group; group = group->parent_) g *= group->ownGain();
  return g;
}

}  // namespace engine
