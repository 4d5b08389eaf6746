// The monitor room played as a person would: walk up to the keypad's monitor,
// open it with Interact, read the code off the panel, close it, step over to
// the keypad, type the code on the keypad panel's buttons and walk through the
// door that opens.
#include <functional>
#include <regex>
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/interactives/automatic_door_system.h"
#include "game/interactives/code_panel_controller.h"
#include "game/player/first_person_raycaster.h"
#include "monitor_room_fixture.h"

namespace game {
namespace {

using engine::Input;
using engine::InputEvent;

// Plays the whole route with axes, keys and touches instead of calling Use or ClosePanel, so
// input, targeting and panel buttons are tested together with the door. Each stage feeds the next:
// the code found in the monitor's text is typed on the keypad, the keypad finishes the quest, and
// the door then opens as the player walks on. The stages that later ones rest on are ASSERTs,
// which end the walk where it first goes wrong.
class MonitorRoomWalk : public MonitorRoom {
 protected:
  // Axes are set through static calls, so a held one could outlast this object and push the player
  // in a later test.
  ~MonitorRoomWalk() override { Input::ClearAxes(); }
  // True when the object the player's ray has found is a component whose game object bears this
  // name; finding nothing, or something that is not a component, counts as false.
  bool Targets(const char* name) {
    FirstPersonRaycaster* ray = FirstPersonRaycaster::Instance();
    auto* target = ray ? dynamic_cast<engine::Component*>(ray->interactiveObject()) : nullptr;
    return target && target->gameObject().name() == name;
  }
  // Holds a joystick axis until `done` or the time runs out.
  bool MoveUntil(const char* axis, float value, double seconds, const std::function<bool()>& done) {
    Input::SetAxis(axis, value);
    // Counts 60 frames to a second, so 5 seconds allow up to 300 steps. The condition is checked
    // before each step, and if it already holds the player does not move.
    for (int frame = 0; frame < seconds * 60 && !done(); ++frame) Step();
    Input::ClearAxis(axis);
    // Asked once more after the loop, so that a condition met by the very last frame still counts.
    return done();
  }
  void PressKey(engine::Key k) {
    Input::PushEvent(InputEvent::KeyDown(k));
    Step();
    Input::PushEvent(InputEvent::KeyUp(k));
    Step();
  }
  void Tap(engine::GameObject& root, const char* name) {
    auto* button = engine::FindChildComponent<engine::Button>(root.transform(), name);
    ASSERT_TRUE(button) << name;
    // Touches the middle of the button's place on screen, so the button has to be where a finger
    // would find it.
    engine::Vector2 p = engine::RectTransformOf(button->gameObject()).screenRect().center();
    Input::PushEvent(InputEvent::TouchDown(4, p));
    Step();
    Input::PushEvent(InputEvent::TouchUp(4, p));
    Step();
  }
};

TEST_F(MonitorRoomWalk, ThePlayerReadsTheCodeOnTheMonitorAndOpensTheDoorWithIt) {
  ASSERT_TRUE(MoveUntil("Vertical", 1, 5, [&] { return Targets("KeypadMonitor"); }))
      << "walked up to the monitor";
  PressKey(engine::Key::E);
  StepSeconds(0.6);
  ASSERT_TRUE(panel->IsActive()) << "Interact opened the monitor";
  std::smatch found;
  const std::string shown = ScreenText();
  // Takes the first four digits in a row from the shown text, whatever words stand around them.
  ASSERT_TRUE(std::regex_search(shown, found, std::regex("[0-9]{4}"))) << shown;
  const std::string code = found.str();
  EXPECT_TRUE(story->IsInActiveQuests("VaultCodeFound"));
  Tap(*engine::GameObject::Find("MonitorPanel"), "CancelBtn");
  StepSeconds(0.6);
  ASSERT_FALSE(panel->IsActive()) << "the close button closed it";

  ASSERT_TRUE(MoveUntil("Horizontal", 1, 5, [&] { return Targets("Keypad"); }))
      << "stepped over to the keypad";
  PressKey(engine::Key::E);
  StepSeconds(0.6);
  CodePanelController* keypad = CodePanelController::Instance();
  ASSERT_TRUE(keypad && keypad->IsActive());
  engine::GameObject& keys = *engine::GameObject::Find("KeypadPanel");
  // The digit buttons are named by their digit: '4' taps "Btn4".
  for (char digit : code) Tap(keys, ("Btn" + std::string(1, digit)).c_str());
  Tap(keys, "EnterBtn");
  EXPECT_EQ(keypad->DisplayText(), "OPEN!");
  EXPECT_TRUE(story->IsInCompletedeQuests("VaultCodeFound"));
  Tap(keys, "CloseBtn");
  StepSeconds(0.6);
  ASSERT_FALSE(keypad->IsActive());

  AutomaticDoorSystem* door = On<AutomaticDoorSystem>("CodeDoor");
  ASSERT_TRUE(door);
  EXPECT_FALSE(door->ClosedForPlayer());
  engine::Transform* player = FPSAnimatorController::Instance()->playerTransform.get();
  ASSERT_TRUE(player);
  // Moves sideways to x = 5 first; the forward walk below starts from there.
  ASSERT_TRUE(MoveUntil("Horizontal", 1, 8, [&] { return player->position().x >= 5; }));
  // Compares local positions, as openLocalPosition is one, and accepts a distance under 0.05
  // instead of an exact match.
  auto opened = [&] {
    return engine::Vector3::Distance(door->doorTransform->localPosition(),
                                     door->openLocalPosition) < 0.05f;
  };
  EXPECT_TRUE(MoveUntil("Vertical", 1, 6, opened)) << "the door opened for the player";
}

}  // namespace
}  // namespace game
