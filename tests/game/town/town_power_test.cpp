// The power station of the town, played in the shipped game scene: Johnny's dialog and his
// walk to the generator, the power lines locked until their quest and the grid switch after
// them, the ladder to the control gallery, the weapon from its stand and the trap against
// the hall's guards, and the indoor probes over every part of the building.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/find_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/ai_raycaster.h"
#include "game/ai/trigger_player_check.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/gun_helper.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/inventory_ui_slot.h"
#include "game/localisation/pop_up_massages.h"
#include "game/monitors/monitor_controller.h"
#include "game/monitors/monitor_events_reciever.h"
#include "game/monitors/monitor_panel.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/first_person_raycaster.h"
#include "game/player/fps_animator_controller.h"
#include "game/player/ladder_helper.h"
#include "game/story/dialogs_helper.h"
#include "game/story/generator_power_quest_helper.h"
#include "game/story/johnny_quest_helper.h"
#include "game/story/storyline.h"
#include "support/look_pad.h"
#include "support/result_check.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"
#include "town_fixture.h"

namespace game {
namespace {

using engine::Input;
using engine::InputEvent;
using engine::Vector2;
using engine::Vector3;

// The station's lot corner: every place below is given on the lot, as the module lays it out.
const Vector3 kLot{8, 0, 76};
Vector3 OnLot(float x, float y, float z) {
  return kLot + Vector3(x, y, z);
}

// The town as a continued game without a save (nothing under way), with the player put
// inside the station; the view turned and the body walked by the look pad and the joystick.
class TownPower : public TownTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LoadContinued());
    ray = FirstPersonRaycaster::Instance();
    ASSERT_TRUE(ray);
  }

  template <class T>
  T* On(const char* name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  AI_Controller* Johnny() { return On<AI_Controller>("Johnny"); }
  // The hall's guards keep their rounds but see nothing: only what a test is about counts.
  void GuardsLookAway() { AIDataAboutPlayer::Instance()->ghostMode = true; }

  Vector3 Feet() { return body->playerTransform->position(); }
  engine::Transform& Eye() { return Obj("FirstPersonCharacter")->transform(); }
  void PlacePlayer(Vector3 at) {
    body->PlayerObject()->transform().position(at);
    Step(10);
  }
  void PlaceCharacter(AI_Controller& who, Vector3 at) {
    if (auto* agent = who.GetComponent<engine::NavMeshAgent>()) agent->Warp(at);
    if (auto* rb = who.GetComponent<engine::Rigidbody>()) rb->position(at);
    who.transform().position(at);
    Step(2);
  }

  // One frame of the look pad toward `target`; returns the turn still to go, in degrees.
  float LookStep(Vector3 target, bool tilt) {
    const float left = testing_support::PushLookPadToward(Eye(), target, tilt);
    Step();
    return left;
  }
  void StopLooking() { testing_support::ReleaseLookPad(); }
  // Turns and tilts the view until the interaction ray rests on `name`.
  bool LookAtUntilTargeted(const char* name) {
    engine::GameObject* target = Obj(name);
    if (!target) return false;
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
  // Walks by the joystick, steering by the look pad, until the feet are within `within`.
  bool SteerTo(Vector3 to, float within = 0.35f, double seconds = 20) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
      Vector3 d = to - Feet();
      d.y = 0;
      if (d.magnitude() < within) {
        Input::ClearAxis("Vertical");
        StopLooking();
        Step(10);
        return true;
      }
      float off = LookStep(Feet() + d + Vector3(0, 1.62f, 0), false);
      Input::SetAxis("Vertical", off < 20 ? (d.magnitude() < 1 ? 0.5f : 1.0f) : 0.0f);
    }
    Input::ClearAxis("Vertical");
    StopLooking();
    ADD_FAILURE() << "stuck at " << Feet().x << ", " << Feet().y << ", " << Feet().z;
    return false;
  }
  template <class Done>
  bool HoldStick(float vertical, double seconds, Done done) {
    Input::SetAxis("Vertical", vertical);
    bool reached = false;
    for (int frame = 0; frame < seconds * 60 && !(reached = done()); ++frame) Step();
    Input::ClearAxis("Vertical");
    return reached;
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
  engine::Button* ButtonOf(const char* root, const char* name) {
    engine::GameObject* r = Obj(root);
    return r ? engine::FindChildComponent<engine::Button>(r->transform(), name) : nullptr;
  }
  void Tap(const char* root, const char* name) {
    engine::Button* button = ButtonOf(root, name);
    ASSERT_TRUE(button) << name;
    TapAt(Centre(button->gameObject()));
  }

  // The monitor panel, used as a player uses it: Interact on the station in view, and its
  // own close button.
  MonitorPanel* Panel() { return MonitorPanel::Instance(); }
  bool OpenStationInView() {
    PressKey(engine::Key::E);
    StepSeconds(0.6);
    return Panel()->IsActive();
  }
  void ClosePanelByItsButton() {
    Tap("MonitorPanel", "CancelBtn");
    StepSeconds(0.6);
  }
  // A finger takes the slider's handle and drags it past the right end of its track.
  void DragSliderToFull() {
    engine::Slider* slider = Panel()->slider.get();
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
  // In front of the generator's line `i` (1..3), looking at it.
  bool FaceLine(int i) {
    // The lines face the hall's doorway (west); the first is the northmost.
    PlacePlayer(OnLot(20.9f, 0.02f, 16.0f + 0.9f * static_cast<float>(2 - i)));
    return LookAtUntilTargeted(("PowerMonitor" + std::to_string(i)).c_str());
  }
  std::string Hint(const char* name) {
    return PopUpMassages::Instance()->GetHintByName(name)->displayedText;
  }

  FirstPersonRaycaster* ray = nullptr;
};

// Lines of the log that name a piece of the power station: a reference that points
// nowhere, a script without its object, a character off the navigation mesh.
bool AboutTheStation(const std::string& line) {
  if (line.rfind("Switch To ", 0) == 0) return false;
  for (const char* name : {"Power", "Johnny", "Ladder"})
    if (line.find(name) != std::string::npos) return true;
  return false;
}

TEST_F(TownPower, TheStationStandsOnItsLotWithItsCastAndNoComplaint) {
  StepSeconds(3);
  for (const std::string& line : log.lines())
    if (AboutTheStation(line)) ADD_FAILURE() << line;

  engine::GameObject* root = Obj("PowerStation");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->transform().position(), kLot);

  AI_Controller* johnny = Johnny();
  ASSERT_TRUE(johnny);
  EXPECT_EQ(johnny->aiType, AI_Type::Friend);
  EXPECT_TRUE(johnny->dialogsHelper) << "he talks";
  EXPECT_TRUE(johnny->GetComponent<JohnnyQuestHelper>());
  EXPECT_TRUE(johnny->gameObject().CompareTag("InteractiveObject")) << "Interact reaches him";

  for (const char* name : {"PowerGuard1", "PowerGuard2"}) {
    AI_Controller* guard = On<AI_Controller>(name);
    ASSERT_TRUE(guard) << name;
    EXPECT_EQ(guard->aiType, AI_Type::Enemy) << name;
    ASSERT_TRUE(guard->aiPath.PathPointsList()) << name;
    EXPECT_EQ(guard->aiPath.PathPointsList()->size(), 4u) << name;
    EXPECT_LT(std::fabs(guard->transform().position().y), 0.1f) << name << " stands on the floor";
  }

  // Every power line checks all three lines when a panel closes.
  for (int i = 1; i <= 3; ++i) {
    auto* helper = On<GeneratorPowerQuestHelper>(("PowerMonitor" + std::to_string(i)).c_str());
    ASSERT_TRUE(helper) << i;
    EXPECT_EQ(helper->QuestNameForSliderActivation, "RestorePower");
    ASSERT_EQ(helper->monitorEventsRecievers.size(), 3u);
    for (int j = 1; j <= 3; ++j)
      EXPECT_EQ(helper->monitorEventsRecievers[j - 1].get(),
                On<MonitorEventsReciever>(("PowerMonitor" + std::to_string(j)).c_str()));
  }
  EXPECT_TRUE(On<LadderHelper>("PowerLadder") && On<LadderHelper>("PowerLadder")->Usable());
  EXPECT_TRUE(Obj("PowerWeaponStand"));
  EXPECT_TRUE(Obj("PowerTrap"));
  EXPECT_FALSE(Obj("PowerHallLights")) << "the hall stays dark until the grid is back";
}

TEST_F(TownPower, JohnnysDialogHandsOverToPowerUpAndHeWalksToTheGenerator) {
  GuardsLookAway();
  story->StartQuest("TalkToJohnny");
  AI_Controller* johnny = Johnny();
  ASSERT_TRUE(johnny);
  // Up to him in the entrance hall, wherever his round has taken him.
  PlacePlayer(johnny->transform().position() + Vector3(-1.6f, 0.02f, 0));
  ASSERT_TRUE(LookAtUntilTargeted("Johnny"));
  PressKey(engine::Key::E);
  StepSeconds(1.5);
  DialogsHelper* dialog = johnny->dialogsHelper.get();
  ASSERT_TRUE(dialog->dialogInProcess) << "Interact starts his dialog";
  EXPECT_EQ(johnny->State(), AI_State::Talk);
  EXPECT_TRUE(body->controlDisabled);
  EXPECT_TRUE(story->IsInActiveQuests("TalkToJohnny")) << "not before his last line";

  for (int frame = 0; frame < 90 * 60 && dialog->dialogInProcess; ++frame) Step();
  ASSERT_FALSE(dialog->dialogInProcess);
  EXPECT_FALSE(body->controlDisabled);
  EXPECT_TRUE(story->IsInCompletedeQuests("TalkToJohnny"));
  EXPECT_TRUE(story->IsInActiveQuests("PowerUp"));
  EXPECT_TRUE(story->IsInActiveQuests("RestorePower")) << "the lines' own quest comes with it";

  // He walks through the doorway into the hall and stays by the generator.
  Vector3 stop = Obj("JohnnyStop")->transform().position();
  bool arrived = false;
  for (int frame = 0; frame < 60 * 60 && !arrived; ++frame) {
    Step();
    Vector3 d = johnny->transform().position() - stop;
    d.y = 0;
    arrived = d.magnitude() < 0.8f;
  }
  ASSERT_TRUE(arrived) << "Johnny is at " << johnny->transform().position().x << ", "
                       << johnny->transform().position().z;
  StepSeconds(3);
  EXPECT_TRUE(johnny->OnePlace()) << "held beside the generator";
  Vector3 held = johnny->transform().position();
  StepSeconds(20);
  EXPECT_LT(Vector3::Distance(johnny->transform().position(), held), 0.05f);

  EXPECT_TRUE(Obj("ElectroWeapon")) << "the weapon he spoke of lies on its stand";
}

TEST_F(TownPower, TheLinesStayLockedUntilRestorePowerAndAtFullTheGridSwitchHandsOverToTheOffice) {
  GuardsLookAway();
  // Before Johnny has spoken: the first line's slider cannot be moved.
  ASSERT_TRUE(FaceLine(1));
  ASSERT_TRUE(OpenStationInView());
  engine::Slider* slider = Panel()->slider.get();
  ASSERT_TRUE(slider && slider->gameObject().activeSelf());
  EXPECT_FALSE(slider->interactable()) << "locked while the power quest is not under way";
  ClosePanelByItsButton();
  ASSERT_FALSE(Panel()->IsActive());

  // The state Johnny's dialog leaves: PowerUp by his own script, RestorePower, and Johnny
  // gone to the generator and held there.
  story->StartQuest("TalkToJohnny");
  story->FinishQuest("TalkToJohnny");
  Johnny()->GetComponent<JohnnyQuestHelper>()->StartQuest();
  story->StartQuest("RestorePower");
  ASSERT_TRUE(story->IsInActiveQuests("PowerUp"));
  PlaceCharacter(*Johnny(), Obj("JohnnyStop")->transform().position() - Vector3(0, 1, 0));
  StepSeconds(3);
  ASSERT_TRUE(Johnny()->OnePlace());

  // The grid switch on the gallery refuses while the lines are down.
  PlacePlayer(OnLot(29.4f, 4.02f, 16.0f));
  ASSERT_TRUE(LookAtUntilTargeted("PowerGridSwitch"));
  ASSERT_TRUE(OpenStationInView());
  EXPECT_EQ(Panel()->screenText->text, Hint("PowerGridLocked"));
  EXPECT_FALSE(ButtonOf("MonitorPanel", "AcceptActionBtn")->gameObject().activeInHierarchy());
  ClosePanelByItsButton();

  // Each line dragged to full on its own panel; the lines' quest is done with the last.
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(FaceLine(i));
    ASSERT_TRUE(OpenStationInView());
    EXPECT_EQ(Panel()->screenText->text, Hint("GeneratorPower"));
    ASSERT_TRUE(Panel()->slider->interactable());
    DragSliderToFull();
    ClosePanelByItsButton();
    EXPECT_EQ(On<MonitorEventsReciever>(("PowerMonitor" + std::to_string(i)).c_str())->recivedValue,
              100);
    EXPECT_EQ(story->IsInCompletedeQuests("RestorePower"), i == 3);
  }
  EXPECT_TRUE(story->IsInActiveQuests("PowerUp")) << "the grid is still off";
  EXPECT_FALSE(Obj("PowerHallLights"));

  // Up on the gallery the switch now offers its button, which hands over to the office.
  PlacePlayer(OnLot(29.4f, 4.02f, 16.0f));
  ASSERT_TRUE(LookAtUntilTargeted("PowerGridSwitch"));
  ASSERT_TRUE(OpenStationInView());
  EXPECT_EQ(Panel()->screenText->text, Hint("PowerGridReady"));
  Tap("MonitorPanel", "AcceptActionBtn");
  Step(2);
  EXPECT_TRUE(story->IsInCompletedeQuests("PowerUp"));
  EXPECT_TRUE(story->IsInActiveQuests("GetArchiveCode")) << "the office's quest is next";
  ClosePanelByItsButton();
  EXPECT_TRUE(Obj("PowerHallLights")) << "the hall's lamps come on";
  EXPECT_FALSE(Johnny()->OnePlace()) << "Johnny goes back to his round";
  EXPECT_EQ(Johnny()->pathPointsParent.get(), &Obj("JohnnyRound")->transform());
}

TEST_F(TownPower, TheLadderTakesThePlayerUpToTheGalleryAndBackDown) {
  GuardsLookAway();
  LadderHelper* ladder = On<LadderHelper>("PowerLadder");
  ASSERT_TRUE(ladder);
  auto point = [&](const char* name) { return ladder->transform().Find(name)->position(); };
  auto targetsLadder = [&] {
    return ray->interactiveObject() == static_cast<IInteractiveObject*>(ladder);
  };
  // Turns the view toward `where` until the ray rests on the ladder.
  auto aimAtLadder = [&](Vector3 where) {
    for (int frame = 0; frame < 240 && !targetsLadder(); ++frame) LookStep(where, true);
    StopLooking();
    Step();
    return targetsLadder();
  };
  // From the hall floor, a metre and a half in front of it.
  PlacePlayer(point("BottomPoint") + Vector3(-1.5f, 0.02f, 0));
  ASSERT_TRUE(aimAtLadder(point("BottomPoint") + Vector3(0.55f, 1.5f, 0)));
  PressKey(engine::Key::E);
  ASSERT_TRUE(body->Climbing());
  ASSERT_TRUE(HoldStick(1, 15, [&] { return !body->Climbing(); })) << "up and off at the top";
  StepSeconds(0.5);
  EXPECT_TRUE(body->IsGrounded());
  EXPECT_NEAR(Feet().y, 4.0f, 0.08f) << "on the gallery floor";
  EXPECT_GT(Feet().x, OnLot(26, 0, 0).x) << "past the railing's line";

  // A few steps along the gallery and back, then down again.
  ASSERT_TRUE(SteerTo(point("ExitPoint") + Vector3(1.5f, 0, 2)));
  EXPECT_NEAR(Feet().y, 4.0f, 0.08f);
  ASSERT_TRUE(SteerTo(point("ExitPoint") + Vector3(0.3f, 0, 0), 0.3f));
  ASSERT_TRUE(aimAtLadder(point("TopPoint") + Vector3(0, 0.6f, 0)))
      << "the rails stand over the gallery's edge";
  PressKey(engine::Key::E);
  ASSERT_TRUE(body->Climbing());
  ASSERT_TRUE(HoldStick(-1, 15, [&] { return !body->Climbing(); })) << "down and off";
  StepSeconds(0.5);
  EXPECT_TRUE(body->IsGrounded());
  EXPECT_NEAR(Feet().y, 0.01f, 0.08f) << "back on the hall floor";
}

TEST_F(TownPower, TheWeaponFromItsStandStunsAHallGuard) {
  GuardsLookAway();
  // On the gallery by the stand: Grab takes the weapon, a tap on its slot puts it in the hand.
  PlacePlayer(OnLot(28.2f, 4.02f, 20.0f));
  // The weapon shows only as a hologram until Johnny has told the player about it.
  EXPECT_FALSE(Obj("ElectroWeapon"));
  Johnny()->dialogsHelper->questStartEvent.Invoke();
  StepSeconds(1);
  ASSERT_TRUE(Obj("ElectroWeapon")) << "released from its stand";
  ASSERT_TRUE(LookAtUntilTargeted("ElectroWeapon"));
  PressKey(engine::Key::F);
  StepSeconds(0.5);
  InventoryUI* bar = InventoryUI::Instance();
  ASSERT_TRUE(bar);
  engine::GameObject& slot = bar->inventoryUISlots.at(0)->gameObject();
  TapAt(Centre(slot));
  StepSeconds(0.5);
  InventoryForPlayer* hands = InventoryForPlayer::Instance();
  InventoryItemObject* held = hands->GetCurrentInvItemObj();
  ASSERT_TRUE(held && held->GetComponent<GunHelper>()) << "the weapon is in the hand";

  // Down on the hall floor a guard walks his round four metres ahead.
  AI_Controller* guard = On<AI_Controller>("PowerGuard1");
  ASSERT_TRUE(guard);
  PlacePlayer(OnLot(12.5f, 0.02f, 9.0f));
  PlaceCharacter(*guard, OnLot(16.5f, 0, 9.0f));
  for (int frame = 0; frame < 240; ++frame)
    if (LookStep(guard->transform().position() + Vector3(0, 1.1f, 0), true) < 1) break;
  StopLooking();
  Step();
  Tap("HUD", "ShootBtn");
  StepSeconds(0.5);
  EXPECT_EQ(guard->State(), AI_State::Busy) << "stunned by the shot";
  StepSeconds(25);
  EXPECT_EQ(guard->State(), AI_State::Busy) << "for the length of a stun";
}

TEST_F(TownPower, TheTrapFromTheWorkshopFloorCatchesAHallGuard) {
  GuardsLookAway();
  engine::GameObject* trap = Obj("PowerTrap");
  ASSERT_TRUE(trap);
  engine::Ref<engine::GameObject> trapRef(trap);
  AI_Controller* guard = On<AI_Controller>("PowerGuard1");
  ASSERT_TRUE(guard);
  // The trap laid on the guard's way along the hall; he is sent along it.
  Vector3 laid = OnLot(18.0f, 0.06f, 9.0f);
  trap->GetComponent<engine::Rigidbody>()->position(laid);
  trap->transform().position(laid);
  PlaceCharacter(*guard, OnLot(13.0f, 0, 9.0f));
  guard->StateChanger(AI_State::Walk, OnLot(23.0f, 0, 9.0f));
  bool stunned = false;
  for (int frame = 0; frame < 30 * 60 && !stunned; ++frame) {
    Step();
    stunned = guard->State() == AI_State::Busy;
  }
  ASSERT_TRUE(stunned) << "the guard walked into the trap";
  EXPECT_LT(guard->transform().position().x, OnLot(19.5f, 0, 0).x) << "and stopped at it";
  StepSeconds(1.5);
  EXPECT_FALSE(trapRef) << "the trap is spent";
}

TEST_F(TownPower, FromTheSidewalkThePlayerWalksThroughBothDoorwaysToTheGeneratorAndTheLadder) {
  GuardsLookAway();
  PlaceAt(OnLot(-2.5f, 0, 16), 90);  // on the sidewalk, facing the street door
  EXPECT_TRUE(WalkPath({OnLot(3, 0, 16), OnLot(8.5f, 0, 16)}, 20)) << "through the street door";
  EXPECT_TRUE(WalkPath({OnLot(12, 0, 16), OnLot(20.5f, 0, 16)}, 20))
      << "through the hall's doorway up to the generator's lines";
  EXPECT_TRUE(WalkTo(OnLot(24.8f, 0, 12), 20)) << "round to the ladder's foot";
  EXPECT_NEAR(PlayerPosition().y, 0.01f, 0.1f);
}

struct ProbeCase {
  const char* where;
  Vector3 at;  // on the lot
  bool inside;
};

class TownPowerProbes : public TownPower, public testing::WithParamInterface<ProbeCase> {};

TEST_P(TownPowerProbes, ThePlayerInsideAnyPartIsFoundByTheStationsProbeAndCountsAsIndoors) {
  const ProbeCase& c = GetParam();
  GuardsLookAway();
  PlacePlayer(OnLot(c.at.x, c.at.y, c.at.z));
  // The indoor detector keeps its probes switched off and lights one at a time: light the
  // station's own and see whether it holds the player.
  TriggerPlayerCheck* probe = nullptr;
  for (TriggerPlayerCheck* p : engine::FindObjectsOfType<TriggerPlayerCheck>(true))
    if (p->gameObject().name() == "PowerProbe") probe = p;
  ASSERT_TRUE(probe);
  probe->gameObject().SetActive(true);
  Step(3);
  EXPECT_EQ(probe->playerFinded, c.inside);
  probe->gameObject().SetActive(false);
  // And the detector itself, asked where the player is, comes to the same verdict.
  TriggerReactionController* detector = TriggerReactionController::Instance();
  ASSERT_TRUE(detector);
  ASSERT_NO_FATAL_FAILURE(WaitForIndoorVerdict());
  detector->CheckPlayerPosition();
  Step();
  ASSERT_NO_FATAL_FAILURE(WaitForIndoorVerdict());
  EXPECT_EQ(TriggerReactionController::indoor(), c.inside);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, TownPowerProbes,
    testing::Values(ProbeCase{"EntranceHall", {3, 0.02f, 16}, true},
                    ProbeCase{"Workshop", {5, 0.02f, 28}, true},
                    ProbeCase{"LockerRoom", {7, 0.02f, 4}, true},
                    ProbeCase{"GeneratorHall", {13, 0.02f, 16}, true},
                    ProbeCase{"UnderTheGallery", {28, 0.02f, 8}, true},
                    ProbeCase{"Gallery", {28.5f, 4.02f, 24}, true},
                    ProbeCase{"SidewalkOutsideTheDoor", {-2.5f, 0.02f, 16}, false}),
    [](const testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.where); });

}  // namespace
}  // namespace game
