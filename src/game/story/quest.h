#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace game {

struct PopUp;
class HintSlot;

// One quest of the storyline's book. The book owns the record; the list of quests under
// way points at the same record, so a quest restarted after its finish is still the one
// the author wrote.
struct Quest {
  std::string questName;  // also the name of the hint that describes it
  // The quest's hint, looked up afresh each time the quest starts. It lives in the
  // scene's hint table, which outlives the storyline's use of it.
  PopUp* description = nullptr;
  std::vector<engine::Ref<engine::GameObject>> objectsForHint;  // what the markers point at
  engine::Ref<HintSlot> hintSlot;  // the help panel's entry while under way
  std::vector<engine::Ref<engine::Image>> questHintImages;  // one marker per target
  bool singleTimes = false;                                 // once finished, it cannot start again
  std::string code;                                         // the code it carries, or empty
  bool isRGB = false;                                       // the code is a colour code

  // description = the hint named questName (none for an empty name leaves it as is).
  void SetQuestHint();
};

// `text` with every "#" replaced by `code`; unchanged when `code` is empty, so a quest
// started without its code still shows where the code will go.
std::string FillCode(std::string_view text, std::string_view code);

}  // namespace game
