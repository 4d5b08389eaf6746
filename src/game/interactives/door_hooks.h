#pragma once

#include <functional>
#include <string>

namespace game {

// How the doors, locks and keypads reach the storyline and the adverts. The
// quest entries go to the scene's Storyline (nothing happens in a scene
// without one); tests put their own in to watch the calls. The advert entry
// stays empty until the advertising service fills it from its own .cpp: until
// then no advert is asked for.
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
  // The entries as the game starts: the storyline's three, no advert.
  static DoorHooks Defaults();
};

}  // namespace game
