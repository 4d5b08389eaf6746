#pragma once

namespace game {

// A world object the player uses with Interact while the view centre is on it
// (a keypad, a crate, a door lock, a health box...). The interaction ray finds
// it only on an object tagged "InteractiveObject".
class IInteractiveObject {
 public:
  virtual ~IInteractiveObject() = default;
  virtual void Use() = 0;
};

}  // namespace game
