/*
 * Looks for IDs that would lose or damage stored progress. CheckProgressIds gathers the ID holders
 * of six component types into one list, then tests each ID for being empty, for being one of the
 * game's own keys and for having been met before. Since the types share the list, a door and a
 * keypad with the same ID clash too.
 */
#include "game/scene_check/progress_ids.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "game/ai/ai_controller.h"
#include "game/interactives/automatic_door_system.h"
#include "game/interactives/code_input.h"
#include "game/interactives/manual_door.h"
#include "game/interactives/manual_door_controller.h"
#include "game/story/jo_activation_quest_helper.h"

namespace game {

namespace {

// The keys the game stores its settings, tutorial and story flags under.
constexpr std::string_view kOwnKeys[] = {
    "Language", "MusicVolume",   "SFXVolume",     "Sensitivity",    "GameTime",
    "NewGame",  "IntroComplete", "GunGenerated",  "InteractHelp",   "UseHelp",
    "GrabHelp", "ThrowHelp",     "InventoryHelp", "BeDiscreetHelp", "TrapHelp"};

struct Holder {
  const engine::GameObject* object;
  const char* type;
  std::string id;
};

template <class T>
void Collect(const char* type, std::vector<Holder>& out) {
  for (const T* t : engine::FindObjectsOfType<T>(true))
    out.push_back({&t->gameObject(), type, t->ID});
}

std::string Who(const Holder& h) {
  return ObjectPath(*h.object) + " (" + h.type + ")";
}

}  // namespace

void CheckProgressIds(SceneFindings& out) {
  std::vector<Holder> holders;
  Collect<AutomaticDoorSystem>("AutomaticDoorSystem", holders);
  Collect<ManualDoor>("ManualDoor", holders);
  Collect<ManualDoorController>("ManualDoorController", holders);
  Collect<CodeInput>("CodeInput", holders);
  Collect<AI_Controller>("AI_Controller", holders);
  Collect<JoActivationQuestHelper>("JoActivationQuestHelper", holders);
  // Maps an ID to its first holder. The pointers refer to elements of holders, so nothing may be
  // added to that vector from here on.
  std::map<std::string, const Holder*> first;
  for (const Holder& h : holders) {
    const std::string path = ObjectPath(*h.object);
    if (h.id.empty()) {
      out.push_back({path, std::string(h.type) + " has an empty ID: its progress is not stored"});
      continue;
    }
    // The match is exact: "Language" is reported, "language" is not.
    if (std::find(std::begin(kOwnKeys), std::end(kOwnKeys), h.id) != std::end(kOwnKeys)) {
      out.push_back({path, std::string(h.type) + " has the ID \"" + h.id +
                               "\", a key the game keeps its own settings under"});
      continue;
    }
    // emplace keeps the existing entry, so with three objects sharing an ID the second and the
    // third are each reported against the first.
    auto [it, isNew] = first.emplace(h.id, &h);
    if (!isNew)
      out.push_back({path, std::string(h.type) + " has the ID \"" + h.id + "\" of " +
                               Who(*it->second) + ": one overwrites the other's progress"});
  }
}

}  // namespace game
