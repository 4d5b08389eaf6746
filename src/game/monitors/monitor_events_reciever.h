#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class Text;
}

namespace game {

class CodeInput;

// The optional companion of a monitor station that turns what the player does
// on the monitor panel into code checks and quest steps: the slider's value is
// compared with a keypad's code, and the action button finishes and starts
// quests once every receiver of its list holds the right code. Its operations
// are the targets of the station's wired events.
class MonitorEventsReciever : public engine::Component {
 public:
  // The last slider value; also where the slider starts next time.
  std::int32_t recivedValue = 0;
  std::string questNameForStartFromUse;
  bool runStartQuestWithFinishQuest = false;
  std::string questNameForFinishFromUse;
  engine::Ref<CodeInput> codeInput;  // the lock whose code the slider must match
  std::string checkedCode;           // the slider value as a code
  bool rightCode = false;
  std::vector<engine::Ref<MonitorEventsReciever>> monitorEventsRecievers;
  engine::Ref<engine::Text> monitorText;  // the station's own little screen
  std::string popUpNameForMonitorMassageError, popUpNameForMonitorMassageOk;
  engine::Color defaultTextColor = engine::Color::white();

  void SliderReciver(std::int32_t value);
  void ButtonReciver();
  void StartQuest(const std::string& RGBCode = "", const std::string& code = "");
  void FinishAttachedQuest();

  // A slider value written as a keypad code: two digits below 10 ("07"),
  // otherwise its plain decimal form.
  static std::string ValueAsCode(std::int32_t value);
  // True when some whole slider value in [minValue, maxValue] reads as `code`.
  static bool SliderCanMatch(const std::string& code, float minValue, float maxValue);

 private:
  void ShowHintText(const std::string& popUpName);
};

}  // namespace game
