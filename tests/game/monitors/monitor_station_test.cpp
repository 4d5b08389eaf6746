// Monitor stations in the monitor room: what a station shows when it is gated,
// when it reveals a keypad's digits or a door handle's colours, and the
// station's own bad set-ups.
#include <string>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "game/interactives/code_input.h"
#include "game/interactives/manual_door_controller.h"
#include "monitor_room_fixture.h"

namespace game {
namespace {

// Uses the room's stations through Open and compares what the panel shows, and which quests run,
// with the settings on the station and its receiver. Fields are changed on the loaded station
// before the use that should notice them, and table cases load the room again so that no quest
// carries over. A blocked station shows its blocked text and nothing else, even with the slider
// and button switched on, while a revealed code goes both to the panel and into the quest it
// starts. The broken station is built inactive, so its set-up is complete when it wakes.
TEST_F(MonitorRoom, ABlockedStationShowsItsBlockedTextAndMayStartItsGatingQuest) {
  struct Case {
    const char* what;
    bool unblockFromStartQuest;
    bool startUnblockQuestAfterUse;
    bool questStarted;
  };
  const Case cases[] = {
      {"unblocked by completion, started by a use", false, true, true},
      {"unblocked by completion, not started by a use", false, false, false},
      {"unblocked while under way: a use never starts it", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    MonitorController* station = Station("BlockedMonitor");
    station->unblockFromStartQuest = c.unblockFromStartQuest;
    station->startUnblockQuestAfterUse = c.startUnblockQuestAfterUse;
    station->startWithSlider = station->startWithButton = true;
    Open(station);
    EXPECT_TRUE(station->blocked);
    EXPECT_EQ(ScreenText(), Hint("NoPowerMonitor"));
    EXPECT_FALSE(SliderShown());
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(SquaresShown());
    EXPECT_EQ(story->IsInActiveQuests("RestorePower"), c.questStarted);
    Close();
  }
}

TEST_F(MonitorRoom, TheGatingQuestUnblocksTheStation) {
  MonitorController* station = Station("BlockedMonitor");
  // This first use, while blocked, is what starts the gating quest, as the ASSERT below confirms;
  // finishing it is what lets the second use show the station's normal text.
  Open(station);
  Close();
  ASSERT_TRUE(story->IsInActiveQuests("RestorePower"));
  story->FinishQuest("RestorePower");
  Open(station);
  EXPECT_FALSE(station->blocked);
  EXPECT_EQ(ScreenText(), Hint("StationLog"));
  // And a station that unblocks while its quest is under way.
  Close();
  // With this flag the station asks whether the quest is active, not whether it is completed, so a
  // finished quest no longer opens it.
  station->unblockFromStartQuest = true;
  EXPECT_FALSE(station->CheckForUnblock()) << "the quest is done, no longer under way";
}

TEST_F(MonitorRoom, AKeypadMonitorWritesTheCodeForEveryHashAndStartsItsQuestWithIt) {
  CodeInput* keypad = On<CodeInput>("Keypad");
  ASSERT_TRUE(keypad);
  const std::string code = keypad->GetGeneratedCode();
  ASSERT_EQ(code.size(), 4u);
  // Has to be changed before the use, which builds the panel's text from it. With the code "4711"
  // the panel would show "4711 and again 4711.", both marks replaced.
  PopUpMassages::Instance()->GetHintByName("VaultMonitor")->displayedText = "# and again #.";
  Open(Station("KeypadMonitor"));
  EXPECT_EQ(ScreenText(), code + " and again " + code + ".");
  EXPECT_FALSE(SquaresShown());
  // The quest gets the same code that the panel shows, marked as digits by isRGB being false.
  Quest* quest = story->FindActiveQuest("VaultCodeFound");
  ASSERT_TRUE(quest) << "the receiver started its quest from the revealed code";
  EXPECT_EQ(quest->code, code);
  EXPECT_FALSE(quest->isRGB);
}

TEST_F(MonitorRoom, AColourMonitorShowsTheHandlesColoursWithTheirShapes) {
  ManualDoorController* handle = On<ManualDoorController>("HandleFront");
  ASSERT_TRUE(handle);
  const std::string code = handle->GetGeneratedCode();
  ASSERT_EQ(code.size(), 4u);
  MonitorController* station = Station("ColourMonitor");
  station->startWithRGBCode = false;  // a colour code switches it on for good
  Open(station);
  EXPECT_TRUE(station->startWithRGBCode);
  EXPECT_EQ(ScreenText(), Hint("ColourMonitor"));
  ASSERT_TRUE(SquaresShown());
  const engine::Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  // The same digit picks the colour and the shape: 0 is a red circle, 1 a green triangle, 2 a blue
  // square. The code "0120" would give red circle, green triangle, blue square, red circle.
  const char* shapes[] = {"\u25CF", "\u25B2", "\u25A0"};
  for (std::size_t i = 0; i < code.size(); ++i) {
    // Turns the character into an index; it must lie between 0 and 2, as both tables have three
    // entries.
    int digit = code[i] - '0';
    engine::Image* square = panel->codeImages[i].get();
    EXPECT_EQ(square->color, colours[digit]) << "square " << i;
    EXPECT_EQ(square->GetComponentInChildren<engine::Text>(true)->text, shapes[digit])
        << "square " << i;
  }
  Quest* quest = story->FindActiveQuest("ColourCodeFound");
  ASSERT_TRUE(quest);
  EXPECT_EQ(quest->code, code);
  EXPECT_TRUE(quest->isRGB);
  Close();
  EXPECT_FALSE(SquaresShown()) << "closing hides the squares";
}

TEST_F(MonitorRoom, ThePowerSliderStartsWhereItsReceiverLeftIt) {
  MonitorController* station = Station("PowerMonitor2");
  MonitorEventsReciever* receiver = On<MonitorEventsReciever>("PowerMonitor2");
  ASSERT_TRUE(station && receiver);
  Open(station);
  ASSERT_TRUE(SliderShown());
  EXPECT_EQ(ScreenText(), Hint("GeneratorPower"));
  // Moving the slider reaches the receiver at once, without waiting for the panel to close.
  panel->slider->value(63);
  EXPECT_EQ(receiver->recivedValue, 63);
  EXPECT_EQ(panel->sliderValueText->text, "63") << "the number beside the slider";
  Close();
  // Changed while the panel is closed, so the next opening can show 41 only by asking the
  // receiver; the slider itself was last left at 63.
  receiver->recivedValue = 41;
  Open(station);
  EXPECT_FLOAT_EQ(panel->slider->value(), 41);
  EXPECT_EQ(panel->sliderValueText->text, "41");
  EXPECT_TRUE(panel->slider->interactable());
  // The other power monitors kept their own values.
  EXPECT_EQ(On<MonitorEventsReciever>("PowerMonitor1")->recivedValue, 0);
}

// The first use finds no sprite and clears startWithImage on the station itself. A sprite assigned
// afterwards is not enough to bring the picture back, so it has to be there before that use.
TEST_F(MonitorRoom, AStationWithoutASpriteDropsThePictureForGood) {
  MonitorController* station = Station("KeypadMonitor");
  station->startWithImage = true;
  Open(station);
  EXPECT_FALSE(station->startWithImage);
  EXPECT_FALSE(Shown(panel->image.get()));
  Close();
  station->sprite = *engine::Assets::Get<engine::Sprite>("sprites/ui_rounded_rect.png");
  Open(station);
  EXPECT_FALSE(Shown(panel->image.get())) << "switched off for good";
}

// One use of each station makes two, which shows that the blocked one raises its event as well.
TEST_F(MonitorRoom, AUseRaisesTheUseEventEvenWhenBlocked) {
  int uses = 0;
  for (const char* name : {"BlockedMonitor", "KeypadMonitor"}) {
    MonitorController* station = Station(name);
    station->useEvent.AddListener([&] { ++uses; });
    Open(station);
    Close();
  }
  EXPECT_EQ(uses, 2);
}

TEST_F(MonitorRoom, ABrokenStationIsNamedOnceAndStaysInert) {
  struct Case {
    const char* what;
    std::string gatingQuest;
    bool slider;
    bool receiver;
    std::string keypadCode;  // the code the receiver's slider must match; empty for none
    std::string line;
  };
  // The last two fail for different reasons: 250 is more than the slider can reach, while "007"
  // names a value within reach that is written "07".
  const Case cases[] = {
      {"a gating quest not in the book", "NoSuchQuest", false, false, "",
       "its gating quest \"NoSuchQuest\" is not in the quest book"},
      {"a slider without a receiver", "", true, false, "",
       "it shows a slider but has no MonitorEventsReciever"},
      {"a code above the slider", "", true, true, "250", "the code \"250\""},
      {"a code no slider value is written as", "", true, true, "007", "the code \"007\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    log.Clear();
    engine::GameObject* o = Make("BrokenMonitor");
    // Kept inactive while the components and fields are added, so that waking it below checks the
    // finished set-up and not a half-built one.
    o->SetActive(false);
    auto* station = o->AddComponent<MonitorController>();
    station->unblockQuestName = c.gatingQuest;
    station->startWithSlider = c.slider;
    if (c.receiver) {
      auto* receiver = o->AddComponent<MonitorEventsReciever>();
      if (!c.keypadCode.empty()) {
        auto* keypad = Make("BrokenKeypad")->AddComponent<CodeInput>();
        keypad->ID = "BrokenKeypad." + c.keypadCode;  // a fresh code for each case
        keypad->enteredCodeUsing = true;
        keypad->generatedCode = c.keypadCode;
        receiver->codeInput = keypad;
      }
    }
    int uses = 0;
    station->useEvent.AddListener([&] { ++uses; });
    o->SetActive(true);
    // A few frames for the station to wake, check itself and write its line to the log.
    Step(3);
    EXPECT_EQ(log.Count("MonitorController \"BrokenMonitor\": " + c.line), 1) << LogText();
    // Two uses in a row: neither may open the panel, raise the use event or log the fault again.
    // This differs from a blocked station, which does open and does raise its event.
    station->Use();
    station->Use();
    StepSeconds(0.6);
    EXPECT_FALSE(panel->IsActive() || panel->InProcess());
    EXPECT_EQ(uses, 0);
    // Searches for the name alone, so a second complaint with another wording would be counted
    // too.
    EXPECT_EQ(log.Count("BrokenMonitor"), 1) << "named once";
    // The rest of the room goes on.
    Open(Station("KeypadMonitor"));
    Close();
  }
}

// Counts the log after a full use, so a complaint made on loading or on opening would both show
// up. It keeps the set-up check from naming the stations the room is authored with.
TEST_F(MonitorRoom, ASoundStationIsNeverNamed) {
  for (const char* name : {"KeypadMonitor", "ColourMonitor", "BlockedMonitor", "PowerMonitor1",
                           "PowerMonitor2", "PowerMonitor3"}) {
    SCOPED_TRACE(name);
    Open(Station(name));
    Close();
    EXPECT_EQ(log.Count(name), 0) << LogText();
  }
}

}  // namespace
}  // namespace game
