/*
 * Turns slider values and button presses into code checks and quest steps. SliderReciver stores a
 * value and, when a lock is attached, records in rightCode whether it matches the lock's code.
 * ButtonReciver later reads rightCode on the receivers in its list, so their sliders have to
 * report before the button can succeed. Success finishes this component's own quest, may start
 * another, and then finishes the quests of the listed receivers.
 */
#include "game/monitors/monitor_events_reciever.h"

#include <algorithm>
#include <cmath>

#include "engine/data/register.h"
#include "engine/ui/text.h"
#include "game/interactives/code_input.h"
#include "game/localisation/pop_up_massages.h"
#include "game/story/storyline.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MonitorEventsReciever, "MonitorEventsReciever") {
  t.Field("recivedValue", &MonitorEventsReciever::recivedValue)
      .Field("questNameForStartFromUse", &MonitorEventsReciever::questNameForStartFromUse)
      .Field("runStartQuestWithFinishQuest", &MonitorEventsReciever::runStartQuestWithFinishQuest)
      .Field("questNameForFinishFromUse", &MonitorEventsReciever::questNameForFinishFromUse)
      .Field("codeInput", &MonitorEventsReciever::codeInput)
      .Field("monitorEventsRecievers", &MonitorEventsReciever::monitorEventsRecievers)
      .Field("monitorText", &MonitorEventsReciever::monitorText)
      .Field("popUpNameForMonitorMassageError",
             &MonitorEventsReciever::popUpNameForMonitorMassageError)
      .Field("popUpNameForMonitorMassageOk", &MonitorEventsReciever::popUpNameForMonitorMassageOk)
      .Field("defaultTextColor", &MonitorEventsReciever::defaultTextColor)
      .Op("SliderReciver", &MonitorEventsReciever::SliderReciver)
      .Op("ButtonReciver", &MonitorEventsReciever::ButtonReciver)
      .Op("StartQuest", &MonitorEventsReciever::StartQuest)
      .Op("FinishAttachedQuest", &MonitorEventsReciever::FinishAttachedQuest);
}

std::string MonitorEventsReciever::ValueAsCode(std::int32_t value) {
  if (value >= 0 && value <= 9) return "0" + std::to_string(value);
  return std::to_string(value);
}

bool MonitorEventsReciever::SliderCanMatch(const std::string& code, float minValue,
                                           float maxValue) {
  // Codes longer than this are beyond any slider.
  if (code.empty() || code.size() > 9) return false;
  bool digits = std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
  bool negative =
      code.size() > 1 && code[0] == '-' &&
      std::all_of(code.begin() + 1, code.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits && !negative) return false;
  // At most nine characters get here, so the largest value is 999999999 and std::stoi cannot
  // overflow.
  std::int32_t value = std::stoi(code);
  // Only whole values inside the range count: 0.5 to 9.5 admits 1 to 9.
  if (static_cast<float>(value) < std::ceil(minValue) ||
      static_cast<float>(value) > std::floor(maxValue))
    return false;
  return ValueAsCode(value) == code;  // "007" or "-0" are never written for a value
}

void MonitorEventsReciever::SliderReciver(std::int32_t value) {
  recivedValue = value;
  // Without a lock there is nothing to compare, so checkedCode, rightCode and the screen keep what
  // they had.
  if (!codeInput) return;
  checkedCode = ValueAsCode(value);
  // Compared as text, so the value 7 matches the code "07" but not "7". The result is a snapshot:
  // a later change of generatedCode shows up only after the next slider value.
  rightCode = codeInput->generatedCode == checkedCode;
  if (monitorText) monitorText->text = checkedCode;
}

void MonitorEventsReciever::ShowHintText(const std::string& popUpName) {
  if (!monitorText || popUpName.empty()) return;
  PopUpMassages* table = PopUpMassages::Instance();
  // A missing table or an unknown name leaves the current text on the screen.
  if (PopUp* hint = table ? table->GetHintByName(popUpName) : nullptr)
    monitorText->text = hint->displayedText;
}

void MonitorEventsReciever::ButtonReciver() {
  // With no receivers to check, the press only shows the OK text; no quest is finished or started.
  if (monitorEventsRecievers.empty()) {
    ShowHintText(popUpNameForMonitorMassageOk);
    return;
  }
  // An empty reference in the list counts as a wrong code, so it holds back the whole list.
  bool allRight =
      std::all_of(monitorEventsRecievers.begin(), monitorEventsRecievers.end(),
                  [](const engine::Ref<MonitorEventsReciever>& r) { return r && r->rightCode; });
  if (!allRight) {
    ShowHintText(popUpNameForMonitorMassageError);
    return;
  }
  // The own quest is finished before the next one starts; the receivers' quests follow last.
  FinishAttachedQuest();
  if (runStartQuestWithFinishQuest) StartQuest("", "");
  ShowHintText(popUpNameForMonitorMassageOk);
  // Copied: finishing a quest may run scripts that change the list.
  std::vector<engine::Ref<MonitorEventsReciever>> receivers = monitorEventsRecievers;
  for (engine::Ref<MonitorEventsReciever>& r : receivers)
    if (r) r->FinishAttachedQuest();
}

void MonitorEventsReciever::StartQuest(const std::string& RGBCode, const std::string& code) {
  if (questNameForStartFromUse.empty()) return;
  Storyline* story = Storyline::Instance();
  if (!story) return;
  // A colour code takes precedence over a digit code, and the last flag tells the storyline which
  // kind it gets. ButtonReciver passes two empty strings and so takes the digit branch.
  if (!RGBCode.empty())
    story->StartQuest(questNameForStartFromUse, false, true, RGBCode);
  else
    story->StartQuest(questNameForStartFromUse, false, false, code);
}

void MonitorEventsReciever::FinishAttachedQuest() {
  if (questNameForFinishFromUse.empty()) return;
  if (Storyline* story = Storyline::Instance()) story->FinishQuest(questNameForFinishFromUse);
}

}  // namespace game
