/*
 * Shows hints by name, limits how often they repeat and keeps each ID to one live holder.
 */
#include "game/interactives/door_hints.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/localisation/pop_up_massages.h"
#include "game/story/massage.h"

namespace game::detail {

void ShowDoorHint(const std::string& who, const std::string& hintName) {
  PopUpMassages* table = PopUpMassages::Instance();
  PopUp* hint = table ? table->GetHintByName(hintName) : nullptr;
  CanvasUIController* hud = CanvasUIController::Instance();
  if (!hint || !hud) {
    engine::Debug::Log(who + ": cannot show the hint \"" + hintName + "\" (" +
                       (hint ? "no HUD" : "no such hint") + ")");
    return;
  }
  hud->ShowMassage(Massage(nullptr, hint));
}

bool TimeChecker(float time, float interval) {
  // With an interval of 60, a hint last shown at 20 is refused at 70, since 70 - 60 = 10, and
  // allowed at 80. The max lets a time of 0 pass early on: at 30 the limit is 0, not -30.
  return time <= std::max(0.0f, engine::Time::time() - interval);
}

bool ClaimUniqueID(const std::string& id, engine::Component& owner) {
  static std::unordered_map<std::string, engine::Ref<engine::Component>> holders;
  // The lookup adds an empty entry for a new ID, which counts as free; the current holder may also
  // claim again.
  engine::Ref<engine::Component>& holder = holders[id];
  if (holder && holder.get() != &owner) {
    engine::Debug::Log("'" + owner.gameObject().name() + "': the ID '" + id +
                       "' is already used by '" + holder->gameObject().name() +
                       "'; this one keeps its authored state");
    return false;
  }
  holder = &owner;
  return true;
}

}  // namespace game::detail
