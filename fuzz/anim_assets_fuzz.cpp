// Feeds arbitrary bytes to the animator controller and timeline readers: each
// returns an asset or one error, never a crash or a half-built asset. Whatever
// they accept is then played for a few frames of very different lengths, so
// that a state the loader lets through but playback cannot count shows here.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/anim/animator_controller_loader.h"
#include "engine/anim/animator_playback.h"
#include "engine/anim/timeline_loader.h"
#include "engine/anim/timeline_playhead.h"
#include "engine/anim/timeline_sampling.h"

namespace {

constexpr float kFrames[] = {0, 1.0f / 60, 1.0f / 60, 0.25f, 1.0f / 3, 1.0f / 30, 0, 2.0f};

void PlayController(const engine::AnimatorController& controller) {
  engine::AnimatorPlayback playback(
      std::shared_ptr<const engine::AnimatorController>(&controller, [](auto*) {}));
  engine::AnimatorStepResult step;
  for (int frame = 0; frame < static_cast<int>(std::size(kFrames)); ++frame) {
    // Every parameter moved each frame, so conditions of every kind are crossed.
    for (int p = 0; p < static_cast<int>(controller.parameters.size()); ++p) {
      playback.SetFloat(p, static_cast<float>(frame) * 0.5f - 1.0f);
      playback.SetInteger(p, frame % 3);
      playback.SetBool(p, frame % 2 == 0);
      if (frame % 3 == 0) playback.SetTrigger(p);
    }
    playback.Step(kFrames[frame], step);
    for (int layer = 0; layer < playback.layerCount(); ++layer) {
      (void)playback.CurrentStateInfo(layer);
      (void)playback.NextStateInfo(layer);
    }
  }
  if (playback.layerCount() > 0) playback.Play(0, 0, 0.5f);
  playback.Step(1.0f / 60, step);
}

void PlayTimeline(const engine::TimelineAsset& timeline) {
  engine::TimelinePlayhead playhead;
  playhead.Play();
  for (float dt : kFrames) {
    const engine::TimelinePlayhead::Span span =
        playhead.Advance(dt, timeline.duration, engine::DirectorWrapMode::Loop);
    if (!span.evaluate) continue;
    const auto at = static_cast<float>(span.to);
    for (const engine::TimelineTrack& track : timeline.tracks) {
      (void)engine::ActivationAt(track, at, timeline.duration);
      if (!track.localPosition.empty()) (void)SampleCurve(track.localPosition, at, track.ease);
      if (!track.localRotation.empty()) (void)SampleCurve(track.localRotation, at, track.ease);
      if (!track.localScale.empty()) (void)SampleCurve(track.localScale, at, track.ease);
      if (!track.values.empty()) (void)SampleCurve(track.values, at, track.ease);
      for (const engine::TimelineFloatParameter& p : track.floatParameters) {
        if (!p.curve.empty()) (void)SampleCurve(p.curve, at);
      }
      for (const engine::TimelineSignal& signal : track.signals) {
        (void)engine::Reached(signal.time, span.from, span.to, span.includeFrom);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view json(reinterpret_cast<const char*>(data), size);
  auto controller = engine::ParseAnimatorController(json, "fuzz.json");
  if (!controller && controller.error().message.empty()) std::abort();  // a refusal says why
  if (controller) PlayController(**controller);
  auto timeline = engine::ParseTimeline(json, "fuzz.json");
  if (!timeline && timeline.error().message.empty()) std::abort();
  if (timeline) PlayTimeline(**timeline);
  return 0;
}
