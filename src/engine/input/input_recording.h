#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/result.h"
#include "engine/input/input_call.h"

namespace engine {

// A run's input as a file: the settings the run started from, every input call with the frame
// it came at, and how the run ended. A line-based text file, so a player can attach it to a
// bug report and a maintainer can read it:
//
//   hushtown input recording 1
//   # lines starting with '#' are comments
//   setting scene 0
//   setting seed 3141592653
//   at 12 key-down W                    the call came after 12 frames of the run
//   at 40 mouse-move 640 360 5 -2 captured
//   at 41 mouse-down Left 640 360       (captured, when the window held the mouse)
//   at 41 touch-down 1 100 200          touch-move, touch-up: finger x y
//   at 50 pad-axis 0 LeftX 0.5          pad-button-down 0 South, pad-button-up, pad-removed 0
//   at 60 set-axis Horizontal 0.5       clear-axis NAME, clear-axes, press NAME, release NAME
//   at 61 focus-lost
//   dt 61 0.0171                        a window's run: the real time frame 62 took (seconds)
//   screen 0 1280 720                   a window's run: its size in pixels from frame 1 on
//   end 600 hash 0123456789abcdef       the run's last frame and its game state's hash
//
// Setting keys and values, and the names of axes and actions, have '%', spaces and line
// breaks written as %XX. Frames never go down; numbers are decimal, floats as many digits as
// round-trip exactly. Version 1 is the only version so far.
struct InputRecording {
  static constexpr int kVersion = 1;

  struct Entry {
    int frame = 0;  // frames of the run done when the call came
    InputCall call;
  };

  std::vector<std::pair<std::string, std::string>> settings;  // in file order
  std::vector<Entry> entries;                                 // in the order they came
  // A run on the wall clock (the window) keeps each frame's length, and the window's size
  // whenever it changed, both keyed by the frames done before them. A headless run has none:
  // its frames all last the setting "fixed-dt".
  struct Step {
    int frame = 0;
    double seconds = 0;
  };
  struct Screen {
    int frame = 0;
    int width = 0, height = 0;
  };
  std::vector<Step> steps;
  std::vector<Screen> screens;
  bool ended = false;  // the end line was written (a run cut short has none)
  int endFrame = 0;
  std::string endHash;

  // The value of setting `key`, or `fallback` when the file has none.
  std::string Setting(const std::string& key, const std::string& fallback = {}) const;
};

// The file's text, and back. Parsing refuses anything it cannot read with one error naming
// the line and what is wrong with it; it never reads more than the text holds.
std::string WriteInputRecording(const InputRecording& recording);
Result<InputRecording> ParseInputRecording(const std::string& text);

// The same, for a file; errors name the file. Files over 256 MiB are refused unread.
Result<InputRecording> ReadInputRecording(const std::filesystem::path& path);
// Atomically: the old file stays whole until the new one is complete.
Result<void> SaveInputRecording(const std::filesystem::path& path, const InputRecording& recording);

// The line of a frame's length, and of the screen's size, with their line breaks.
std::string StepLine(int frame, double seconds);
std::string ScreenLine(int frame, int width, int height);

// One call as its line's words after the frame ("key-down W"), and back.
std::string InputCallText(const InputCall& call);
Result<InputCall> ParseInputCall(const std::string& words);

}  // namespace engine
