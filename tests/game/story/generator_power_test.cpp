// The generator of the chained story scene: its sliders locked until the power quest is
// under way, and the quest done only when every power line stands at full.
#include <gtest/gtest.h>

#include <array>

#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "game/monitors/monitor_controller.h"
#include "game/monitors/monitor_events_reciever.h"
#include "game/monitors/monitor_panel.h"
#include "game/story/generator_power_quest_helper.h"
#include "story_chain_fixture.h"

namespace game {
namespace {

// Standing in front of the first power line, looking at it.
const engine::Vector3 kAtTheGenerator{-4.9f, 0, 16.1f};

// Works the three power lines through the shared monitor panel: Open uses a line and waits for the
// panel, the slider is set, and Close hands the value to that line's receiver. Closing is also
// when the quest is checked, so the lines have to be set one after another, each with its own Open
// and Close. Lines are numbered from 1, as in the objects' names.
class Generator : public StoryChain {
 protected:
  MonitorController* Line(int i) {
    return On<MonitorController>(("PowerMonitor" + std::to_string(i)).c_str());
  }
  MonitorEventsReciever* Reciever(int i) {
    return On<MonitorEventsReciever>(("PowerMonitor" + std::to_string(i)).c_str());
  }
  void Open(int line) {
    Line(line)->Use();
    // Opening takes time, so the panel counts as active only after this wait; Close waits the same
    // way.
    StepSeconds(0.6);
    ASSERT_TRUE(MonitorPanel::Instance()->IsActive());
  }
  void Close() {
    MonitorPanel::Instance()->ClosePanel();
    StepSeconds(0.6);
    ASSERT_FALSE(MonitorPanel::Instance()->IsActive());
  }
};

TEST_F(Generator, EveryPowerLineCarriesTheScript) {
  for (int i = 1; i <= 3; ++i) {
    auto* helper = On<GeneratorPowerQuestHelper>(("PowerMonitor" + std::to_string(i)).c_str());
    ASSERT_TRUE(helper) << i;
    ASSERT_EQ(helper->monitorEventsRecievers.size(), 3u);
    // List entry j belongs to monitor j + 1, and each helper lists all three lines, so any of them
    // can judge the whole generator.
    for (int j = 0; j < 3; ++j) EXPECT_EQ(helper->monitorEventsRecievers[j].get(), Reciever(j + 1));
  }
}

TEST_F(Generator, BeforeItsQuestTheSliderOfTheLineInViewCannotBeMoved) {
  PlacePlayer(kAtTheGenerator);
  Step(2);
  ASSERT_EQ(FirstPersonRaycaster::Instance()->objOnTarget.get(), &Line(1)->gameObject());
  Open(1);
  // The slider belongs to the panel and not to the line, so the same pointer is still good after
  // the panel is closed and opened again.
  engine::Slider* slider = MonitorPanel::Instance()->slider.get();
  ASSERT_TRUE(slider && slider->gameObject().activeSelf());
  EXPECT_FALSE(slider->interactable()) << "locked before the power quest";
  Close();

  story->StartQuest("RestorePower");
  Open(1);
  EXPECT_TRUE(slider->interactable()) << "free once the quest is under way";
  Close();
}

struct PowerCase {
  const char* name;
  std::array<int, 3> values;
  bool done;
};

class GeneratorPower : public Generator, public testing::WithParamInterface<PowerCase> {};

TEST_P(GeneratorPower, TheQuestIsDoneWhenThePanelClosesWithEveryLineAtFull) {
  const PowerCase& c = GetParam();
  story->StartQuest("RestorePower");
  // Each line set on its own panel, as the player does: the slider's value reaches the
  // line's receiver when the panel closes.
  for (int i = 0; i < 3; ++i) {
    Open(i + 1);
    MonitorPanel::Instance()->slider->value(static_cast<float>(c.values[i]));
    Close();
    // Shows the value arrived, so a quest left active is due to the numbers and not to a lost
    // value.
    EXPECT_EQ(Reciever(i + 1)->recivedValue, c.values[i]);
  }
  EXPECT_EQ(story->IsInCompletedeQuests("RestorePower"), c.done);
  EXPECT_EQ(story->IsInActiveQuests("RestorePower"), !c.done);
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneratorPower,
                         testing::Values(PowerCase{"OneLineAt60", {100, 100, 60}, false},
                                         PowerCase{"FirstLineLow", {0, 100, 100}, false},
                                         PowerCase{"AllAtFull", {100, 100, 100}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Generator, AnEmptyListFinishesNothingAndAGoneLineCountsAsNotFull) {
  story->StartQuest("RestorePower");
  GeneratorPowerQuestHelper* helper = On<GeneratorPowerQuestHelper>("PowerMonitor1");
  // Written straight to the receivers, without a panel, so the quest is judged only when the test
  // calls the check.
  for (int i = 1; i <= 3; ++i) Reciever(i)->recivedValue = 100;
  for (int i = 2; i <= 3; ++i)
    engine::DestroyImmediate(
        On<GeneratorPowerQuestHelper>(("PowerMonitor" + std::to_string(i)).c_str()));
  // A copy, because the helper's own list is cleared next and has to be restored afterwards.
  auto lines = helper->monitorEventsRecievers;
  helper->monitorEventsRecievers.clear();
  // Every receiver stands at 100 here, yet an empty list must not pass as "all lines full".
  helper->ValueCheckReciver();
  EXPECT_TRUE(story->IsInActiveQuests("RestorePower"));
  helper->monitorEventsRecievers = lines;
  // The list still has three entries, but the third has lost its receiver. The other two are at
  // full, so only the gone line can hold the quest back.
  engine::DestroyImmediate(Reciever(3));
  helper->ValueCheckReciver();
  EXPECT_TRUE(story->IsInActiveQuests("RestorePower"));
}

}  // namespace
}  // namespace game
