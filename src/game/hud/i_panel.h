#pragma once

namespace game {

// A full-screen panel (keypad, colour code, monitor, shop). When an enemy starts
// catching the player, the panel that is open is closed through this, by its own
// closing sequence, so the caught sequence never plays under it.
class IPanel {
 public:
  virtual ~IPanel() = default;
  virtual void ClosePanel() = 0;
};

}  // namespace game
