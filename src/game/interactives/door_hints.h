#pragma once

#include <string>

namespace engine {
class Component;
}

namespace game::detail {

// Shows the named hint of the scene's hint table as a HUD message without a
// picture. A missing table, HUD or hint shows nothing and says so in the log,
// naming `who`.
void ShowDoorHint(const std::string& who, const std::string& hintName);

// True when `time` lies at least `interval` seconds of game time back (or the
// game has not run that long yet and `time` is still 0): the rate limit of the
// door and lock hints.
bool TimeChecker(float time, float interval);

// Takes `id` for `owner` among the doors, keypads and handles of the loaded
// scenes. False (with one log line naming both objects) when another live
// component already holds it: the caller then keeps its authored state and
// never writes the other's key. A destroyed holder frees its id.
bool ClaimUniqueID(const std::string& id, engine::Component& owner);

}  // namespace game::detail
