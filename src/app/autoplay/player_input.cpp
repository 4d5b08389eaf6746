/*
 * Turns the scripted player's key and mouse actions into engine input events. Each event goes
 * through Push, which shows it to onEvent before the engine gets it. Keys that are down sit in
 * held_, while tapped_ and nextFrame_ carry the releases that BeginFrame sends a frame later.
 */
#include "player_input.h"

#include <algorithm>

#include "engine/input/input.h"

namespace app {

using engine::InputEvent;

void PlayerInput::Push(const InputEvent& event) {
  if (onEvent) onEvent(event);
  engine::Input::PushEvent(event);
}

void PlayerInput::BeginFrame() {
  std::vector<engine::Key> tapped;
  // Swapped out before the loop, so a tap made from onEvent waits for the next frame and leaves
  // this loop's list alone.
  tapped.swap(tapped_);
  for (engine::Key k : tapped) Release(k);
  std::vector<InputEvent> later;
  later.swap(nextFrame_);
  for (const InputEvent& e : later) Push(e);
}

void PlayerInput::Hold(engine::Key key) {
  // Steps call this every frame while a key stays down; only the first call sends KeyDown.
  if (Held(key)) return;
  held_.push_back(key);
  Push(InputEvent::KeyDown(key));
}

void PlayerInput::Release(engine::Key key) {
  auto it = std::find(held_.begin(), held_.end(), key);
  if (it == held_.end()) return;
  held_.erase(it);
  Push(InputEvent::KeyUp(key));
}

void PlayerInput::Tap(engine::Key key) {
  // A key already held is let go first so that the tap is a fresh press.
  if (Held(key)) Release(key);
  // Going through Hold puts the key in held_, where BeginFrame's Release must find it to send
  // KeyUp.
  Hold(key);
  tapped_.push_back(key);
}

void PlayerInput::ReleaseAll() {
  while (!held_.empty()) Release(held_.back());
  tapped_.clear();
}

bool PlayerInput::Held(engine::Key key) const {
  return std::find(held_.begin(), held_.end(), key) != held_.end();
}

void PlayerInput::Look(engine::Vector2 delta) {
  if (delta.x == 0 && delta.y == 0) return;
  Push(InputEvent::MouseMove({}, delta, true));
}

void PlayerInput::Click(engine::Vector2 point) {
  // The delta runs from the last point: (100, 50) to (130, 90) gives (30, 40).
  Push(InputEvent::MouseMove(point, point - pointer_, false));
  pointer_ = point;
  Push(InputEvent::MouseDown(engine::MouseButton::Left, point));
  nextFrame_.push_back(InputEvent::MouseUp(engine::MouseButton::Left, point));
}

void PlayerInput::Press(engine::Vector2 point) {
  Push(InputEvent::MouseMove(point, point - pointer_, false));
  pointer_ = point;
  Push(InputEvent::MouseDown(engine::MouseButton::Left, point));
}

void PlayerInput::MoveTo(engine::Vector2 point) {
  Push(InputEvent::MouseMove(point, point - pointer_, false));
  pointer_ = point;
}

void PlayerInput::Lift(engine::Vector2 point) {
  MoveTo(point);
  Push(InputEvent::MouseUp(engine::MouseButton::Left, point));
}

}  // namespace app
