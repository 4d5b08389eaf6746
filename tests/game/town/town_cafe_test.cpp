// The cafe of the town, played in the game scene: the door's trigger hands Arrival over
// to FindInfo, the secretary's whole dialog finishes FindInfo, the barman sells after his
// greeting and only what the money covers, and the passers-by walk their rounds on the
// sidewalk in front, one of them with a word for Vee.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/prefs/preferences.h"
#include "engine/render/outline.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads_shop/shop_panel.h"
#include "game/ai/ai_controller.h"
#include "game/ai/trigger_player_check.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_system.h"
#include "game/inventory/inventory_ui.h"
#include "game/localisation/pop_up_massages.h"
#include "game/player/first_person_raycaster.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/dialogs_helper.h"
#include "game/story/massage_box.h"
#include "game/story/storyline.h"
#include "support/look_pad.h"
#include "town_fixture.h"

namespace game {
namespace {

using engine::Input;
using engine::InputEvent;
using engine::Vector3;

// The town as a continued game without a save: the player stands in the street with
// control and nothing is under way, so each test sets up the quests it needs.
class TownCafe : public TownTest {
 protected:
  void SetUp() override {
    // A player who has seen the tutorial: its hints would queue between the lines.
    for (const char* key : {"InteractHelp", "UseHelp", "GrabHelp", "ThrowHelp", "InventoryHelp",
                            "BeDiscreetHelp", "TrapHelp"})
      engine::Preferences::SetInt(key, 1);
    LoadContinued();
    ASSERT_TRUE(FirstPersonRaycaster::Instance() && CanvasUIController::Instance());
  }
  ~TownCafe() override {
    for (engine::Event<>* e : {&Storyline::e_StartQuest, &Storyline::e_FinishQuest})
      e->Unsubscribe(this);
  }

  engine::Transform& Eye() { return Obj("FirstPersonCharacter")->transform(); }
  std::string Text(const char* hint) {
    return PopUpMassages::Instance()->GetHintByName(hint)->displayedText;
  }

  // One frame of the look pad toward `target`; the turn and tilt still to go, in degrees.
  float LookStep(Vector3 target, bool tilt) {
    const float left = testing_support::PushLookPadToward(Eye(), target, tilt);
    Step();
    return left;
  }
  void StopLooking() { testing_support::ReleaseLookPad(); }
  // Turns the view until the interaction ray rests on `name`, aiming at its chest.
  bool LookAtUntilTargeted(const char* name) {
    engine::GameObject* target = Obj(name);
    if (!target) return false;
    FirstPersonRaycaster* ray = FirstPersonRaycaster::Instance();
    for (int frame = 0; frame < 240; ++frame) {
      LookStep(target->transform().position() + Vector3(0, 1.3f, 0), true);
      if (ray->objOnTarget.get() == target) {
        StopLooking();
        Step();
        return ray->objOnTarget.get() == target;
      }
    }
    StopLooking();
    return false;
  }
  void PressKey(engine::Key k) {
    Input::PushEvent(InputEvent::KeyDown(k));
    Step();
    Input::PushEvent(InputEvent::KeyUp(k));
    Step();
  }
  void Tap(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    engine::Vector2 p = engine::RectTransformOf(button->gameObject()).screenRect().center();
    Input::PushEvent(InputEvent::TouchDown(3, p));
    Step();
    Input::PushEvent(InputEvent::TouchUp(3, p));
    Step();
  }
  // The text the message box shows fully now, or empty.
  std::string Shown() {
    MassageBox* box = MassageBox::Instance();
    if (!box || !box->Busy() || box->pauseMassage || !box->text) return {};
    return box->text->text;
  }
  // Steps up to `seconds`, writing each new text the box shows; `each` runs every frame.
  template <class Each>
  std::vector<std::string> Watch(double seconds, Each each) {
    std::vector<std::string> shown;
    std::string last;
    for (int frame = 0; frame < seconds * 60; ++frame) {
      Step();
      std::string now = Shown();
      if (!now.empty() && now != last) shown.push_back(now);
      last = now;
      each();
    }
    return shown;
  }
  void RecordStoryEvents() {
    Storyline::e_StartQuest.Subscribe(this, [this] { events.push_back("StartQuest"); });
    Storyline::e_FinishQuest.Subscribe(this, [this] { events.push_back("FinishQuest"); });
  }
  int CompletedCount(const std::string& quest) {
    return static_cast<int>(
        std::count(story->completedQuestsNames.begin(), story->completedQuestsNames.end(), quest));
  }

  std::vector<std::string> events;
};

// World positions: the cafe's lot starts at (8, 0, 12); its street door is at x = 8, z = 20.
const Vector3 kSidewalkAtDoor(5.6f, 0, 20);
const Vector3 kInsideDoor(11.5f, 0.05f, 20);

TEST_F(TownCafe, WalkingInThroughTheDoorStartsFindInfoAndFinishesArrival) {
  ASSERT_TRUE(Obj("CafeDoor"));
  bool probed = false;  // the detector keeps its probes put away between checks
  for (const auto& probe : TriggerReactionController::Instance()->triggerPlayerChecks)
    probed = probed || (probe && probe->gameObject().name() == "CafeProbe");
  EXPECT_TRUE(probed) << "the inside has its indoor probe";
  ASSERT_TRUE(Obj("CafeDoorQuestTrigger"));
  story->StartQuest("Arrival");  // as if the arrival were still under way
  PlaceAt(kSidewalkAtDoor, 90);
  RecordStoryEvents();

  ASSERT_TRUE(WalkTo(kInsideDoor)) << "through the sliding door";
  EXPECT_TRUE(story->IsInActiveQuests("FindInfo"));
  EXPECT_FALSE(story->IsInActiveQuests("Arrival"));
  EXPECT_EQ(CompletedCount("Arrival"), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"StartQuest", "FinishQuest"}))
      << "FindInfo starts before Arrival finishes";

  // Out and in again, as after the intro with FindInfo already under way: nothing moves.
  events.clear();
  ASSERT_TRUE(WalkTo(kSidewalkAtDoor));
  ASSERT_TRUE(WalkTo(kInsideDoor));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(CompletedCount("Arrival"), 1);
  EXPECT_TRUE(story->IsInActiveQuests("FindInfo"));
}

TEST_F(TownCafe, TheSecretarysWholeDialogFinishesFindInfo) {
  story->StartQuest("FindInfo");
  Step(10);
  CanvasUIController::Instance()->massageList.clear();  // the quest's own start message
  StepSeconds(8);
  engine::GameObject* secretary = Obj("CafeSecretary");
  ASSERT_TRUE(secretary);
  AI_Controller* ai = secretary->GetComponent<AI_Controller>();
  ASSERT_TRUE(ai);
  PlaceAt({14.6f, 0.05f, 23.6f}, 0);  // in front of her corner table
  ASSERT_TRUE(LookAtUntilTargeted("CafeSecretary"));
  StepSeconds(3);  // her name comes and goes
  PressKey(engine::Key::E);

  const std::vector<std::string> lines = {Text("SecretaryLine1"), Text("SecretaryLine2"),
                                          Text("SecretaryLine3"), Text("SecretaryLine4"),
                                          Text("SecretaryLine5")};
  // The quest waits until the last line is on screen; the player listens meanwhile.
  bool heldDuringLines = true, talked = false, finishedEarly = false;
  std::vector<std::string> shown = Watch(40, [&] {
    const std::string now = Shown();
    const bool earlier = !now.empty() && now != lines.back();
    if (earlier && story->IsInCompletedeQuests("FindInfo")) finishedEarly = true;
    if (earlier && !body->controlDisabled) heldDuringLines = false;
    if (ai->State() == AI_State::Talk) talked = true;
  });
  EXPECT_EQ(shown, lines);
  EXPECT_FALSE(finishedEarly) << "FindInfo waits for the last line";
  EXPECT_TRUE(heldDuringLines) << "the player listens without moving";
  EXPECT_TRUE(talked) << "she turns to talk";
  EXPECT_TRUE(story->IsInCompletedeQuests("FindInfo"));
  EXPECT_FALSE(story->IsInActiveQuests("FindInfo"));
  EXPECT_FALSE(body->controlDisabled);
  EXPECT_NE(ai->State(), AI_State::Talk);

  // Asked again, she only repeats the way in; the quest stays done.
  ASSERT_TRUE(LookAtUntilTargeted("CafeSecretary"));
  PressKey(engine::Key::E);
  EXPECT_EQ(Watch(10, [] {}), std::vector<std::string>{Text("SecretaryAfter")});
  EXPECT_EQ(CompletedCount("FindInfo"), 1);
  EXPECT_FALSE(story->IsInActiveQuests("FindInfo"));
}

class TownCafeBarman : public TownCafe {
 protected:
  void Arrive(std::int32_t money) {
    InventorySystem* items = InventorySystem::Instance();
    ASSERT_TRUE(items && InventoryUI::Instance());
    InventoryItemObject* note = items->TemplateItemObject(items->FindItem("Money"));
    ASSERT_NE(note, nullptr);
    for (std::int32_t i = 0; i < money; ++i)
      ASSERT_TRUE(InventoryUI::Instance()->AddItemToSlot(note, true));
  }
  // Talks to the barman across the counter and waits out his greeting; whether the shop
  // stayed shut while he spoke.
  bool GreetTheBarman() {
    PlaceAt({16.9f, 0.05f, 19.0f}, 90);
    if (!LookAtUntilTargeted("CafeBarman")) return false;
    StepSeconds(3);
    PressKey(engine::Key::E);
    bool shutWhileSpeaking = true;
    std::vector<std::string> shown = Watch(8, [&] {
      if (Shown() == Text("BarmanHello") && ShopPanel::Instance()->panelIsActive)
        shutWhileSpeaking = false;
    });
    EXPECT_EQ(shown, std::vector<std::string>{Text("BarmanHello")});
    return shutWhileSpeaking;
  }
};

TEST_F(TownCafeBarman, SellsOnlyAfterHisGreetingAndOnlyWhatTheMoneyCovers) {
  Arrive(3);
  ShopPanel* shop = ShopPanel::Instance();
  ASSERT_TRUE(shop);
  EXPECT_FALSE(shop->panelIsActive);
  EXPECT_TRUE(GreetTheBarman()) << "the shop waits for his greeting";
  ASSERT_TRUE(shop->panelIsActive) << "and opens after it";
  ASSERT_EQ(shop->inventoryItems.size(), 4u);

  struct Good {
    const char* name;
    const char* price;
    bool affordable;  // with 3 in money
  };
  const Good goods[] = {{"EnergyDrink", "3$", true},
                        {"FoodPack", "3$", true},
                        {"Battery", "2$", true},
                        {"ElectromagneticTrap", "4$", false}};
  for (const Good& g : goods) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(shop->goodName->text, g.name);
    EXPECT_EQ(shop->goodPrice->text, g.price);
    EXPECT_EQ(shop->buyBtn->interactable(), g.affordable);
    Tap(shop->nextBtn.get());
  }

  // Back at the drink: bought, nothing left, and the battery is now out of reach.
  EXPECT_EQ(shop->goodName->text, "EnergyDrink");
  Tap(shop->buyBtn.get());
  EXPECT_EQ(InventoryUI::Instance()->GetMoney(), 0);
  ASSERT_NE(InventoryUI::Instance()->GetItemByType(ItemType::EnrgyDrink), nullptr);
  EXPECT_FALSE(shop->buyBtn->interactable());
  Tap(shop->prevBtn.get());
  EXPECT_EQ(shop->goodName->text, "ElectromagneticTrap");
  Tap(shop->prevBtn.get());
  EXPECT_EQ(shop->goodName->text, "Battery");
  EXPECT_FALSE(shop->buyBtn->interactable());
  Tap(shop->buyBtn.get());
  EXPECT_EQ(InventoryUI::Instance()->GetMoney(), 0) << "a disabled Buy spends nothing";
  EXPECT_EQ(InventoryUI::Instance()->GetItemByType(ItemType::Battery), nullptr);
  Tap(shop->closeBtn.get());
  StepSeconds(1);
  EXPECT_FALSE(shop->panelIsActive);
}

TEST_F(TownCafeBarman, WithoutMoneyTheShopOpensButSellsNothing) {
  EXPECT_TRUE(GreetTheBarman());
  ShopPanel* shop = ShopPanel::Instance();
  ASSERT_TRUE(shop->panelIsActive);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(shop->buyBtn->interactable()) << shop->goodName->text;
    Tap(shop->buyBtn.get());
    Tap(shop->nextBtn.get());
  }
  for (ItemType t :
       {ItemType::EnrgyDrink, ItemType::FoodPack, ItemType::Battery, ItemType::ElectromagneticTrap})
    EXPECT_EQ(InventoryUI::Instance()->GetItemByType(t), nullptr);
}

TEST_F(TownCafeBarman, TheVendingMachineInFrontSellsADrink) {
  Arrive(4);
  PlaceAt({5.0f, 0, 13.0f}, 90);  // on the sidewalk, facing the machine by the cafe's wall
  ASSERT_TRUE(LookAtUntilTargeted("CafeVendingMachine"));
  PressKey(engine::Key::E);
  StepSeconds(1);
  ShopPanel* shop = ShopPanel::Instance();
  ASSERT_TRUE(shop->panelIsActive);
  ASSERT_EQ(shop->inventoryItems.size(), 1u);
  EXPECT_EQ(shop->goodName->text, "EnergyDrink");
  Tap(shop->buyBtn.get());
  EXPECT_EQ(InventoryUI::Instance()->GetMoney(), 1);
  EXPECT_NE(InventoryUI::Instance()->GetItemByType(ItemType::EnrgyDrink), nullptr);
}

// The money a new player finds lying in the cafe pays for everything the barman sells: each
// note is picked up as a player does (walk up, look at it, Grab), then every good is bought.
TEST_F(TownCafeBarman, ANewGameFindsMoneyEnoughInTheCafeForEverythingTheBarmanSells) {
  LoadNewGameFromMenu();
  FinishIntro();
  for (const char* key : {"InteractHelp", "UseHelp", "GrabHelp", "ThrowHelp", "InventoryHelp",
                          "BeDiscreetHelp", "TrapHelp"})
    engine::Preferences::SetInt(key, 1);
  std::vector<InventoryItemObject*> notes;
  for (const auto& item : InventorySystem::Instance()->instantiatedWorldObjects)
    if (item && item->inventoryItemDefinition->itemType == ItemType::Money)
      notes.push_back(item.get());
  DialogsHelper* barman = Comp<DialogsHelper>("CafeBarman");
  ASSERT_TRUE(barman);
  std::int32_t prices = 0;
  for (const auto& good : barman->goodsList) prices += good->itemPrice;
  ASSERT_GT(prices, 0);
  EXPECT_GE(static_cast<std::int32_t>(notes.size()), prices) << "the town's money buys it all";

  // Where a player stands to reach each pile (world positions; the cafe's lot is at 8, 12).
  struct Spot {
    const char* pile;
    Vector3 stand;
    float yaw;
  };
  const Spot spots[] = {{"CafeTipMoney", {13.6f, 0.05f, 14.6f}, 0},
                        {"CafeWindowNorthMoney", {11.5f, 0.05f, 23.6f}, 270},
                        {"CafeWindowSouthMoney", {11.5f, 0.05f, 16.2f}, 270},
                        {"CafeCounterMoney", {16.8f, 0.05f, 19.0f}, 90}};
  FirstPersonRaycaster* ray = FirstPersonRaycaster::Instance();
  std::int32_t picked = 0;
  for (InventoryItemObject* note : notes) {
    const std::string name = note->gameObject().name();
    SCOPED_TRACE(name);
    const Spot* spot = nullptr;
    for (const Spot& s : spots)
      if (name.rfind(s.pile, 0) == 0) spot = &s;
    ASSERT_TRUE(spot) << "money lies where no test walks";
    PlaceAt(spot->stand, spot->yaw);
    const engine::Ref<InventoryItemObject> wanted = note;
    bool aimed = false;
    for (int frame = 0; frame < 240 && !aimed; ++frame) {
      LookStep(note->transform().position(), true);
      aimed = ray->inventoryItemObject.get() == note;
    }
    StopLooking();
    ASSERT_TRUE(aimed) << "the note is in reach of the view";
    PressKey(engine::Key::F);
    EXPECT_FALSE(wanted) << "grabbed";
    EXPECT_EQ(InventoryUI::Instance()->GetMoney(), ++picked);
  }

  // The intro's hints first; then the barman's greeting and his shop.
  for (int frame = 0; frame < 120 * 60; ++frame) {
    Step();
    if (CanvasUIController::Instance()->MassageListCount() == 0 && !MassageBox::Instance()->Busy())
      break;
  }
  EXPECT_TRUE(GreetTheBarman());
  ShopPanel* shop = ShopPanel::Instance();
  ASSERT_TRUE(shop->panelIsActive);
  const std::vector<ItemType> goods = {ItemType::EnrgyDrink, ItemType::FoodPack, ItemType::Battery,
                                       ItemType::ElectromagneticTrap};
  for (ItemType type : goods) {
    SCOPED_TRACE(shop->goodName->text);
    EXPECT_TRUE(shop->buyBtn->interactable());
    Tap(shop->buyBtn.get());
    EXPECT_NE(InventoryUI::Instance()->GetItemByType(type), nullptr) << "bought";
    Tap(shop->nextBtn.get());
  }
  EXPECT_EQ(InventoryUI::Instance()->GetMoney(), picked - prices);
}

// A new game: a continued one takes the scene's loose items away and brings back the saved.
class TownCafeNewGame : public TownTest {};

// The way a new player goes: from the end of the intro up the sidewalk, in through the door,
// across the room to the secretary, and her story to its end.
TEST_F(TownCafe, ANewGameWalksFromTheStartIntoTheCafeAndHearsTheSecretaryOut) {
  LoadNewGameFromMenu();
  FinishIntro();
  ASSERT_TRUE(story->IsInActiveQuests("FindInfo")) << "the intro's end starts it";
  ASSERT_TRUE(
      WalkPath({{5.2f, 0, 17.5f}, {5.6f, 0, 20}, {11.5f, 0.05f, 20}, {14.6f, 0.05f, 23.6f}}));
  EXPECT_TRUE(story->IsInActiveQuests("FindInfo")) << "the door's trigger leaves it as it is";
  ASSERT_TRUE(LookAtUntilTargeted("CafeSecretary"));
  PressKey(engine::Key::E);
  const std::vector<std::string> lines = {Text("SecretaryLine1"), Text("SecretaryLine2"),
                                          Text("SecretaryLine3"), Text("SecretaryLine4"),
                                          Text("SecretaryLine5")};
  // The intro's hints and the tutorial's may still be queued before her lines.
  std::vector<std::string> shown = Watch(90, [] {});
  std::vector<std::string> hers;
  for (const std::string& t : shown)
    if (std::find(lines.begin(), lines.end(), t) != lines.end()) hers.push_back(t);
  EXPECT_EQ(hers, lines);
  EXPECT_TRUE(story->IsInCompletedeQuests("FindInfo"));
  EXPECT_FALSE(body->controlDisabled);
}

TEST_F(TownCafeNewGame, TheChangeOnTheMiddleTableLightsUpInTheOutlineHelperFarFromThePlayer) {
  LoadNewGameFromMenu();
  FinishIntro();
  PlaceAt({5, 0, 4.5f}, 0);  // the start: more than the ten metres that light an item by itself
  StepSeconds(3);
  for (const char* name : {"CafeTipMoney0", "CafeTipMoney1", "CafeTipMoney2"}) {
    SCOPED_TRACE(name);
    InventoryItemObject* tip = Comp<InventoryItemObject>(name);
    ASSERT_TRUE(tip && tip->outline);
    EXPECT_GT(GroundDistance(tip->transform().position(), PlayerPosition()),
              InventoryItemObject::kOutlineDistance);
    EXPECT_TRUE(tip->outline->enabled());
  }
}

// The passers-by on the sidewalk in front of the cafe, and the points of their rounds.
struct Walker {
  const char* name;
  const char* path;
};
const Walker kWalkers[] = {{"CafeStroller", "CafeStrollerPath"},
                           {"CafeLoiterer", "CafeLoitererPath"},
                           {"CafeJogger", "CafeJoggerPath"}};

TEST_F(TownCafe, ThePassersByWalkTheirRoundsOnTheSidewalk) {
  struct Track {
    AI_Controller* ai;
    std::vector<Vector3> points;
    std::vector<bool> reached;
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  };
  std::vector<Track> tracks;
  for (const Walker& w : kWalkers) {
    engine::GameObject* o = Obj(w.name);
    engine::GameObject* path = Obj(w.path);
    ASSERT_TRUE(o && path) << w.name;
    Track t{o->GetComponent<AI_Controller>(), {}, {}};
    ASSERT_TRUE(t.ai) << w.name;
    EXPECT_EQ(t.ai->AI_Type_Change(), AI_Type::Neutral) << w.name;
    for (int i = 0; i < path->transform().childCount(); ++i)
      t.points.push_back(path->transform().GetChild(i)->position());
    ASSERT_GE(t.points.size(), 2u) << w.name;
    t.reached.assign(t.points.size(), false);
    tracks.push_back(t);
  }
  PlaceAt({5, 0, 4.5f}, 0);  // at the start, out of their way
  for (int frame = 0; frame < 150 * 60; ++frame) {
    Step();
    for (Track& t : tracks) {
      Vector3 at = t.ai->transform().position();
      t.minX = std::min(t.minX, at.x), t.maxX = std::max(t.maxX, at.x);
      t.minZ = std::min(t.minZ, at.z), t.maxZ = std::max(t.maxZ, at.z);
      for (size_t i = 0; i < t.points.size(); ++i) {
        Vector3 d = t.points[i] - at;
        d.y = 0;
        if (d.magnitude() < 1.0f) t.reached[i] = true;
      }
    }
  }
  for (size_t k = 0; k < tracks.size(); ++k) {
    const Track& t = tracks[k];
    SCOPED_TRACE(kWalkers[k].name);
    EXPECT_GE(std::count(t.reached.begin(), t.reached.end(), true), 2) << "walks its round";
    EXPECT_GE(t.minX, 3.5f) << "stays on the sidewalk";
    EXPECT_LE(t.maxX, 7.0f);
    EXPECT_GE(t.minZ, 9.5f);
    EXPECT_LE(t.maxZ, 32.5f);
    EXPECT_GT(t.maxZ - t.minZ, 5.0f) << "and really walks";
  }
}

TEST_F(TownCafe, OnePasserByHasAWordForVeeAndWalksOnAfterwards) {
  engine::GameObject* loiterer = Obj("CafeLoiterer");
  ASSERT_TRUE(loiterer);
  AI_Controller* ai = loiterer->GetComponent<AI_Controller>();
  // Met where the round begins, by the vending machine.
  ai->GetComponent<engine::NavMeshAgent>()->Warp({6.3f, 0, 17.5f});
  ai->StateChanger(AI_State::Wait);  // standing there for a while
  Step(2);
  PlaceAt({4.6f, 0, 17.5f}, 90);
  ASSERT_TRUE(LookAtUntilTargeted("CafeLoiterer"));
  StepSeconds(3);
  PressKey(engine::Key::E);
  bool talked = false;
  std::vector<std::string> shown =
      Watch(8, [&] { talked = talked || ai->State() == AI_State::Talk; });
  EXPECT_EQ(shown, std::vector<std::string>{Text("PasserByAside")});
  EXPECT_TRUE(talked);
  EXPECT_FALSE(loiterer->GetComponent<DialogsHelper>()->dialogInProcess);
  EXPECT_NE(ai->State(), AI_State::Talk) << "back to the round";
  // The others have nothing to say: they are not something to interact with.
  EXPECT_EQ(Obj("CafeStroller")->GetComponent<DialogsHelper>(), nullptr);
  EXPECT_EQ(Obj("CafeJogger")->GetComponent<DialogsHelper>(), nullptr);
}

}  // namespace
}  // namespace game
