/*
 * Hands each non-empty name to the storyline in list order; a name that is unknown, already under
 * way or barred from repeating is turned away by Storyline::StartQuest, and the rest of the list
 * still starts.
 */
#include "game/story/quest_list_starter.h"

#include "engine/data/register.h"
#include "game/story/story_script_detail.h"
#include "game/story/storyline.h"

namespace game {

ENGINE_REGISTER_COMPONENT(QuestListStarter, "QuestListStarter") {
  t.Field("questNames", &QuestListStarter::questNames)
      .Op("StartQuests", &QuestListStarter::StartQuests);
}

void QuestListStarter::StartQuests() {
  Storyline* story = Storyline::Instance();
  if (!story) {
    detail::ReportOnce(*this, "QuestListStarter", "no storyline in the scene; nothing starts");
    return;
  }
  for (const std::string& name : questNames)
    if (!name.empty()) story->StartQuest(name);
}

}  // namespace game
