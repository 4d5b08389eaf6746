#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/timeline_player.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/find_element.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/localisation/pop_up_massages.h"
#include "game/monitors/monitor_controller.h"
#include "game/monitors/monitor_events_reciever.h"
#include "game/monitors/monitor_panel.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/storyline.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"

namespace game {

// The monitor room as authored: the player facing the keypad's monitor with the
// keypad beside it, a monitor showing a hinged door's colour code, a monitor
// gated by the power quest, the generator with its three power monitors, the
// panel, the HUD and a quest book.
class MonitorRoom : public testing_support::WorldTest {
 protected:
  MonitorRoom() { engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR); }
  ~MonitorRoom() override {
    MonitorPanel::e_MonitorPanelOpened.Unsubscribe(this);
    MonitorPanel::e_MonitorPanelClosed.Unsubscribe(this);
  }
  void SetUp() override { Load(); }
  void Load() {
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/MonitorRoom")));
    Step(20);
    panel = MonitorPanel::Instance();
    story = Storyline::Instance();
    ASSERT_TRUE(panel && story && FPSAnimatorController::Instance());
  }
  template <class T>
  T* On(const std::string& path) {
    engine::GameObject* o = engine::GameObject::Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  MonitorController* Station(const std::string& path) { return On<MonitorController>(path); }
  std::string Hint(const std::string& name) {
    PopUp* hint = PopUpMassages::Instance()->GetHintByName(name);
    return hint ? hint->displayedText : "<no hint " + name + ">";
  }
  // Uses a station and waits for the opening sequence to end.
  void Open(MonitorController* station) {
    ASSERT_TRUE(station);
    station->Use();
    StepSeconds(0.6);
    ASSERT_TRUE(panel->IsActive());
  }
  void Close() {
    panel->ClosePanel();
    StepSeconds(0.6);
    ASSERT_FALSE(panel->IsActive());
  }
  std::string LogText() const {
    std::string all;
    for (const std::string& line : log.lines()) all += line + "\n";
    return all;
  }
  std::string ScreenText() const { return panel->screenText->text; }
  bool Shown(engine::Component* part) const {
    return part && part->gameObject().activeInHierarchy();
  }
  bool SliderShown() const { return Shown(panel->slider.get()); }
  bool ButtonShown() const { return Shown(panel->actionButton.get()); }
  bool SquaresShown() const {
    return panel->RGBCodePanel && panel->RGBCodePanel->activeInHierarchy();
  }

  MonitorPanel* panel = nullptr;
  Storyline* story = nullptr;
};

}  // namespace game
