#pragma once

#include <functional>
#include <string>

namespace game {

// Where the doors, locks and keypads meet services that join the game later:
// the storyline and the adverts. Each fills its entries from a static
// initialiser in its own .cpp. An empty entry means the service is not in the
// game yet: the door still opens and unlocks, but no quest starts or finishes,
// no completed quest opens a lock, and no advert is asked for.
struct DoorHooks {
  // Storyline.StartQuest(name, false, false, "").
  std::function<void(const std::string&)> startQuest;
  // Storyline.FinishQuest(name).
  std::function<void(const std::string&)> finishQuest;
  // Storyline.IsInCompletedeQuests(name).
  std::function<bool(const std::string&)> isInCompletedeQuests;
  // AdsScript.ShowInterstitial(false).
  std::function<void()> showInterstitial;

  static DoorHooks& Get();
};

}  // namespace game
