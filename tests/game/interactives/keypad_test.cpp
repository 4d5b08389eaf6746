// Keypads and the keypad panel: the code made once per game, what the panel
// takes from the buttons, Enter's verdict and the messages that clear
// themselves, and the panel's place as the AI's open panel.
#include "door_fixture.h"
#include "engine/anim/timeline_asset.h"
#include "engine/anim/timeline_player.h"
#include "engine/ui/text.h"
#include "game/ai/ai_data_about_player.h"
#include "game/interactives/code_input.h"
#include "game/interactives/code_panel_controller.h"

namespace game {
namespace {

// Tests the keypad and its panel in a small world built in code, with one locked door, one panel
// and the AI's data about the player. Keypad tests go through Use, which opens the shared panel
// and hands it the code to compare with; panel tests set checkedValue and the unlock callback
// directly. Button presses are then sent by Type, and the display text, the door's lock and the
// AI's open panel are read back. A keypad needs one Step after its fields are set before its code
// can be relied on.
class Keypad : public DoorWorld {
 protected:
  Keypad() {
    engine::GameObject* p = Make("KeypadPanel");
    panel = p->AddComponent<CodePanelController>();
    panel->codeScreenText = Make("Display", p)->AddComponent<engine::Text>();
    ai = Make("AIData")->AddComponent<AIDataAboutPlayer>();
    door = MakeDoor("lab", true);
    Step();
  }
  // An authored code is used as given; without one the keypad makes its own. The code is settled
  // in the following Step, so callers can still change the ID, length or doors until then.
  CodeInput* MakeKeypad(const std::string& id, const std::string& authored = "") {
    auto* k = Make("Keypad_" + id)->AddComponent<CodeInput>();
    k->ID = id;
    k->doorsForControl = {door};
    if (!authored.empty()) {
      k->enteredCodeUsing = true;
      k->generatedCode = authored;
    }
    return k;
  }
  void Type(const std::string& keys) {
    // E stands for Enter (10) and C for clear (-1), so "47C1E" is sent as 4, 7, -1, 1, 10.
    for (char c : keys) panel->ButtonClickReciver(c == 'E' ? 10 : c == 'C' ? -1 : c - '0');
  }
  CodePanelController* panel = nullptr;
  AIDataAboutPlayer* ai = nullptr;
  AutomaticDoorSystem* door = nullptr;
};

TEST_F(Keypad, EntriesAgainstTheCode) {
  struct Case {
    const char* what;
    std::string code, keys;
    bool opens;
    std::string shown;  // right after the keys
  };
  const std::string fifty(50, '7');
  // The entry takes no more digits than the expected code has: "471199" against "4711" stops at
  // 4711 and opens. In "47C11E" the clear drops 47, and the remaining 11 is too short.
  const Case cases[] = {
      {"the right code", "4711", "4711E", true, "OPEN!"},
      {"a wrong digit", "4711", "4712E", false, "ERROR!"},
      {"too few digits", "4711", "471E", false, "ERROR!"},
      {"too many digits keep the first ones", "4711", "471199E", true, "OPEN!"},
      {"fifty digits keep what the code takes", "7777", fifty + "E", true, "OPEN!"},
      {"leading zeros typed", "0042", "0042E", true, "OPEN!"},
      {"leading zeros left out", "0042", "42E", false, "ERROR!"},
      {"digits shown as typed", "0042", "004", false, "004"},
      {"clear empties the entry", "4711", "47C11E", false, "ERROR!"},
      {"other button values are ignored", "4711", "4711", false, "4711"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The entry outlives a round: the "004" left by one case would otherwise be put in front of
    // the next case's digits.
    panel->ClearCode();
    int opened = 0;
    panel->checkedValue = c.code;
    panel->callbackToOpenLock = [&] { ++opened; };
    // The nearest values outside the valid range of -1 to 10; neither may add to the entry, so
    // each case's result stays as listed.
    panel->ButtonClickReciver(11);
    panel->ButtonClickReciver(-2);
    Type(c.keys);
    EXPECT_EQ(opened, c.opens ? 1 : 0);
    EXPECT_EQ(panel->DisplayText(), c.shown);
    EXPECT_LE(panel->code.size(), c.code.size());
  }
}

TEST_F(Keypad, MessagesClearAfterTheirTimeOnlyIfStillShown) {
  panel->checkedValue = "12";
  Type("9E");
  EXPECT_EQ(panel->DisplayText(), "ERROR!");
  StepSeconds(1.6);
  EXPECT_EQ(panel->DisplayText(), "");
  Type("9E");
  StepSeconds(0.5);
  Type("1");  // typing replaces the message; its late clear must not wipe the digit
  // Now 1.7 seconds have passed since Enter, longer than the 1.6 after which the first message was
  // gone, so the late clear has had its chance.
  StepSeconds(1.2);
  EXPECT_EQ(panel->DisplayText(), "1");
  // The 1 typed over the message counts as the first digit, so this completes "12".
  Type("2E");
  EXPECT_EQ(panel->DisplayText(), "OPEN!");
  StepSeconds(1.6);
  EXPECT_EQ(panel->DisplayText(), "");
}

TEST_F(Keypad, TheCodeIsMadeOnceAndKeptUnderTheKeypadsID) {
  CodeInput* random = MakeKeypad("k1");
  random->codeLength = 6;
  CodeInput* authored = MakeKeypad("k2", "0007");
  Step();
  EXPECT_EQ(random->GetGeneratedCode().size(), 6u);
  EXPECT_TRUE(std::all_of(random->generatedCode.begin(), random->generatedCode.end(),
                          [](char ch) { return ch >= '0' && ch <= '9'; }));
  EXPECT_EQ(engine::Preferences::GetString("k1"), random->generatedCode);
  EXPECT_EQ(authored->GetGeneratedCode(), "0007") << "leading zeros kept";
  EXPECT_FALSE(authored->IsRGBCode());
  // A restart reads the stored codes back instead of making new ones.
  CodeInput* again = MakeKeypad("k1b");
  // Written before the keypad's first Step, so the keypad finds a stored code when it looks for
  // one.
  engine::Preferences::SetString("k1b", "000001");
  again->codeLength = 6;
  Step();
  EXPECT_EQ(again->GetGeneratedCode(), "000001");
}

TEST_F(Keypad, TheRightCodeUnlocksEveryDoorAndFinishesTheQuests) {
  std::vector<std::string> finished;
  DoorHooks::Get().finishQuest = [&](const std::string& q) { finished.push_back(q); };
  AutomaticDoorSystem* second = MakeDoor("lab2", true);
  CodeInput* keypad = MakeKeypad("k", "31");
  keypad->doorsForControl.emplace_back(second);
  // The empty name in the middle is passed over: only two quests are reported, in list order.
  keypad->questsNameForFinish = {"OpenLab", "", "FindCode"};
  Step();
  keypad->Use();
  // Without an opening animation the panel may be open at once or still be opening, so either
  // state is accepted here.
  EXPECT_TRUE(panel->InProcess() || panel->IsActive());
  EXPECT_EQ(ai->openedPanel(), panel);
  Step(2);
  EXPECT_TRUE(panel->IsActive());
  Type("31E");
  EXPECT_FALSE(door->ClosedForPlayer());
  EXPECT_FALSE(second->ClosedForPlayer());
  EXPECT_EQ(finished, (std::vector<std::string>{"OpenLab", "FindCode"}));
  EXPECT_TRUE(panel->IsActive()) << "the panel stays until the player closes it";
  keypad->Use();  // the doors are open now: the keypad has nothing to do
  panel->ClosePanel();
  Step(2);
  EXPECT_FALSE(panel->IsActive());
  keypad->Use();
  EXPECT_FALSE(panel->InProcess());
}

TEST_F(Keypad, TypedDigitsStayAcrossOpeningsAndKeypads) {
  CodeInput* first = MakeKeypad("a", "5555");
  CodeInput* other = MakeKeypad("b", "12");
  Step();
  first->Use();
  Step(2);
  Type("12");
  panel->ClosePanel();
  Step(2);
  // Closing drops the expected code but not the typed digits, so Enter cannot be judged by the
  // code of a keypad left earlier.
  EXPECT_EQ(panel->checkedValue, "");
  other->Use();
  Step(2);
  EXPECT_EQ(panel->DisplayText(), "12") << "what was typed is still shown";
  // The digits typed at the first keypad, whose code is 5555, happen to be the second one's code.
  Type("E");
  EXPECT_FALSE(door->ClosedForPlayer()) << "Enter compares with the new keypad's code";
}

TEST_F(Keypad, ACatchClosesTheOpenPanel) {
  CodeInput* keypad = MakeKeypad("k", "12");
  Step();
  keypad->Use();
  Step(2);
  ASSERT_TRUE(panel->IsActive());
  ai->CathchUpInProcess(true);
  Step(2);
  EXPECT_FALSE(panel->IsActive());
  EXPECT_EQ(ai->openedPanel(), nullptr);
}

TEST_F(Keypad, BadAuthoredCodesAreReportedAndNeverOpen) {
  struct Case {
    const char* what;
    std::string authored;
    int length;
    const char* logged;
  };
  const Case cases[] = {
      {"letters", "12ab", 4, "is not a string of digits"},
      {"no digits at all", "", 0, "codeLength must be at least 1"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    // The number gives each case its own ID, so the second keypad does not read what is stored
    // under the first one's.
    CodeInput* keypad = MakeKeypad("bad" + std::to_string(n++));
    keypad->enteredCodeUsing = !c.authored.empty();
    keypad->generatedCode = c.authored;
    keypad->codeLength = c.length;
    Step();
    EXPECT_EQ(log.Count(c.logged), 1);
    panel->checkedValue = keypad->GetGeneratedCode();
    panel->callbackToOpenLock = [keypad] { keypad->UnlockDoors(); };
    Type("1234E");
    // Enter on an empty entry would equal an empty expected code in a plain comparison, and must
    // not open either.
    Type("E");
    EXPECT_TRUE(door->ClosedForPlayer());
  }
}

TEST_F(Keypad, OpeningWhileTheCloseAnimationRunsIsIgnored) {
  auto* player = panel->gameObject().AddComponent<engine::TimelinePlayer>();
  panel->timelinePlayer = player;
  panel->openPanelAnim = std::make_shared<engine::TimelineAsset>();
  // Half a second each way: at 0.2 seconds the panel is still moving, at 0.7 it has arrived.
  panel->openPanelAnim->duration = 0.5f;
  panel->closePanelAnim = std::make_shared<engine::TimelineAsset>();
  panel->closePanelAnim->duration = 0.5f;
  CodeInput* keypad = MakeKeypad("k", "12");
  Step();
  keypad->Use();
  keypad->Use();  // a second request while it opens changes nothing
  StepSeconds(0.2);
  EXPECT_TRUE(panel->InProcess());
  EXPECT_FALSE(panel->IsActive());
  StepSeconds(0.5);
  ASSERT_TRUE(panel->IsActive());
  panel->ClosePanel();
  StepSeconds(0.2);
  ASSERT_TRUE(panel->InProcess());
  // Comes 0.2 seconds into the closing, so it must neither turn the panel round nor register it
  // with the AI.
  keypad->Use();
  panel->ClosePanel();
  StepSeconds(0.5);
  EXPECT_FALSE(panel->IsActive());
  EXPECT_FALSE(panel->InProcess());
  EXPECT_EQ(ai->openedPanel(), nullptr) << "the ignored opening registered nothing";
}

}  // namespace
}  // namespace game
