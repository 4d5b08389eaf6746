// The player in the test street, played through injected input as a player would:
// walking by the body's root motion with footsteps on the noise meter, a jump with its
// two noises, crouching under a low ceiling, stamina, the caught sequence and a restore.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/framework/global_settings.h"
#include "game/framework/save_controller.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/fps_animator_controller.h"
#include "game/player/noise_meter_monitor.h"
#include "game/player/player_hooks.h"
#include "game/player/stamina_meter_monitor.h"
#include "game/player/stamina_restor_health_box.h"
#include "support/restore.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::Input;
using engine::Vector3;

// Plays the test street frame by frame through injected axes, touches and direct calls, and judges
// the result by position, stamina, meter fill and the noises raised. The fixture routes the noise
// hook into a vector, loads the scene and lets the body settle, so a test starts from a grounded
// player and an empty list. Hooks and axis values are global, so both are put back when the
// fixture goes. A test that loads another scene has to fetch the body again, because the fixture's
// pointer belongs to the first street.
class PlayerStreet : public testing_support::WorldTest {
 protected:
  // Initialised before the constructor's body runs, so it copies the hooks as they were before the
  // noise hook is replaced. That hook captures this and must not outlive the fixture.
  testing_support::Restore<PlayerHooks> playerHooks{PlayerHooks::Get()};
  PlayerStreet() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    PlayerHooks::Get().noise = [this](const Noise& n) { noises.push_back(n); };
    EXPECT_TRUE(
        testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/PlayerStreet")));
    body = FPSAnimatorController::Instance();
    Step(30);  // settle on the ground
    // Noises from loading and settling are dropped, as several tests count the list exactly.
    noises.clear();
  }
  ~PlayerStreet() override { Input::ClearAxes(); }
  FirstPersonController_My& controller() { return *body->GetFirstPersonController(); }
  Vector3 position() { return body->playerTransform->position(); }
  // Looks the meter up by name on each call, so it reads the scene that is running; that scene
  // must hold a NoiseMeter object with an Image.
  float MeterFill() {
    return engine::GameObject::Find("NoiseMeter")->GetComponent<engine::Image>()->fillAmount();
  }
  std::vector<Noise> noises;
  FPSAnimatorController* body = nullptr;
};

TEST_F(PlayerStreet, TheGameSceneHandsThePlayerControlAndSaysSo) {
  ASSERT_TRUE(body);
  EXPECT_FALSE(body->controlDisabled);
  EXPECT_TRUE(log.Contains("the player has control from the start"));
  EXPECT_TRUE(body->IsGrounded());
  EXPECT_NEAR(position().y, 0, 0.1f);
}

TEST_F(PlayerStreet, TheJoystickWalksThePlayerForwardByRootMotionWithStepsOnTheMeter) {
  Input::SetAxis("Vertical", 1);
  float highestMeter = 0;
  std::size_t stepsSeen = 0;
  for (int frame = 0; frame < 180; ++frame) {
    Step();
    // The meter is read in the frame a step arrives, because it starts to fall straight away; a
    // single reading after the loop could land between two steps.
    if (noises.size() > stepsSeen) {
      stepsSeen = noises.size();
      highestMeter = std::max(highestMeter, MeterFill());
      EXPECT_GT(MeterFill(), 0.9f) << "a full-deflection step fills the meter";
    }
  }
  EXPECT_GT(position().z, 2.5f);  // about walking pace over three seconds
  EXPECT_NEAR(position().x, 0, 0.05f);
  EXPECT_EQ(controller().WalkSpeed(), 0) << "no walking speed of its own on the ground";
  // The loop below would pass on an empty list, so the number of steps is settled first.
  ASSERT_GE(noises.size(), 4u);
  for (const Noise& n : noises) EXPECT_FLOAT_EQ(n.value, 1);
  EXPECT_GT(highestMeter, 0.9f);
}

// The joystick floats to where the thumb lands; the look pad is the right half.
TEST_F(PlayerStreet, TheThumbsWalkAndTurnThePlayer) {
  using engine::InputEvent;
  ASSERT_EQ(engine::Screen::width(), 1280) << "the touches below assume a 1280 x 720 screen";
  float yaw = body->playerTransform->eulerAngles().y;
  Input::PushEvent(InputEvent::TouchDown(0, {280, 200}));  // well off the zone's centre
  Input::PushEvent(InputEvent::TouchDown(1, {1000, 400}));
  Step();
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0, 1e-4f) << "the stick is centred under the thumb";
  // The thumb moves 85 up from where it landed, with x unchanged: full deflection forward and none
  // sideways. Measured from a fixed centre, the same touch would give other values.
  Input::PushEvent(InputEvent::TouchMove(0, {280, 285}));
  Input::PushEvent(InputEvent::TouchMove(1, {1040, 400}));
  Step();
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1, 0.02f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0, 0.02f);
  float turned = body->playerTransform->eulerAngles().y - yaw;
  EXPECT_GT(turned, 1) << "the look pad turned the body to the right";
  StepSeconds(2);
  // The look touch has turned the body away from +Z, so the walk is measured along its new
  // heading. The dot product counts from the origin, which relies on the player starting near it.
  Vector3 ahead = body->playerTransform->forward();
  EXPECT_GT(Vector3::Dot(position(), ahead), 1.5f) << "walked the way the body faces";
  // Both fingers are lifted and a frame is run to take the events in, so no touch is still held
  // when the test ends.
  Input::PushEvent(InputEvent::TouchUp(0, {280, 285}));
  Input::PushEvent(InputEvent::TouchUp(1, {1040, 400}));
  Step();
}

TEST_F(PlayerStreet, HalfDeflectionMakesHalfLoudSteps) {
  Input::SetAxis("Vertical", 0.5f);
  StepSeconds(3);
  ASSERT_GE(noises.size(), 2u);
  // Above the floor of 0.1 for walking steps, the loudness equals the deflection.
  for (const Noise& n : noises) EXPECT_FLOAT_EQ(n.value, 0.5f);
}

TEST_F(PlayerStreet, AJumpMakesOneJumpNoiseAndOneLandingNoiseOfLoudnessOne) {
  Vector3 start = position();
  body->SetJump();
  bool left = false;
  float highest = start.y;
  for (int i = 0; i < 120; ++i) {
    Step();
    // Remembers any frame off the ground; without it, a jump that never started would still pass
    // the grounded check at the end.
    left = left || !body->IsGrounded();
    highest = std::max(highest, position().y);
  }
  EXPECT_TRUE(left);
  EXPECT_GT(highest, start.y + 0.4f);
  EXPECT_TRUE(body->IsGrounded());
  ASSERT_EQ(noises.size(), 2u);
  EXPECT_FLOAT_EQ(noises[0].value, 1);
  EXPECT_FLOAT_EQ(noises[1].value, 1);
}

// On the ground only the animation moves the player; in the air the controller
// carries it at the body's jump speed whatever the deflection.
TEST_F(PlayerStreet, InTheAirTheJoystickSteersAtTheJumpSpeed) {
  // A weak deflection makes the difference visible: if the speed in the air were scaled by the
  // stick, it would be 0.3 of jumpForwardSpeed and the check below would fail.
  Input::SetAxis("Vertical", 0.3f);
  StepSeconds(0.5);
  Vector3 ground = body->MoveDir();
  EXPECT_FLOAT_EQ(ground.x, 0);
  EXPECT_FLOAT_EQ(ground.z, 0);
  body->SetJump();
  bool checked = false;
  for (int i = 0; i < 60 && !checked; ++i) {
    Step();
    // Both conditions count: the capsule may still touch the ground just after SetJump, and being
    // off the ground alone could also be a plain fall.
    if (!controller().GetCharacterController()->isGrounded() && controller().m_Jumping) {
      Vector3 air = body->MoveDir();
      EXPECT_NEAR(std::sqrt(air.x * air.x + air.z * air.z), body->jumpForwardSpeed, 0.01f);
      EXPECT_GT(air.z, 0);
      checked = true;
    }
  }
  // Fails when none of the sixty frames was a jump in the air, so the speed check cannot be
  // skipped unnoticed.
  EXPECT_TRUE(checked);
}

TEST_F(PlayerStreet, WalkingOffTheLedgeStartsTheFallFromRest) {
  // A yaw of 90 degrees turns forward from +Z to +X, so the full stick set below walks the body
  // along +X to the edge.
  body->playerTransform->SetPositionAndRotation(Vector3(-4.6f, 0.62f, 8),
                                                engine::Quaternion::Euler(0, 90, 0));
  controller().ResetCamera();
  Step(10);
  ASSERT_TRUE(body->IsGrounded());
  Input::SetAxis("Vertical", 1);
  // The capsule rolls over the edge for a few frames, touching it now and then; the fall
  // proper starts once it stays off the ground for a whole frame.
  bool off = false;
  for (int i = 0; i < 240 && !off; ++i) {
    Step();
    off =
        !controller().GetCharacterController()->isGrounded() && !controller().m_PreviouslyGrounded;
  }
  ASSERT_TRUE(off) << "never left the ledge";
  Step();
  // A fall from rest has had only a few frames of gravity by now, so its speed is still small; a
  // carried-over -8 would put it below -8.
  float fall = body->MoveDir().y;
  EXPECT_LT(fall, 0);
  EXPECT_GT(fall, -1) << "from rest, not from the stick-to-ground speed of -8";
}

TEST_F(PlayerStreet, APursuitSwitchesTheAgentOffUntilTheNextGroundedStep) {
  auto& agent = *controller().obstacle;
  EXPECT_TRUE(agent.enabled());
  controller().OnPursuitStarted();
  EXPECT_FALSE(agent.enabled());
  Step(2);
  EXPECT_TRUE(agent.enabled()) << "every grounded physics step switches it on again";
  // The flag is set directly, so no caught sequence runs. No Step follows either, since a grounded
  // step would switch the agent on and hide what OnPursuitFinished does.
  body->catchUp = true;
  agent.enabled(false);
  controller().OnPursuitFinished();
  EXPECT_FALSE(agent.enabled()) << "not while the player is being caught";
  body->catchUp = false;
  controller().OnPursuitFinished();
  EXPECT_TRUE(agent.enabled());
}

TEST_F(PlayerStreet, JumpIsRefusedInTheAirAndWhileControlIsDisabled) {
  body->SetControlDisabled(true);
  body->SetJump();
  StepSeconds(1);
  // The noise list shows whether a jump began: one that starts adds a noise, and its landing adds
  // another.
  EXPECT_TRUE(noises.empty());
  body->SetControlDisabled(false);
  body->SetJump();
  // Five frames are enough for the take-off noise but too few for the landing, so the next
  // attempts come in mid-air.
  Step(5);
  ASSERT_EQ(noises.size(), 1u);
  body->SetJump();  // airborne now
  // The controller's own way into a jump is tried as well, because this call does not go through
  // SetJump.
  controller().JumpFromBtn(true);
  StepSeconds(2);
  EXPECT_EQ(noises.size(), 2u);  // the one jump and its landing
}

TEST_F(PlayerStreet, CrouchingUnderALowCeilingRefusesToStandUp) {
  body->SetCrouch();
  Step();
  auto& cc = *controller().GetCharacterController();
  EXPECT_TRUE(body->Crouch());
  // Half the standing height of 1.8. The centre drops to half of that, 0.45, which keeps the
  // bottom of the capsule at the body's origin.
  EXPECT_FLOAT_EQ(cc.height, 0.9f);
  EXPECT_FLOAT_EQ(cc.center.y, 0.45f);
  body->playerTransform->position(Vector3(6, 0, 6));  // under the slab at 1.3 m
  Step(10);
  // Standing needs twice 0.9, that is 1.8, and the slab at 1.3 is lower, so this toggle has to
  // leave both the flag and the height as they are.
  body->SetCrouch();
  EXPECT_TRUE(body->Crouch()) << "the ceiling is within twice the crouched height";
  EXPECT_FLOAT_EQ(cc.height, 0.9f);
  // In the open the same call succeeds, which shows that the refusal came from the ceiling and did
  // not leave the body stuck in its crouch.
  body->playerTransform->position(Vector3(0, 0, 0));
  Step(10);
  body->SetCrouch();
  EXPECT_FALSE(body->Crouch());
  EXPECT_FLOAT_EQ(cc.height, 1.8f);
}

TEST_F(PlayerStreet, CrouchedStepsAreQuiet) {
  body->SetCrouch();
  Input::SetAxis("Vertical", 1);
  StepSeconds(4);
  // Guards the loop, which a player that made no steps would pass.
  ASSERT_GE(noises.size(), 2u);
  for (const Noise& n : noises) EXPECT_FLOAT_EQ(n.value, 0.1f);
}

TEST_F(PlayerStreet, TwoStepEventsWithoutARearmPlayOneStep) {
  // The step events are called by hand and no frame runs in between, so neither the animation nor
  // the body's update can add a step or change this volume.
  controller().stepSoundVolume = 0.7f;
  controller().CanPlayNextStep();
  // CanPlayNextStep arms one step and Step_1 uses it up, so Step_3 right after it stays silent.
  controller().Step_1();
  controller().Step_3();
  ASSERT_EQ(noises.size(), 1u);
  EXPECT_FLOAT_EQ(noises[0].value, 0.7f);
  controller().CanPlayNextStep();
  controller().Step_Turn_Crouch();  // keeps the step armed
  controller().Step_Crouch();
  // The one noise from before, one from the turn and one from the crouched step make 3.
  EXPECT_EQ(noises.size(), 3u);
  controller().CanPlayNextStep();
  controller().Step_2();  // walking forwards: Step_2 is the backwards step
  EXPECT_EQ(noises.size(), 3u);
}

TEST_F(PlayerStreet, WalkingDrainsStaminaAndStandingStillRefillsIt) {
  Input::SetAxis("Vertical", 1);
  StepSeconds(4);
  float walked = body->playerStamina;
  EXPECT_LT(walked, 95);
  auto* meter = engine::GameObject::Find("StaminaMeter")->GetComponent<engine::Image>();
  // The meter shows stamina as a share of 100, so 90 would fill it to 0.9. It is compared before
  // another frame can change either value.
  EXPECT_NEAR(meter->fillAmount(), walked / 100, 1e-4f);
  Input::ClearAxes();
  StepSeconds(3);
  EXPECT_GT(body->playerStamina, walked);
}

TEST_F(PlayerStreet, AnExhaustedBodyMovesAtThreeQuartersOfItsInput) {
  body->staminaUsageCoefCurve = engine::AnimationCurve::Linear(0, 0, 1, 0);  // hold stamina
  // Low enough to count as exhausted. With the curve flat at zero it stays there, so the three
  // seconds of walking are all at the reduced input.
  body->playerStamina = 0.9f;
  Input::SetAxis("Vertical", 1);
  StepSeconds(3);
  EXPECT_NEAR(body->GetPlayerAnimator()->GetFloat("yAxis"), 0.75f, 0.01f);
  // 0.9 plus 10 makes 10.9, which is no longer exhausted; the full input must be back one frame
  // later.
  body->RestoreStamina(10);
  Step();
  EXPECT_NEAR(body->GetPlayerAnimator()->GetFloat("yAxis"), 1, 0.01f);
}

TEST_F(PlayerStreet, TheCaughtSequenceEndsAtTheRespawnPointWithFullStaminaAndASave) {
  engine::GameObject* respawn = Make("Respawn");
  respawn->transform().position(Vector3(-2, 0, 14));
  // The hook hands out a pointer to this test's own object, so the respawn position is known
  // exactly.
  PlayerHooks::Get().respawnPoint = [respawn] { return &respawn->transform(); };
  engine::GameObject* save = Make("SaveController");
  save->AddComponent<SaveController>();
  engine::GameObject* enemy = Make("Enemy");
  enemy->transform().position(Vector3(3, 0, 3));
  // Started low, so the 100 at the end can only come from a refill.
  body->playerStamina = 20;
  body->CatchUp(&enemy->transform());
  Step();
  EXPECT_TRUE(body->GetCatchUp());
  EXPECT_TRUE(body->controlDisabled);
  body->CatchUp(&enemy->transform());  // a second catch while one runs is ignored
  StepSeconds(3);
  Vector3 toEnemy = enemy->transform().position() - position();
  // Height is dropped so that only the heading is compared.
  toEnemy.y = 0;
  EXPECT_LT(Vector3::Angle(body->playerTransform->forward(), toEnemy), 3);
  // With the 3 seconds above this makes 15 for the whole sequence: the turn to the enemy, the move
  // to the respawn point, the refill and the save.
  StepSeconds(12);
  EXPECT_FALSE(body->GetCatchUp());
  EXPECT_FALSE(body->controlDisabled);
  EXPECT_NEAR(Vector3::Distance(position(), Vector3(-2, 0, 14)), 0, 0.1f);
  EXPECT_FLOAT_EQ(body->playerStamina, 100);
  // An ASSERT, because the next line reads through this record.
  ASSERT_TRUE(save->GetComponent<SaveController>()->saveData.playerSaveData);
  EXPECT_NEAR(save->GetComponent<SaveController>()->saveData.playerSaveData->vector3_Z, 14, 0.1f);
  EXPECT_TRUE(std::filesystem::exists(GlobalSettings::SaveFilePath()));
}

TEST_F(PlayerStreet, ASavedPoseIsRestored) {
  PlayerSaveData record;
  record.vector3_X = -3;
  record.vector3_Y = 0;
  record.vector3_Z = 10;
  // A quarter turn about the vertical axis has x and z at 0 and y and w at about 0.707; the record
  // holds the four parts separately.
  engine::Quaternion q = engine::Quaternion::Euler(0, 90, 0);
  record.quaternion_x = q.x;
  record.quaternion_y = q.y;
  record.quaternion_z = q.z;
  record.quaternion_w = q.w;
  body->LoadPlayer(record);
  Step(5);
  EXPECT_NEAR(position().x, -3, 0.05f);
  EXPECT_NEAR(position().z, 10, 0.05f);
  EXPECT_NEAR(body->playerTransform->eulerAngles().y, 90, 0.5f);
  // The animation supplies the walk and the controller carries the body in the air, so a restored
  // player with either one switched off could not move properly.
  EXPECT_TRUE(body->GetPlayerAnimator()->enabled());
  EXPECT_TRUE(controller().GetCharacterController()->enabled());
}

TEST_F(PlayerStreet, OffTheNavigationMeshTheLastClosestPointIsKept) {
  Step(5);
  // A point must have been found first, or there would be nothing to keep.
  ASSERT_TRUE(controller().hasClosestPoint);
  Vector3 before = controller().lastClosestPoint;
  body->playerTransform->position(Vector3(40, 0, 40));  // off the street's mesh
  Step(3);
  // Compared exactly, since a kept value is not worked out again.
  EXPECT_EQ(controller().lastClosestPoint, before);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A copy of the player with a broken animator: the load stops with the loader's one
// error and the street that runs stays.
TEST_F(PlayerStreet, ABrokenBodyAnimatorStopsTheLoadAndTheStreetStays) {
  namespace fs = std::filesystem;
  fs::path dir = testing_support::FreshTempDir("broken-player");
  fs::path real = HUSHTOWN_DEFAULT_DATA_DIR;
  // Only data this test leaves alone is linked. The prefab is copied, and the animator and scene
  // are written fresh, so the real data directory is not written to.
  for (const char* shared : {"sounds", "mixer.json", "layers.json", "input.json"})
    fs::create_symlink(real / shared, dir / shared);
  fs::create_directories(dir / "scenes/test");
  fs::create_directories(dir / "prefabs");
  fs::create_directories(dir / "animators");
  // Well-formed JSON that declares a single parameter, so the load has to fail on the content and
  // not on the syntax.
  std::ofstream(dir / "animators/player_body.json") << R"({"parameters": [{"name": "xAxis"}]})";
  fs::copy_file(real / "prefabs/player.json", dir / "prefabs/player.json");
  // The same scene name as the running street (the build list is read once per run).
  std::ofstream(dir / "scenes/test/PlayerStreet.json")
      << R"({"objects": [{"prefab": "prefabs/player.json", "name": "Player"}]})";
  engine::Application::dataPath(dir);
  // Loaded assets are cleared at both switches of directory: here so the good animator cannot
  // stand in for the broken one, and at the end so nothing from this directory reaches a later
  // load.
  engine::Assets::Clear();
  const std::string error =
      testing_support::ErrorText(engine::SceneManager::TryLoadScene("test/PlayerStreet"));
  EXPECT_FALSE(error.empty());
  Step();
  EXPECT_NE(error.find("animators/player_body.json"), std::string::npos) << error;
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "test/PlayerStreet");
  // The same pointer as before, so the failed load neither removed nor replaced the running body.
  EXPECT_EQ(FPSAnimatorController::Instance(), body);
  engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
  engine::Assets::Clear();
  // remove_all deletes the symbolic links themselves and does not follow them, so the real sounds
  // and settings stay.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(PlayerStreet, TheHealthBoxRefillsStaminaAndStaysForNextTime) {
  auto* box = engine::GameObject::Find("HealthBox")->GetComponent<StaminaRestorHealthBox>();
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->outline->enabled()) << "12 m away at start: more than 10 m";
  body->playerStamina = 30;
  box->Use();
  EXPECT_FLOAT_EQ(body->playerStamina, 100);
  // A second use on a full body: stamina must not pass 100, and the box must still be active
  // afterwards.
  box->Use();
  EXPECT_FLOAT_EQ(body->playerStamina, 100);
  EXPECT_TRUE(box->gameObject().activeSelf());
  box->EnableOutline();
  EXPECT_TRUE(box->outline->enabled());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A continued game: the save service's load puts the player where the file says.
TEST_F(PlayerStreet, TheSaveServicePutsTheContinuedPlayerBack) {
  auto* save = Make("SaveController")->AddComponent<SaveController>();
  body->playerTransform->position(Vector3(-1, 0, 9));
  Step(3);
  save->SaveDataForPlayerSave();
  save->Save();
  // Moved away only after the pose was written; without this, a load that did nothing would pass.
  body->playerTransform->position(Vector3(1, 0, 2));
  Step(3);
  ASSERT_TRUE(save->Load());
  // Leaves the restore a few frames to take effect before the position is read.
  StepSeconds(0.3);
  EXPECT_NEAR(position().x, -1, 0.05f);
  EXPECT_NEAR(position().z, 9, 0.05f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Entering the street again (as from the menu a second time): the new body registers and
// its own subscribers hear its landings; nothing of the first visit is called.
TEST_F(PlayerStreet, ASecondVisitHasAWorkingBody) {
  // Kept only to compare addresses. The body it points to goes with the old scene, so it must not
  // be dereferenced after the load.
  FPSAnimatorController* first = body;
  ASSERT_TRUE(engine::SceneManager::LoadScene("test/PlayerStreet"));
  Step(30);
  body = FPSAnimatorController::Instance();
  ASSERT_TRUE(body);
  EXPECT_NE(body, first);
  // One body brings three subscribers; had the first visit's stayed behind, the count would be
  // higher.
  EXPECT_EQ(FPSAnimatorController::E_Grounded.Count(), 3u)
      << "the body's own landing handler and the controller's two";
  noises.clear();
  body->SetJump();
  StepSeconds(2);
  EXPECT_EQ(noises.size(), 2u);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(PlayerStreet, TheGameSceneCarriesThePlayerAndItsServices) {
  // Loaded by its place in the build list; the name is checked below.
  ASSERT_TRUE(engine::SceneManager::LoadScene(1));
  // A new game: the intro plays first, with the body put away, and then hands it over.
  StepSeconds(14);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
  // Asked for through Instance(), because the fixture's body belongs to the street that has just
  // been replaced.
  ASSERT_TRUE(FPSAnimatorController::Instance());
  EXPECT_TRUE(FPSAnimatorController::Instance()->GetFirstPersonController());
  EXPECT_TRUE(NoiseMeterMonitor::Instance());
  EXPECT_TRUE(StaminaMeterMonitor::Instance());
  EXPECT_TRUE(engine::GameObject::Find("InventoryItemPlaceRH"));
  EXPECT_TRUE(engine::GameObject::Find("AgentHelper"));
  EXPECT_TRUE(engine::GameObject::Find("FirstPersonCharacter"));
  EXPECT_FALSE(FPSAnimatorController::Instance()->controlDisabled);
  EXPECT_EQ(log.Count("not found"), 0) << "every object the parts find by name is there";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The player carries an "OutlineHelper" collider (with interaction targeting); here a
// stand-in walks into the box's trigger volume and out again.
TEST_F(PlayerStreet, TheHealthBoxOutlinesWhileAnOutlineHelperIsInItsVolume) {
  auto* box = engine::GameObject::Find("HealthBox")->GetComponent<StaminaRestorHealthBox>();
  ASSERT_FALSE(box->outline->enabled());
  engine::GameObject* helper = Make("Helper");
  helper->tag("OutlineHelper");
  // Starts well outside the volume and runs a few frames there, so the next move is a real
  // crossing into it.
  helper->transform().position(Vector3(-6, 1, 12));
  helper->AddComponent<engine::SphereCollider>()->radius = 0.3f;
  // Kinematic, so gravity does not pull the helper away from where the test puts it.
  helper->AddComponent<engine::Rigidbody>()->isKinematic = true;
  Step(3);
  helper->transform().position(Vector3(2.2f, 0.5f, 12));
  Step(3);
  EXPECT_TRUE(box->outline->enabled());
  // Out again by the same distance: the outline has to follow the exit as well as the entry.
  helper->transform().position(Vector3(-6, 1, 12));
  Step(3);
  EXPECT_FALSE(box->outline->enabled());
}

}  // namespace
}  // namespace game
