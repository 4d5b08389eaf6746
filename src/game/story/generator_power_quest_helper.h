#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class MonitorEventsReciever;
class MonitorPanel;

// The generator's power monitor: its slider cannot be moved until the quest that calls
// for it is under way, and when the panel closes with every listed power line at full
// (100), the generator quest is done.
class GeneratorPowerQuestHelper : public engine::Component {
 public:
  std::string QuestNameForComplete;
  std::string QuestNameForSliderActivation;
  std::vector<engine::Ref<MonitorEventsReciever>> monitorEventsRecievers;

  static constexpr int kFullPower = 100;

  void SliderDeactivate(MonitorPanel* monitorPanel);
  void ValueCheckReciver();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
