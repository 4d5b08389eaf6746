// The chained story scene played to its end as a player plays it: the joystick and the
// look pad walk and turn the player, keys press the HUD's actions, taps press the panels'
// buttons and a finger drags the power sliders. It ends in the menu with a new game to
// start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <regex>
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/math/mathf.h"
#include "engine/ui/button.h"
#include "engine/ui/find_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/interactives/automatic_door_system.h"
#include "game/interactives/code_panel_controller.h"
#include "game/inventory/inventory_for_player.h"
#include "game/monitors/monitor_panel.h"
#include "game/player/first_person_raycaster.h"
#include "game/story/final_cut_scene_helper.h"
#include "game/story/finish_quest_event_listener.h"
#include "story_chain_fixture.h"
#include "support/look_pad.h"

namespace game {
namespace {

using engine::Input;
using engine::InputEvent;
using engine::Vector2;
using engine::Vector3;

class StoryChainPlay : public StoryChain {
 protected:
  ~StoryChainPlay() override { Input::ClearAxes(); }

  engine::Transform& Eye() { return Obj("FirstPersonCharacter")->transform(); }
  Vector3 Feet() { return Body()->transform().position(); }

  // One frame of the look pad toward `target`: the turn and the tilt still to go, in degrees.
  float LookStep(Vector3 target, bool tilt) {
    const float left = testing_support::PushLookPadToward(Eye(), target, tilt);
    Step();
    return left;
  }
  void StopLooking() { testing_support::ReleaseLookPad(); }
  // Turns (and tilts) the view until the interaction ray rests on `name`.
  bool LookAtUntilTargeted(const char* name) {
    engine::GameObject* target = Obj(name);
    if (!target) return false;
    FirstPersonRaycaster* ray = FirstPersonRaycaster::Instance();
    for (int frame = 0; frame < 240; ++frame) {
      LookStep(target->transform().position(), true);
      if (ray->objOnTarget.get() == target) {
        StopLooking();
        Step();
        return ray->objOnTarget.get() == target;
      }
    }
    StopLooking();
    return false;
  }
  // Walks with the joystick, steering with the look pad, until the feet are within
  // `within` of `to` (on the floor's plane).
  bool WalkTo(Vector3 to, float within = 0.35f, double seconds = 20) {
    float off = 0;
    for (int frame = 0; frame < seconds * 60; ++frame) {
      Vector3 d = to - Feet();
      d.y = 0;
      if (d.magnitude() < within) {
        Input::ClearAxis("Vertical");
        StopLooking();
        Step(10);
        return true;
      }
      off = LookStep(Feet() + d + Vector3(0, 1.62f, 0), false);
      Input::SetAxis("Vertical", off < 20 ? (d.magnitude() < 1 ? 0.5f : 1.0f) : 0.0f);
    }
    Input::ClearAxis("Vertical");
    StopLooking();
    Vector3 at = Feet();
    ADD_FAILURE() << "stuck at " << at.x << ", " << at.z << " turn left " << off << " fwd "
                  << Eye().forward().x << "," << Eye().forward().y << "," << Eye().forward().z
                  << (Body()->controlDisabled ? " (no control)" : "");
    return false;
  }
  void PressKey(engine::Key k) {
    Input::PushEvent(InputEvent::KeyDown(k));
    Step();
    Input::PushEvent(InputEvent::KeyUp(k));
    Step();
  }
  Vector2 Centre(engine::GameObject& o) { return engine::RectTransformOf(o).screenRect().center(); }
  void TapAt(Vector2 p) {
    Input::PushEvent(InputEvent::TouchDown(4, p));
    Step();
    Input::PushEvent(InputEvent::TouchUp(4, p));
    Step();
  }
  void Tap(const char* root, const char* name) {
    auto* button = engine::FindChildComponent<engine::Button>(Obj(root)->transform(), name);
    ASSERT_TRUE(button) << name;
    TapAt(Centre(button->gameObject()));
  }
  // A finger takes the slider's handle and drags it past the right end of the track.
  void DragSliderToFull() {
    engine::Slider* slider = MonitorPanel::Instance()->slider.get();
    ASSERT_TRUE(slider);
    engine::Rect track = engine::RectTransformOf(slider->gameObject()).screenRect();
    Vector2 from = Centre(slider->handleRect->gameObject());
    Input::PushEvent(InputEvent::TouchDown(5, from));
    Step();
    for (int i = 1; i <= 10; ++i) {
      Vector2 at = from + Vector2((track.xMax() + 40 - from.x) * static_cast<float>(i) / 10, 0);
      Input::PushEvent(InputEvent::TouchMove(5, at));
      Step();
    }
    Input::PushEvent(InputEvent::TouchUp(5, Vector2(track.xMax() + 40, from.y)));
    Step();
  }
  bool PanelOpen() { return MonitorPanel::Instance()->IsActive(); }
  std::string PanelText() { return MonitorPanel::Instance()->screenText->text; }
  void ClosePanelByItsButton() {
    Tap("MonitorPanel", "CancelBtn");
    StepSeconds(0.6);
  }
};

TEST_F(StoryChainPlay, TheChainPlayedThroughEndsInTheMenuWithANewGameToStart) {
  // Into the lobby: the quest trigger and Jo's spot.
  ASSERT_TRUE(WalkTo({0, 0, 6.5f}));
  EXPECT_TRUE(story->IsInActiveQuests("FindTablet"));
  EXPECT_FALSE(On<AI_Controller>("Jo")->OnePlace()) << "Jo is let go";

  // The caretaker's tablet: Grab takes it in the hand, Use reads it.
  ASSERT_TRUE(WalkTo({-1.6f, 0, 8.0f}));
  ASSERT_TRUE(LookAtUntilTargeted("Tablet"));
  PressKey(engine::Key::F);
  StepSeconds(0.5);
  ASSERT_EQ(InventoryForPlayer::Instance()->objInHands.get(), Obj("Tablet")) << "in the hand";
  PressKey(engine::Key::Q);
  StepSeconds(0.6);
  ASSERT_TRUE(PanelOpen()) << "the tablet shows its note";
  std::smatch found;
  const std::string note = PanelText();
  ASSERT_TRUE(std::regex_search(note, found, std::regex("[0-9]{4}"))) << note;
  const std::string code = found.str();
  EXPECT_TRUE(story->IsInActiveQuests("OpenControlRoom"));
  EXPECT_TRUE(story->IsInCompletedeQuests("FindTablet"));
  ClosePanelByItsButton();
  ASSERT_FALSE(PanelOpen());

  // The security monitor is dark and asks for the generator.
  ASSERT_TRUE(WalkTo({-1.6f, 0, 9.4f})) << "past the table";
  ASSERT_TRUE(WalkTo({-4, 0, 10.7f}));
  ASSERT_TRUE(LookAtUntilTargeted("SecurityMonitor"));
  PressKey(engine::Key::E);
  StepSeconds(0.6);
  ASSERT_TRUE(PanelOpen());
  EXPECT_TRUE(story->IsInActiveQuests("RestorePower"));
  ClosePanelByItsButton();

  // The keypad takes the tablet's code and the control room opens.
  ASSERT_TRUE(WalkTo({1.8f, 0, 10.7f}));
  ASSERT_TRUE(LookAtUntilTargeted("ControlRoomKeypad"));
  PressKey(engine::Key::E);
  StepSeconds(0.6);
  ASSERT_TRUE(CodePanelController::Instance() && CodePanelController::Instance()->IsActive());
  for (char digit : code) Tap("KeypadPanel", ("Btn" + std::string(1, digit)).c_str());
  Tap("KeypadPanel", "EnterBtn");
  Tap("KeypadPanel", "CloseBtn");
  StepSeconds(0.6);
  EXPECT_FALSE(On<AutomaticDoorSystem>("ControlRoomDoor")->ClosedForPlayer());
  EXPECT_TRUE(story->IsInCompletedeQuests("OpenControlRoom"));

  // The generator: each power line's slider dragged to full.
  ASSERT_TRUE(WalkTo({0, 0, 10.8f}));
  ASSERT_TRUE(WalkTo({0, 0, 14.5f})) << "through the control room door";
  ASSERT_TRUE(WalkTo({-4, 0, 15.9f}));
  for (const char* line : {"PowerMonitor1", "PowerMonitor2", "PowerMonitor3"}) {
    ASSERT_TRUE(LookAtUntilTargeted(line)) << line;
    PressKey(engine::Key::E);
    StepSeconds(0.6);
    ASSERT_TRUE(PanelOpen()) << line;
    DragSliderToFull();
    ClosePanelByItsButton();
  }
  EXPECT_TRUE(story->IsInCompletedeQuests("RestorePower")) << "all three lines at full";
  FinishQuestEventListener* alarm = On<FinishQuestEventListener>("AlarmBell");
  EXPECT_TRUE(Playing(alarm->audioClip.get())) << "and the alarm rings";

  // Back to the security monitor, now lit: its button logs the way out.
  ASSERT_TRUE(WalkTo({0, 0, 14.5f}));
  ASSERT_TRUE(WalkTo({0, 0, 10.8f}));
  ASSERT_TRUE(WalkTo({-4, 0, 10.7f}));
  ASSERT_TRUE(LookAtUntilTargeted("SecurityMonitor"));
  PressKey(engine::Key::E);
  StepSeconds(0.6);
  ASSERT_TRUE(PanelOpen());
  Tap("MonitorPanel", "AcceptActionBtn");
  EXPECT_TRUE(story->IsInActiveQuests("LeavePlant"));
  ClosePanelByItsButton();

  // The main door: its volume opens it, and the yard ends the game.
  ASSERT_TRUE(WalkTo({0, 0, 10.8f}));
  ASSERT_TRUE(WalkTo({0, 0, 14.5f}));
  ASSERT_TRUE(WalkTo({0, 0, 18.6f}, 0.3f));
  EXPECT_TRUE(story->IsInActiveQuests("GetOut"));
  EXPECT_FALSE(On<AutomaticDoorSystem>("MainDoor")->ClosedForPlayer());
  ASSERT_TRUE(WalkTo({0, 0, 23.5f}, 0.5f)) << "out into the yard";
  FinalCutSceneHelper* final = FinalCutSceneHelper::Instance();
  ASSERT_TRUE(final && final->finalStarted);
  EXPECT_TRUE(SaveFileExists());

  for (int frame = 0; frame < 60 * 30 && engine::SceneManager::GetActiveScene().name != "MainMenu";
       ++frame)
    Step();
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
  Step(3);
  EXPECT_FALSE(SaveFileExists());
  EXPECT_EQ(GlobalSettings::GameTime(), 2);
  EXPECT_FALSE(Obj("ContinueBtn")->GetComponent<engine::Button>()->interactable());
}

}  // namespace
}  // namespace game
