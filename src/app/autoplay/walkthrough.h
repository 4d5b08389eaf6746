#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/math/vector3.h"

namespace app {

class Autoplay;

// How a step stands after a frame.
enum class StepStatus { Running, Done };

// One line of the walkthrough: what the player does next. Which fields count depends on
// `action` (the walkthrough file's header lists them).
struct WalkStep {
  std::string action;
  std::string target;                 // an object by scene path or name
  std::optional<engine::Vector3> at;  // a point, when no object is named
  float within = 1.2f;                // how near "go" must come (metres, on the ground)
  std::string started, finished;      // quest conditions of "waitQuest" and "skipIf..."
  std::string skipIfStarted, skipIfFinished;
  // The step counts only while the player stands inside (or outside) this ground rectangle
  // [xMin, zMin, xMax, zMax]: the way in through a building's door is walked only from
  // outside, the way out only from inside.
  std::optional<std::array<float, 4>> onlyIfIn, onlyIfOut;
  double seconds = 0;  // "wait": how long; elsewhere a limit (0: the step's own)
  std::string text;    // "read": the text object whose digits to keep
  std::string as,
      from;  // "read", "readShapes": the name to keep it under; "code", "matchShapes": which to use
  std::string key;  // "key": the key to tap
  bool up = true;   // "climb": up or down
  float aim = 0;    // "look", "talk", "interact", "grab": aim this high above the object
  int line = 0;     // where it stands in the file, for the log
  // A step another piece of the program inserted (see AutoplayHooks): ticked each frame until
  // it says Done.
  std::function<StepStatus(Autoplay&)> custom;

  std::string Describe() const;
};

// Reads a walkthrough file: JSON with // comments, {"steps": [ {...}, ... ]}. An unknown
// action or field, or a field of the wrong type, is an error naming the step.
engine::Result<std::vector<WalkStep>> LoadWalkthrough(const std::string& path);

}  // namespace app
