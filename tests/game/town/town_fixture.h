#pragma once

// The town as a player meets it: the shipped game scene in the headless world, loaded as a
// continued game (the player on the sidewalk at once) or as a new game from the menu (the
// intro plays first), with the player walked about by the stick as a player walks, and the
// story set up to the point a test needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/prefs/preferences.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/framework/menu_controller.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/story_hooks.h"
#include "game/story/storyline.h"
#include "support/restore.h"
#include "support/result_check.h"
#include "support/ui_world.h"

namespace game {

class TownTest : public testing_support::UiTest {
 protected:
  TownTest() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    ResetStatics();
  }
  ~TownTest() override {
    engine::Input::ClearAxes();
    engine::Time::timeScale(1);
    ResetStatics();
  }

  static void ResetStatics() {
    AIDataAboutPlayer::e_pursuitStarted.Clear();
    AIDataAboutPlayer::e_pursuitFinished.Clear();
    AIDataAboutPlayer::e_Noise.Clear();
    AIDataAboutPlayer::e_CatchUpFinished.Clear();
    AIDataAboutPlayer::pursuit = false;
    AIDataAboutPlayer::lastDetectedPosition = engine::Vector3();
    TriggerReactionController::e_PlayerIndoor.Clear();
    TriggerReactionController::e_PlayerOutdoor.Clear();
    TriggerReactionController::playerIndoor = false;
  }

  // A continued game without a save: the intro is over, no quest is under way, the player
  // stands at the start on the east sidewalk with control. `settle` frames let the scene's
  // starts run and the body land.
  void LoadContinued(int settle = 30) {
    engine::Preferences::SetInt("IntroComplete", 1);
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("Game")));
    Step(settle);
    TakeServices();
  }

  // A new game as the menu's button starts it: the game scene is loaded and the intro has
  // begun (the car on its way, the body put away). FinishIntro() plays it to its end.
  void LoadNewGameFromMenu() {
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("MainMenu")));
    Step(5);
    MenuController* menu = MenuController::Instance();
    ASSERT_TRUE(menu);
    menu->NewGameClick();
    for (int frame = 0; frame < 600 && engine::SceneManager::GetActiveScene().name != "Game";
         ++frame)
      Step();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
    Step();
    TakeServices();
  }

  // Plays the intro until the player has control (at most `seconds`).
  void FinishIntro(double seconds = 30) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
      Step();
      if (engine::Preferences::GetInt("IntroComplete") == 1 && body && !body->controlDisabled)
        break;
    }
    ASSERT_EQ(engine::Preferences::GetInt("IntroComplete"), 1) << "the intro never ended";
    Step(10);
  }

  // The story up to a point: each of `done` started and finished in order (whatever the
  // places do on those finishes runs as in play), then each of `underWay` started.
  void SetUpQuests(std::initializer_list<const char*> done,
                   std::initializer_list<const char*> underWay = {}) {
    ASSERT_TRUE(story);
    for (const char* name : done) {
      if (!story->IsInActiveQuests(name)) story->StartQuest(name);
      story->FinishQuest(name);
      ASSERT_TRUE(story->IsInCompletedeQuests(name)) << name;
    }
    for (const char* name : underWay) {
      if (!story->IsInActiveQuests(name)) story->StartQuest(name);
      ASSERT_TRUE(story->IsInActiveQuests(name)) << name;
    }
    Step(2);
  }

  engine::Vector3 PlayerPosition() { return body->playerTransform->position(); }
  float PlayerYaw() { return body->playerTransform->eulerAngles().y; }

  // Puts the player at `at` facing `yaw` degrees (0 looks along +z, up the street).
  void PlaceAt(engine::Vector3 at, float yaw = 0, int settle = 10) {
    body->playerTransform->SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
    body->GetFirstPersonController()->ResetCamera();
    Step(settle);
  }

  // Turns the body to face `target` on the ground plane, as a look would.
  void Face(engine::Vector3 target) {
    engine::Vector3 to = target - PlayerPosition();
    if (std::abs(to.x) + std::abs(to.z) < 1e-4f) return;
    float yaw = std::atan2(to.x, to.z) * 57.29578f;
    body->playerTransform->rotation(engine::Quaternion::Euler(0, yaw, 0));
    body->GetFirstPersonController()->ResetCamera();
  }

  // Walks the player with the stick (full deflection) to `target` on the ground plane,
  // turning towards it as it goes. True when within `within` metres before `seconds` ran out.
  bool WalkTo(engine::Vector3 target, double seconds = 60, float within = 0.5f) {
    bool reached = false;
    for (int frame = 0; frame < seconds * 60; ++frame) {
      if (GroundDistance(PlayerPosition(), target) < within) {
        reached = true;
        break;
      }
      if (frame % 6 == 0) Face(target);
      engine::Input::SetAxis("Vertical", 1);
      Step();
    }
    engine::Input::ClearAxis("Vertical");
    Step(5);
    return reached;
  }

  // Walks through the points in turn; true when every one was reached.
  bool WalkPath(std::initializer_list<engine::Vector3> points, double secondsEach = 60) {
    for (const engine::Vector3& p : points)
      if (!WalkTo(p, secondsEach)) return false;
    return true;
  }

  static float GroundDistance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
  }

  // Steps until the indoor detector has finished its check (every probe had its turn).
  void WaitForIndoorVerdict(double seconds = 60) {
    TriggerReactionController* detector = TriggerReactionController::Instance();
    ASSERT_TRUE(detector);
    for (int frame = 0; frame < seconds * 60 && detector->checkInProcess; ++frame) Step();
    ASSERT_FALSE(detector->checkInProcess) << "the indoor check never ended";
  }

  engine::GameObject* Obj(const std::string& pathOrName) {
    return engine::GameObject::Find(pathOrName);
  }
  template <class T>
  T* Comp(const std::string& pathOrName) {
    engine::GameObject* go = Obj(pathOrName);
    return go ? go->GetComponent<T>() : nullptr;
  }

  FPSAnimatorController* body = nullptr;
  Storyline* story = nullptr;
  // A test may change the story's wiring; the game's own comes back after it.
  testing_support::Restore<StoryHooks> storyHooks{StoryHooks::Get()};

 private:
  void TakeServices() {
    body = FPSAnimatorController::Instance();
    story = Storyline::Instance();
    ASSERT_TRUE(body && story);
    ASSERT_TRUE(body->GetFirstPersonController());
  }
};

}  // namespace game
