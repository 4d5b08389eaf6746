// Monitor receivers: the slider's value read as a keypad code, and the action
// button's verdict over the receivers of its list.
#include <string>
#include <vector>

#include "game/interactives/code_input.h"
#include "monitor_room_fixture.h"

namespace game {
namespace {

// Builds receivers by hand in the loaded room and dials them directly: the value given to
// SliderReciver becomes a code text that is compared with the attached keypad's code, and
// ButtonReciver turns the verdicts of the receivers in a station's list into quest changes and a
// text on its screen. MakeReceiver does the wiring, and the tests that attach a keypad run a Step
// between building and dialling. The slider reach test at the end needs no scene, because
// SliderCanMatch is static.
class Receivers : public MonitorRoom {
 protected:
  // An empty keypadCode leaves codeInput unset, which is how the tests get a receiver that has
  // nothing to compare its value with.
  MonitorEventsReciever* MakeReceiver(const std::string& name, const std::string& keypadCode = "") {
    auto* r = Make(name)->AddComponent<MonitorEventsReciever>();
    if (!keypadCode.empty()) {
      auto* keypad = Make(name + "Keypad")->AddComponent<CodeInput>();
      keypad->ID = name + "Keypad";
      keypad->enteredCodeUsing = true;
      keypad->generatedCode = keypadCode;
      r->codeInput = keypad;
    }
    r->monitorText = Make(name + "Screen")->AddComponent<engine::Text>();
    return r;
  }
};

TEST_F(Receivers, TheSliderValueIsReadAsACodeWithTwoDigitsBelowTen) {
  struct Case {
    std::int32_t value;
    std::string keypadCode;
    std::string checked;
    bool right;
  };
  // The value is turned into text and the texts are compared, not the numbers: 7 becomes "07", so
  // it matches "07" but not "7", and 42 does not match "042". -3 already takes two characters and
  // gets no zero.
  const Case cases[] = {
      {7, "07", "07", true},    {7, "7", "07", false},     {0, "00", "00", true},
      {9, "09", "09", true},    {10, "10", "10", true},    {42, "42", "42", true},
      {42, "042", "42", false}, {100, "100", "100", true}, {-3, "-3", "-3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keypadCode + " at " + std::to_string(c.value));
    MonitorEventsReciever* r = MakeReceiver("Dial", c.keypadCode);
    Step();
    r->SliderReciver(c.value);
    EXPECT_EQ(r->recivedValue, c.value);
    EXPECT_EQ(r->checkedCode, c.checked);
    EXPECT_EQ(r->rightCode, c.right);
    EXPECT_EQ(r->monitorText->text, c.checked) << "the station's screen shows the dialled code";
    // Removes this receiver at once, before the next case makes another object named "Dial".
    engine::DestroyImmediate(&r->gameObject());
  }
}

// With no codeInput the value 60 is stored, but no code text is made from it and the screen stays
// empty.
TEST_F(Receivers, WithoutAKeypadTheValueIsOnlyKept) {
  MonitorEventsReciever* r = MakeReceiver("Power");
  r->SliderReciver(60);
  EXPECT_EQ(r->recivedValue, 60);
  EXPECT_EQ(r->checkedCode, "");
  EXPECT_FALSE(r->rightCode);
  EXPECT_EQ(r->monitorText->text, "");
}

TEST_F(Receivers, TheButtonFinishesAndStartsQuestsOnlyWhenEveryReceiverIsRight) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> values;  // dialled on the three receivers
    bool runStart;
    bool done;
  };
  // 5 is checked as "05" and matches receiver C, while 6 becomes "06" and fails. The last case has
  // two values for three receivers, so C is never dialled and its verdict stays false.
  const Case cases[] = {
      {"all right", {12, 34, 5}, false, true},
      {"all right, and the next quest", {12, 34, 5}, true, true},
      {"the last one wrong", {12, 34, 6}, true, false},
      {"one never dialled", {12, 34}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new room for each case: quests finished by an earlier case would otherwise break the later
    // cases that expect them unfinished.
    Load();
    for (const char* q : {"RestorePower", "VaultCodeFound", "ColourCodeFound"})
      story->StartQuest(q);
    std::vector<MonitorEventsReciever*> rs = {MakeReceiver("A", "12"), MakeReceiver("B", "34"),
                                              MakeReceiver("C", "05")};
    Step();
    MonitorEventsReciever* station = rs[0];
    station->questNameForFinishFromUse = "RestorePower";
    station->questNameForStartFromUse = "OpenColourDoor";
    station->runStartQuestWithFinishQuest = c.runStart;
    station->popUpNameForMonitorMassageOk = "MonitorCodeOk";
    station->popUpNameForMonitorMassageError = "MonitorCodeError";
    rs[1]->questNameForFinishFromUse = "VaultCodeFound";
    rs[2]->questNameForFinishFromUse = "ColourCodeFound";
    // The station is put in its own list as well, so its own code counts towards the verdict like
    // those of the other two.
    for (MonitorEventsReciever* r : rs) station->monitorEventsRecievers.emplace_back(r);
    for (std::size_t i = 0; i < c.values.size(); ++i) rs[i]->SliderReciver(c.values[i]);
    station->ButtonReciver();
    for (const char* q : {"RestorePower", "VaultCodeFound", "ColourCodeFound"})
      EXPECT_EQ(story->IsInCompletedeQuests(q), c.done) << q;
    // The next quest needs both the right codes and runStartQuestWithFinishQuest; the third case
    // has the flag set but a wrong code, and must start nothing.
    EXPECT_EQ(story->IsInActiveQuests("OpenColourDoor"), c.done && c.runStart);
    EXPECT_EQ(station->monitorText->text, Hint(c.done ? "MonitorCodeOk" : "MonitorCodeError"));
  }
}

// No receiver can be wrong in an empty list, so the OK text appears, yet the named quest must stay
// active: quests are not finished on an empty list, not even the station's own.
TEST_F(Receivers, WithAnEmptyListTheButtonOnlyShowsTheOkText) {
  story->StartQuest("RestorePower");
  MonitorEventsReciever* r = MakeReceiver("Lone");
  r->questNameForFinishFromUse = "RestorePower";
  r->popUpNameForMonitorMassageOk = "MonitorCodeOk";
  r->ButtonReciver();
  EXPECT_EQ(r->monitorText->text, Hint("MonitorCodeOk"));
  EXPECT_TRUE(story->IsInActiveQuests("RestorePower"));
}

// The kind follows from which of the two strings is filled: colours give isRGB true, digits give
// false. With both empty the quest still starts, with an empty code and isRGB false.
TEST_F(Receivers, ARevealedCodeStartsTheQuestWithItsKind) {
  struct Case {
    std::string rgb, digits;
    bool isRGB;
    std::string code;
  };
  const Case cases[] = {
      {"0120", "", true, "0120"}, {"", "4711", false, "4711"}, {"", "", false, ""}};
  for (const Case& c : cases) {
    Load();
    MonitorEventsReciever* r = MakeReceiver("Starter");
    r->questNameForStartFromUse = "VaultCodeFound";
    r->StartQuest(c.rgb, c.digits);
    Quest* quest = story->FindActiveQuest("VaultCodeFound");
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->isRGB, c.isRGB);
    EXPECT_EQ(quest->code, c.code);
  }
}

TEST(MonitorSlider, ACodeIsWithinReachOnlyWhenASliderValueIsWrittenSo) {
  struct Case {
    std::string code;
    bool reachable;
  };
  // Within 0 to 100, the value 7 is written "07", so "7" and "007" can never be dialled. "101" and
  // "-1" fall outside the range, and "4a" and the empty text are not written by any value.
  const Case cases[] = {{"07", true},   {"7", false}, {"00", true},  {"100", true}, {"101", false},
                        {"007", false}, {"", false},  {"4a", false}, {"-1", false}, {"99", true}};
  for (const Case& c : cases)
    EXPECT_EQ(MonitorEventsReciever::SliderCanMatch(c.code, 0, 100), c.reachable) << c.code;
}

}  // namespace
}  // namespace game
