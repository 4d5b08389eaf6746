/*
 * Loads the street scene with its HUD and gives tests the means to act as a player: turning,
 * tapping buttons, and pressing keys or pad buttons. Input goes in as events or an axis value, and
 * frames are then stepped so the scene reacts before the test looks at the result. Load fills the
 * shared pointers to the HUD, the raycaster and the body, and the other helpers depend on them.
 * Record must be called before events are expected, and TakeRaised then hands over what has been
 * raised.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/ui/find_element.h"
#include "engine/ui/rect_transform.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/inventory_item_object.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/first_person_raycaster.h"
#include "game/player/fps_animator_controller.h"
#include "game/player/player_interactions.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"

namespace game {

// The test street with the HUD, loaded fresh; the player starts facing the health box.

using engine::Input;
using engine::InputEvent;

// Which way to turn from the start to face each thing around it.
enum class Facing { HealthBox = 0, Poster = 90, ItemBox = -90, FarHealthBox = 180 };

class HudStreet : public testing_support::WorldTest {
 protected:
  HudStreet() {
    // The scene is found through the data path, so this must come before Load.
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    Load();
  }
  // Axes, time scale and the HUD's events are shared beyond one test, so they are put back here.
  // Handlers left subscribed would call into a destroyed fixture.
  ~HudStreet() override {
    Input::ClearAxes();
    engine::Time::timeScale(1);
    for (engine::Event<>* e : Recorded()) e->Unsubscribe(this);
  }
  void Load() {
    EXPECT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/HudStreet")));
    Step(20);  // settle on the ground
    // Each load brings new scene objects, so these pointers are fetched again, and buttons or
    // labels found earlier must be looked up anew.
    hud = CanvasUIController::Instance();
    ray = FirstPersonRaycaster::Instance();
    body = FPSAnimatorController::Instance();
    // The assertion needs a function returning void, which a constructor is not.
    ASSERT_TRUE(hud && ray && body);
  }
  // One frame of look-pad turn, as far as the player's look sensitivity takes it.
  void Turn(float degrees) {
    float sensitivity = body->GetFirstPersonController()->GetMouseLook().XSensitivity;
    // Dividing cancels the sensitivity: at a sensitivity of 2, a turn of 90 degrees needs an axis
    // value of 45.
    Input::SetAxis("m_Horizontal", degrees / sensitivity);
    Step();
    // Left set, the axis would keep turning the player on the next frame.
    Input::ClearAxis("m_Horizontal");
  }
  // The angles are measured from the starting direction but applied as a turn, so successive calls
  // add up: Poster twice ends at 180 degrees.
  void Face(Facing f) { Turn(static_cast<float>(static_cast<int>(f))); }

  engine::Button* Btn(const char* name) {
    // Hidden buttons too, which a scene-wide find by name would pass over.
    return engine::FindChildComponent<engine::Button>(hud->transform(), name);
  }
  bool Usable(const char* name) { return CanvasUIController::IsUsable(Btn(name)); }
  bool Shown(const char* name) { return Btn(name)->gameObject().activeSelf(); }
  float Alpha(const char* name) { return Btn(name)->GetComponent<engine::Image>()->color.a; }
  engine::Color CenterColour() { return hud->centerPoint->color; }
  bool Detected() { return CenterColour() == hud->detectedColor; }

  void TapButton(const char* name) {
    engine::Vector2 p = engine::RectTransformOf(Btn(name)->gameObject()).screenRect().center();
    // Press and release fall in separate frames, so the HUD handles each in its own turn.
    Input::PushEvent(InputEvent::TouchDown(3, p));
    Step();
    Input::PushEvent(InputEvent::TouchUp(3, p));
    Step();
  }
  void PressKey(engine::Key k) {
    Input::PushEvent(InputEvent::KeyDown(k));
    Step();
    Input::PushEvent(InputEvent::KeyUp(k));
    Step();
  }
  void PressPad(engine::GamepadButton b) {
    Input::PushEvent(InputEvent::PadButton(b, true));
    Step();
    Input::PushEvent(InputEvent::PadButton(b, false));
    Step();
  }

  // Every HUD button event, written as its name when raised.
  std::vector<engine::Event<>*> Recorded() {
    using C = CanvasUIController;
    return {&C::e_InteractButtonClick, &C::e_InteractButtonPress, &C::e_InteractButtonRelease,
            &C::e_JumpButtonClick,     &C::e_SitDownButtonClick,  &C::e_StandUpButtonClick,
            &C::e_GrabButtonClick,     &C::e_ButtonInStackChanged};
  }
  void Record() {
    // The names pair with Recorded by position, so both lists must keep the same order and length.
    const char* names[] = {"InteractClick", "InteractPress", "InteractRelease", "JumpClick",
                           "SitDownClick",  "StandUpClick",  "GrabClick",       "StackChanged"};
    std::vector<engine::Event<>*> events = Recorded();
    for (std::size_t i = 0; i < events.size(); ++i) {
      std::string name = names[i];
      // The name is captured by value because the handler outlives this loop.
      events[i]->Subscribe(this, [this, name] { raised.push_back(name); });
    }
  }
  std::vector<std::string> TakeRaised() {
    std::vector<std::string> out;
    // Swapping also empties the record, so the next call returns only later events.
    out.swap(raised);
    return out;
  }

  // Exactly `name` of the hand-action group is on screen, and usable.
  void ExpectOnlyShownOfGroup(const char* name) {
    for (const char* member : {"GrabBtn", "UseBtn", "ShootBtn", "ReloadBtn"}) {
      SCOPED_TRACE(member);
      // Compared as strings, since two equal literals need not share an address.
      bool it = std::string(member) == name;
      EXPECT_EQ(Shown(member), it);
      EXPECT_EQ(Usable(member), it);
    }
    // The HUD's own idea of the active button must agree with what is on screen.
    EXPECT_EQ(hud->GetActiveGrabListBtn(), Btn(name));
  }

  CanvasUIController* hud = nullptr;
  FirstPersonRaycaster* ray = nullptr;
  FPSAnimatorController* body = nullptr;
  std::vector<std::string> raised;
};

}  // namespace game
