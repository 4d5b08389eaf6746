#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/result.h"
#include "engine/input/input_recording.h"
#include "headless_runner.h"

namespace engine {
class InputSystem;
}

namespace app {

// The settings of a run that a recording keeps, so that its replay starts where it started:
// the scene, the frame length, the random seed, the device language and the network.
engine::InputRecording RecordingSettings(const RunOptions& options, std::uint32_t seed);
// Puts a recording's settings into `options` (over what the command line said), or the error
// naming the setting that is missing or wrong.
engine::Result<void> UseRecordedSettings(const engine::InputRecording& recording,
                                         RunOptions& options);

// Writes every input call of a run to a file as it comes, with the number of frames done,
// and its end: written line by line, flushed after every frame, so a run that crashes or is
// killed still leaves what led up to it.
class InputRecorder : public engine::InputTap {
 public:
  // Starts the file with the header and the settings; the error names the file.
  static engine::Result<std::unique_ptr<InputRecorder>> Open(const std::string& path,
                                                             const engine::InputRecording& settings,
                                                             engine::InputSystem& input);
  ~InputRecorder() override;

  // Called before each frame's input with the frames done so far.
  void BeforeFrame(int framesDone);
  // Notes the screen's size when it has changed; called once the frame's size is set.
  void NoteScreen();
  // The length of the frame under way, for a run on the wall clock.
  void Step(double seconds);
  void OnInput(const engine::InputCall& call) override;
  // The end line: the frames the run did and its state's hash. The recorder then lets go of
  // the input system, so it may outlive the world.
  void End(int framesDone, const std::string& hash);

 private:
  InputRecorder(const std::string& path, engine::InputSystem& input);
  std::string path_;
  std::ofstream out_;
  engine::InputSystem* input_;
  int frame_ = 0;
  int width_ = 0, height_ = 0;
};

// The window's clock, telling the recorder each frame's length.
class RecordingClock : public engine::Clock {
 public:
  void recorder(InputRecorder* r) { recorder_ = r; }
  double Advance() override {
    const double seconds = wall_.Advance();
    if (recorder_) recorder_->Step(seconds);
    return seconds;
  }

 private:
  engine::WallClock wall_;
  InputRecorder* recorder_ = nullptr;
};

// A replay's clock: the recorded frame lengths of a window's run, else the fixed step.
class PlaybackClock : public engine::Clock {
 public:
  PlaybackClock(const engine::InputRecording& recording, double fixedDt)
      : recording_(recording), fixedDt_(fixedDt) {}
  double Advance() override;

 private:
  const engine::InputRecording& recording_;
  double fixedDt_;
  size_t next_ = 0;
  int frame_ = 0;
};

// Hands a recording's calls back in, frame by frame.
class InputPlayer {
 public:
  InputPlayer(const engine::InputRecording& recording, engine::InputSystem& input)
      : recording_(recording), input_(input) {}
  // Applies the calls that came after `framesDone` frames, and the screen's size then.
  void BeforeFrame(int framesDone);

 private:
  const engine::InputRecording& recording_;
  engine::InputSystem& input_;
  size_t next_ = 0, nextScreen_ = 0;
};

// The frames the recorded run lasted: its end line's, else up to its last call (a run that
// was cut short).
int RecordedFrames(const engine::InputRecording& recording);

// The game state's hash, printed on stdout at the end of a recorded or replayed run.
std::string EndOfRunHash();

}  // namespace app
