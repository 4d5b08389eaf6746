// Tablets: the note with a keypad's digits or a door handle's colours, the
// quest started with the code, the flags that stay switched, and the tablets
// that cannot work.
#include <string>

#include "engine/data/assets.h"
#include "engine/ui/sprite.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/interactives/code_input.h"
#include "game/interactives/i_pad_helper.h"
#include "game/interactives/manual_door_controller.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "monitor_room_fixture.h"

namespace game {
namespace {

// The tests use a tablet in a prepared room and then read the panel, the storyline and the log.
// The tablet's code source decides the outcome: a keypad's digits replace the # marks in the note,
// while a door handle's code leaves the text alone and brings up the colour squares. The expected
// codes are read from the keypad and the handle themselves, so nothing depends on a particular
// value. Fields have to be set before the tablet is used, and the panel is checked after a short
// wait.
class Tablets : public MonitorRoom {
 protected:
  IPadHelper* Tablet() { return On<IPadHelper>("Tablet"); }
  std::string KeypadCode() { return On<CodeInput>("Keypad")->GetGeneratedCode(); }
  std::string HandleCode() { return On<ManualDoorController>("HandleFront")->GetGeneratedCode(); }
  void UseAndWait(IPadHelper* tablet) {
    // The panel does not have to be open at once; 0.6 seconds of game time pass before a test
    // looks at it.
    tablet->Use();
    StepSeconds(0.6);
  }
};

TEST_F(Tablets, WhatATabletShowsAndStartsByItsCodeSource) {
  struct Case {
    const char* what;
    const char* source;  // object name, or "" for none
    const char* quest;
    bool colours;
  };
  const Case cases[] = {
      {"a keypad: its digits in the note", "Keypad", "VaultCodeFound", false},
      {"a door handle: its colours", "HandleFront", "ColourCodeFound", true},
      {"no code source: the note alone", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The room is loaded again for each case, so the quest count starts afresh. Pointers into the
    // room have to be fetched after this call.
    Load();
    IPadHelper* tablet = Tablet();
    ASSERT_TRUE(tablet);
    // An empty string stands for no source, and *c.source is then the terminating zero, which
    // counts as false.
    tablet->codeGenerator = *c.source ? engine::GameObject::Find(c.source) : nullptr;
    tablet->questNameForStartFromUse = c.quest;
    // Two marks check that each # is replaced: a code of 123 would give "Code: 123 (123)".
    PopUpMassages::Instance()->GetHintByName("TabletNote")->displayedText = "Code: # (#)";
    UseAndWait(tablet);
    ASSERT_TRUE(panel->IsActive());
    EXPECT_EQ(tablet->startWithRGBCode, c.colours) << "switched on by a colour code";
    EXPECT_EQ(SquaresShown(), c.colours);
    EXPECT_FALSE(SliderShown());
    std::string code = c.colours ? HandleCode() : *c.source ? KeypadCode() : "";
    // With colours or without a source the marks stay in the text as they are, since there are no
    // digits to put in.
    if (c.colours || !*c.source)
      EXPECT_EQ(ScreenText(), "Code: # (#)");
    else
      EXPECT_EQ(ScreenText(), "Code: " + code + " (" + code + ")");
    if (*c.quest) {
      Quest* quest = story->FindActiveQuest(c.quest);
      ASSERT_TRUE(quest);
      EXPECT_EQ(quest->code, code);
      EXPECT_EQ(quest->isRGB, c.colours);
    }
    EXPECT_TRUE(story->activeQuests.size() == (*c.quest ? 1u : 0u));
  }
}

TEST_F(Tablets, AQuestIsStartedOnlyOnceAndTheFlagsStaySwitched) {
  IPadHelper* tablet = Tablet();
  tablet->codeGenerator = engine::GameObject::Find("HandleFront");
  tablet->questNameForStartFromUse = "ColourCodeFound";
  // The first use finds no sprite and switches this flag off.
  tablet->startWithImage = true;  // but there is no picture
  int starts = 0, uses = 0;
  // The event is static and the callback holds a reference to a local counter, so it has to be
  // unsubscribed before the test returns.
  Storyline::e_StartQuest.Subscribe(this, [&] { ++starts; });
  tablet->callbackFunctionForUse.AddListener([&] { ++uses; });
  UseAndWait(tablet);
  Close();
  tablet->codeGenerator = engine::GameObject::Find("Keypad");  // a keypad next time
  // The tablet now has both a keypad and a picture, yet the flags from the first use still hold:
  // the colour flag stays on and the picture stays hidden.
  tablet->sprite = *engine::Assets::Get<engine::Sprite>("sprites/ui_rounded_rect.png");
  UseAndWait(tablet);
  EXPECT_TRUE(tablet->startWithRGBCode) << "stays switched on";
  EXPECT_FALSE(tablet->startWithImage) << "stays switched off";
  EXPECT_FALSE(Shown(panel->image.get()));
  EXPECT_EQ(starts, 1) << "the storyline ignores a quest already under way";
  EXPECT_EQ(uses, 2);
  Storyline::e_StartQuest.Unsubscribe(this);
}

TEST_F(Tablets, ATabletWithoutACodeToReadIsNamedOnceAndDoesNothing) {
  struct Case {
    const char* what;
    const char* source;
    const char* quest;
    std::string line;
  };
  const Case cases[] = {
      {"a source without a code", "Table", "", "its code source \"Table\" holds no code"},
      {"a code quest without a source", "", "VaultCodeFound",
       "it starts \"VaultCodeFound\" with a code but has no code source"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    // Clearing after the load leaves only lines logged from here on to be counted.
    log.Clear();
    engine::GameObject* o = Make("BrokenTablet");
    // The object stays inactive while its fields are filled in, so the component does not start
    // with half of its settings.
    o->SetActive(false);
    auto* tablet = o->AddComponent<IPadHelper>();
    tablet->popUpName = "TabletNote";
    tablet->codeGenerator = *c.source ? engine::GameObject::Find(c.source) : nullptr;
    tablet->questNameForStartFromUse = c.quest;
    o->SetActive(true);
    Step(2);
    UseAndWait(tablet);
    UseAndWait(tablet);
    EXPECT_EQ(log.Count("IPadHelper \"BrokenTablet\": " + c.line), 1) << LogText();
    // Counting the bare name as well catches a second complaint in different words, after two
    // frames and two uses.
    EXPECT_EQ(log.Count("BrokenTablet"), 1) << "named once";
    EXPECT_FALSE(panel->IsActive() || panel->InProcess());
    EXPECT_TRUE(story->activeQuests.empty());
    UseAndWait(Tablet());
    EXPECT_TRUE(panel->IsActive()) << "the room's own tablet still works";
  }
}

TEST_F(Tablets, TheTabletInTheHandOpensThePanelWithTheUseButton) {
  InventoryItemObject* item = On<InventoryItemObject>("Tablet");
  InventoryForPlayer* hands = InventoryForPlayer::Instance();
  ASSERT_TRUE(item && hands);
  hands->PickUpItem(item);
  Step();
  // The button acts on what is held, so the test first makes sure that the tablet really is in the
  // hands.
  ASSERT_EQ(hands->objInHands.get(), &item->gameObject());
  // Raising the button event instead of calling Use() covers the whole way from the button to the
  // panel.
  CanvasUIController::e_UseButtonClick.Raise();
  StepSeconds(0.6);
  ASSERT_TRUE(panel->IsActive());
  EXPECT_EQ(ScreenText(), FillCode(Hint("TabletNote"), KeypadCode()));
  EXPECT_TRUE(story->IsInActiveQuests("VaultCodeFound"));
}

}  // namespace
}  // namespace game
