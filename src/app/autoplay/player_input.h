#pragma once

#include <functional>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/math/vector2.h"

namespace app {

// Everything the scripted player does with its hands goes through here: keys, the mouse
// held captured for the look, and clicks on the interface at screen points. One door, so a
// recorder that listens on `onEvent` sees every event the driver ever pushed, in order, with
// the frame it went in on.
class PlayerInput {
 public:
  // Called for each event just before it is handed to the input layer.
  std::function<void(const engine::InputEvent&)> onEvent;

  // Call once a frame before the world ticks: lets go of the keys tapped a frame ago.
  void BeginFrame();

  void Hold(engine::Key key);     // down until Release
  void Release(engine::Key key);  // up, if it was held
  void Tap(engine::Key key);      // down now, up on the next frame
  void ReleaseAll();
  bool Held(engine::Key key) const;

  // The captured mouse moved by `delta` pixels (x right, y up): the view turns.
  void Look(engine::Vector2 delta);
  // A left click on the interface at `point` (screen pixels, origin lower left): pressed now,
  // released on the next frame, as a real click spans frames.
  void Click(engine::Vector2 point);
  // A drag, one call a frame: the left button pressed at a point, the pointer moved with it
  // held, and let go.
  void Press(engine::Vector2 point);
  void MoveTo(engine::Vector2 point);
  void Lift(engine::Vector2 point);

 private:
  void Push(const engine::InputEvent& event);

  std::vector<engine::Key> held_;
  std::vector<engine::Key> tapped_;  // released at the next BeginFrame
  std::vector<engine::InputEvent> nextFrame_;
  engine::Vector2 pointer_;
};

}  // namespace app
