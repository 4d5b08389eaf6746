// The HUD in the test street, driven as a player drives it: turning the view
// onto what stands around the start lights up or greys out the buttons in the
// frame the view moves; a key, a gamepad button and a tap press the same button.
#include "hud_street_fixture.h"

namespace game {
namespace {

// Each case turns from the start (facing the health box) by the given angles,
// one frame each. A turn straight from one tagged kind onto the other keeps the
// first kind's target and button: only an untagged object or empty view clears them.
TEST_F(HudStreet, ButtonsAndCentrePointFollowTheKindOfTarget) {
  struct Case {
    const char* what;
    std::vector<float> turns;
    float pitchDown;
    bool interact, grab, detected;
  };
  const Case cases[] = {
      {"an interactive object", {0}, 0, true, false, true},
      {"tagged interactive without a component", {90}, 0, false, false, true},
      {"an inventory item, over open street", {180, 90}, 0, false, true, true},
      {"an inventory item straight after the health box", {-90}, 0, true, true, true},
      {"open street with an interactive object beyond the ray", {180}, 0, false, false, false},
      {"the untagged shelf under the item", {-90}, 30, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    for (float t : c.turns) Turn(t);
    if (c.pitchDown != 0) {
      float sensitivity = body->GetFirstPersonController()->GetMouseLook().YSensitivity;
      Input::SetAxis("m_Vertical", -c.pitchDown / sensitivity);
      Step();
      Input::ClearAxis("m_Vertical");
    }
    EXPECT_EQ(Usable("InteractBtn"), c.interact);
    EXPECT_EQ(Usable("GrabBtn"), c.grab);
    EXPECT_TRUE(Shown("GrabBtn")) << "Grab stays on screen, usable or not";
    EXPECT_EQ(Detected(), c.detected);
    EXPECT_FALSE(Usable("ThrowBtn")) << "nothing in the hands";
    EXPECT_EQ(ray->interactiveObject() != nullptr, c.interact);
    EXPECT_EQ(static_cast<bool>(ray->inventoryItemObject), c.grab);
  }
}

TEST_F(HudStreet, LookingAwayMakesInteractUnusableInTheSameFrame) {
  ASSERT_TRUE(Usable("InteractBtn")) << "the start faces the health box";
  EXPECT_FLOAT_EQ(Alpha("InteractBtn"), 1);
  Face(Facing::FarHealthBox);  // one frame: the view now faces open street
  EXPECT_FALSE(Usable("InteractBtn"));
  EXPECT_FLOAT_EQ(Alpha("InteractBtn"), 0.1f);
  EXPECT_EQ(CenterColour(), hud->normalColor);
  EXPECT_EQ(ray->interactiveObject(), nullptr);
  Face(Facing::FarHealthBox);  // back again, in one frame too
  EXPECT_TRUE(Usable("InteractBtn"));
  EXPECT_TRUE(Detected());
}

TEST_F(HudStreet, AnUnusableButtonKeepsItsColourAtOneTenthOpacity) {
  engine::Image* image = Btn("InteractBtn")->GetComponent<engine::Image>();
  image->color = {0.2f, 0.4f, 0.6f, 1};
  CanvasUIController::DisableButtonInteractable(Btn("InteractBtn"));
  EXPECT_EQ(image->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.1f}));
  EXPECT_FALSE(Btn("InteractBtn")->interactable());
  CanvasUIController::EnableButtonInteractable(Btn("InteractBtn"));
  EXPECT_EQ(image->color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
  CanvasUIController::DisableButtonInteractable(nullptr);  // a missing button: nothing happens
}

TEST_F(HudStreet, KeyGamepadAndTapOnInteractRaiseTheSameEventsAndUseTheBox) {
  Record();
  body->playerStamina = 10;
  PressKey(engine::Key::E);
  std::vector<std::string> byKey = TakeRaised();
  EXPECT_GT(body->playerStamina, 90) << "the health box was used";
  body->playerStamina = 10;
  TapButton("InteractBtn");
  std::vector<std::string> byTap = TakeRaised();
  EXPECT_GT(body->playerStamina, 90);
  PressPad(engine::GamepadButton::West);
  std::vector<std::string> byPad = TakeRaised();
  const std::vector<std::string> expected = {"InteractPress", "InteractRelease", "InteractClick"};
  EXPECT_EQ(byKey, expected);
  EXPECT_EQ(byTap, expected);
  EXPECT_EQ(byPad, expected);
}

TEST_F(HudStreet, InteractWithNothingTargetedRaisesNothing) {
  Face(Facing::FarHealthBox);
  Record();
  body->playerStamina = 10;
  PressKey(engine::Key::E);
  TapButton("InteractBtn");
  hud->InteractButtonPressed();
  hud->InteractButtonReleased();
  EXPECT_TRUE(TakeRaised().empty());
  if (PlayerInteractions* interactions = PlayerInteractions::Instance())
    interactions->UseInteractiveObject();
  EXPECT_LT(body->playerStamina, 20) << "the far box is out of reach";
}

TEST_F(HudStreet, FromOneInteractiveObjectStraightOntoAnotherStoresTheNewOne) {
  engine::GameObject* far = engine::GameObject::Find("FarHealthBox");
  IInteractiveObject* first = ray->interactiveObject();
  ASSERT_NE(first, nullptr);
  int found = 0;
  FirstPersonRaycaster::InteractiveObjectFinded.Subscribe(this, [&found] { ++found; });
  far->transform().position(engine::GameObject::Find("HealthBox")->transform().position() +
                            engine::Vector3(0, 0, -0.5f));  // now in front of the first
  Step();
  FirstPersonRaycaster::InteractiveObjectFinded.Unsubscribe(this);
  EXPECT_EQ(found, 1);
  EXPECT_NE(ray->interactiveObject(), first);
  EXPECT_EQ(ray->objOnTarget.get(), far);
  EXPECT_TRUE(Usable("InteractBtn"));
}

TEST_F(HudStreet, TheLostReactionGreysOutButKeepsTheStoredTargets) {
  int lost = 0;
  FirstPersonRaycaster::InteractiveObjectLost.Subscribe(this, [&lost] { ++lost; });
  FirstPersonRaycaster::InventoryObjectLost.Subscribe(this, [&lost] { ++lost; });
  ray->LostEvents();  // what a grab runs while the ray has not moved
  FirstPersonRaycaster::InteractiveObjectLost.Unsubscribe(this);
  FirstPersonRaycaster::InventoryObjectLost.Unsubscribe(this);
  EXPECT_EQ(lost, 2);
  EXPECT_FALSE(Usable("InteractBtn"));
  EXPECT_EQ(CenterColour(), hud->normalColor);
  EXPECT_NE(ray->interactiveObject(), nullptr);
}

TEST_F(HudStreet, EventsFireOnlyWhenTheHitObjectChanges) {
  int changed = 0;
  FirstPersonRaycaster::TargetObjChanged.Subscribe(this, [&changed] { ++changed; });
  Step(10);
  Turn(1);  // still on the same box
  EXPECT_EQ(changed, 0);
  Face(Facing::Poster);
  Step(5);
  FirstPersonRaycaster::TargetObjChanged.Unsubscribe(this);
  EXPECT_EQ(changed, 1);
}

// Both streets that carry the HUD prefab find every part of it.
TEST_F(HudStreet, TheHudPrefabHasEveryNamedPartInBothStreets) {
  for (const char* scene : {"test/HudStreet", "Game"}) {
    SCOPED_TRACE(scene);
    log.Clear();
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene(scene)));
    Step(3);
    EXPECT_FALSE(log.Contains("CanvasUIController: no"));
    EXPECT_FALSE(log.Contains("FirstPersonRaycaster: no"));
    CanvasUIController* h = CanvasUIController::Instance();
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->interactButton && h->jumpButton && h->crouchButton && h->standUpButton &&
                h->reloadButton && h->shootButton && h->useButton && h->grabButton &&
                h->throwButton && h->centerPoint && h->centerProgressCircle &&
                h->blockControlImage && h->staminaMeter && h->noiseMeter &&
                CanvasUIController::hintImageTemplate);
    EXPECT_FALSE(CanvasUIController::hintImageTemplate->gameObject().activeSelf());
    EXPECT_EQ(h->GrabBtnList.size(), 4u);
  }
}

}  // namespace
}  // namespace game
