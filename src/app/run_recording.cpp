/*
 * Writes a run's input as a text recording and plays one back frame for frame. The settings come
 * first and are checked on reading; after them the recorder, as the input system's tap, writes
 * input calls, step lengths and screen sizes under the current frame number. On playback
 * InputPlayer applies calls and sizes by those numbers while PlaybackClock returns the recorded
 * steps. BeforeFrame has to be called ahead of each tick, or entries land under the wrong frame.
 */
#include "run_recording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/input/input_system.h"
#include "game/state_snapshot/game_state.h"

namespace app {
namespace {

// The codes must stay among those UseRecordedSettings accepts; a language added here has to be
// added there too.
std::string LanguageCode(engine::SystemLanguage language) {
  switch (language) {
    case engine::SystemLanguage::English:
      return "en";
    case engine::SystemLanguage::Russian:
      return "ru";
    case engine::SystemLanguage::Spanish:
      return "es";
    case engine::SystemLanguage::Other:
      break;
  }
  return "other";
}

// 17 significant digits bring a double back exactly: 1/60 is written as 0.016666666666666666 and
// read as the same value. A shorter 0.0166667 would replay with a different step.
std::string Exact(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Names the setting but not the file; RunHeadless puts the recording's path in front.
engine::Error SettingError(const std::string& key, const std::string& why) {
  return engine::MakeError("setting " + key + " " + why);
}

}  // namespace

engine::InputRecording RecordingSettings(const RunOptions& options, std::uint32_t seed) {
  engine::InputRecording r;
  // Without --lang the device's language is recorded, so a replay on a machine set to another
  // language still runs in the first one's.
  const std::string lang = options.lang.empty()
                               ? LanguageCode(engine::Application::systemLanguage())
                               : LanguageCode(engine::Application::ParseLanguage(options.lang));
  // An empty scene is written as "0", the build index it stands for, because an empty setting
  // would be refused as missing.
  r.settings = {{"scene", options.scene.empty() ? "0" : options.scene},
                {"fixed-dt", Exact(options.fixedDt)},
                {"seed", std::to_string(seed)},
                {"lang", lang},
                {"offline", options.offline ? "1" : "0"}};
  return r;
}

// On an error `options` may already hold some of the recorded values, so the caller must not run
// with it.
engine::Result<void> UseRecordedSettings(const engine::InputRecording& r, RunOptions& options) {
  for (const char* key : {"scene", "fixed-dt", "seed", "lang", "offline"})
    if (r.Setting(key).empty()) return SettingError(key, "is missing");
  options.scene = r.Setting("scene");
  const std::string dt = r.Setting("fixed-dt");
  char* end = nullptr;
  options.fixedDt = std::strtod(dt.c_str(), &end);
  // The loop above has ruled out empty text, so testing the end is enough to know that the whole
  // text was a number.
  if (*end != '\0' || !std::isfinite(options.fixedDt) || options.fixedDt < kMinFixedDt ||
      options.fixedDt > kMaxFixedDt)
    return SettingError("fixed-dt", "\"" + dt + "\" is not a frame length the game runs at");
  const std::string seed = r.Setting("seed");
  const unsigned long long value = std::strtoull(seed.c_str(), &end, 10);
  // strtoull accepts a minus sign and wraps the value round, so some negative texts would come out
  // as small seeds; the sign is tested by itself. A number too large for it comes back as its
  // maximum, which the range test refuses.
  if (*end != '\0' || seed[0] == '-' || value > std::numeric_limits<std::uint32_t>::max())
    return SettingError("seed", "\"" + seed + "\" is not a 32-bit seed");
  options.seed = static_cast<std::uint32_t>(value);
  const std::string lang = r.Setting("lang");
  if (lang != "en" && lang != "ru" && lang != "es" && lang != "other")
    return SettingError("lang", "\"" + lang + "\" is not en, ru, es or other");
  options.lang = lang;
  const std::string offline = r.Setting("offline");
  if (offline != "0" && offline != "1") return SettingError("offline", "must be 0 or 1");
  options.offline = offline == "1";
  // The scripted player seeds the game again once its scene is loaded.
  if (const std::string reseed = r.Setting("reseed"); !reseed.empty()) {
    // Checked like the seed. A recording without this setting is valid and leaves options.reseed
    // alone.
    const unsigned long long again = std::strtoull(reseed.c_str(), &end, 10);
    if (*end != '\0' || reseed[0] == '-' || again > std::numeric_limits<std::uint32_t>::max())
      return SettingError("reseed", "\"" + reseed + "\" is not a 32-bit seed");
    options.reseed = static_cast<std::uint32_t>(again);
  }
  return {};
}

InputRecorder::InputRecorder(const std::string& path, engine::InputSystem& input)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc), input_(&input) {}

engine::Result<std::unique_ptr<InputRecorder>> InputRecorder::Open(
    const std::string& path, const engine::InputRecording& settings, engine::InputSystem& input) {
  std::unique_ptr<InputRecorder> recorder(new InputRecorder(path, input));
  // Written and flushed at once, so a path that cannot be written is reported before the game
  // runs.
  recorder->out_ << engine::WriteInputRecording(settings);
  recorder->out_.flush();
  if (!recorder->out_) return engine::MakeError("cannot write the recording", path);
  // The tap is a plain pointer to the recorder; End or the destructor must take it off before the
  // recorder is gone.
  input.SetTap(recorder.get());
  return recorder;
}

InputRecorder::~InputRecorder() {
  // After End the pointer is null, so an input system that may be gone by now is not touched.
  if (input_) input_->SetTap(nullptr);
}

void InputRecorder::BeforeFrame(int framesDone) {
  // Flushing once a frame leaves the input of the finished frames in the file if the game crashes.
  out_.flush();
  frame_ = framesDone;
}

void InputRecorder::NoteScreen() {
  // The interface lays itself out on the screen: a tap lands on what was there.
  if (engine::Screen::width() != width_ || engine::Screen::height() != height_) {
    width_ = engine::Screen::width();
    height_ = engine::Screen::height();
    out_ << engine::ScreenLine(frame_, width_, height_);
  }
}

void InputRecorder::Step(double seconds) {
  out_ << engine::StepLine(frame_, seconds);
}

double PlaybackClock::Advance() {
  const auto& steps = recording_.steps;
  double seconds = fixedDt_;
  // At most one step is used per call, and a frame without one lasts fixedDt_. With steps for
  // frames 3 and 7, frames 4 to 6 get the fixed length. The steps must be in rising frame order:
  // one for a frame already passed would never match and would hold up those after it.
  if (next_ < steps.size() && steps[next_].frame == frame_) seconds = steps[next_++].seconds;
  ++frame_;
  return seconds;
}

void InputRecorder::OnInput(const engine::InputCall& call) {
  out_ << "at " << frame_ << ' ' << engine::InputCallText(call) << '\n';
}

void InputRecorder::End(int framesDone, const std::string& hash) {
  // Nothing after the end belongs to the run, and the world may go before this recorder.
  if (input_) input_->SetTap(nullptr);
  input_ = nullptr;
  out_ << "end " << framesDone << " hash " << hash << '\n';
  // A stream keeps its error state, so the test after this flush also catches a write that failed
  // earlier in the run.
  out_.flush();
  if (!out_) std::fprintf(stderr, "hushtown: %s: cannot write the recording\n", path_.c_str());
}

void InputPlayer::BeforeFrame(int framesDone) {
  const auto& screens = recording_.screens;
  // Sizes are set before the input calls, so a tap meets the screen it was made on. The index
  // moves past what was applied, so RunHeadless can call this twice for frame 0 and the second
  // call does nothing.
  while (nextScreen_ < screens.size() && screens[nextScreen_].frame <= framesDone) {
    engine::Screen::SetSize(screens[nextScreen_].width, screens[nextScreen_].height);
    ++nextScreen_;
  }
  while (next_ < recording_.entries.size() && recording_.entries[next_].frame <= framesDone)
    input_.Apply(recording_.entries[next_++].call);
}

int RecordedFrames(const engine::InputRecording& recording) {
  if (recording.ended) return recording.endFrame;
  // Without an end mark the length comes from the last frame mentioned, plus one because frames
  // count from 0. A last input in frame 41 and a last step in frame 57 give 58 frames.
  int frames = recording.entries.empty() ? 0 : recording.entries.back().frame + 1;
  if (!recording.steps.empty()) frames = std::max(frames, recording.steps.back().frame + 1);
  return frames;
}

// ReportEnd compares this text as it stands with the recorded one, so a change to what is captured
// or hashed makes older recordings differ.
std::string EndOfRunHash() {
  return game::HashText(game::HashGameState(game::CaptureGameState()));
}

}  // namespace app
