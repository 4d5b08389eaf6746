/*
 * Finds a quest's hint by the quest's own name and puts a code into a hint's text.
 */
#include "game/story/quest.h"

#include "engine/data/register.h"
#include "game/localisation/pop_up_massages.h"
#include "game/story/hint_slot.h"

namespace game {

ENGINE_REGISTER_RECORD(Quest, "Quest") {
  t.Field("questName", &Quest::questName)
      .Field("objectsForHint", &Quest::objectsForHint)
      .Field("singleTimes", &Quest::singleTimes);
}

void Quest::SetQuestHint() {
  if (questName.empty()) return;
  PopUpMassages* table = PopUpMassages::Instance();
  // With no hint table the pointer is cleared, so a caller's null test never passes on a hint from
  // an earlier start.
  description = table ? table->GetHintByName(questName) : nullptr;
}

std::string FillCode(std::string_view text, std::string_view code) {
  if (code.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size() + code.size());
  for (char c : text) {
    // Each '#' is filled, not just the first: "Door #, safe #" with code "42" gives "Door 42, safe
    // 42".
    if (c == '#')
      out.append(code);
    else
      out.push_back(c);
  }
  return out;
}

}  // namespace game
