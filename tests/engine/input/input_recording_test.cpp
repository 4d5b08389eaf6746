// The recording file: every kind of input comes back from its line as it went in, and a file
// that is not a recording this build can read is refused with the line and what is wrong.
#include "engine/input/input_recording.h"

#include "engine/input/input_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_paths.h"

namespace engine {
namespace {

// Wraps a device event as the call a recording stores. The kind stays at InputCall's default, in
// contrast to Scripted, which sets it.
InputCall Event(const InputEvent& e) {
  InputCall c;
  c.event = e;
  return c;
}

// Builds a scripted call and leaves its event at the defaults. Name and value are optional because
// some kinds, such as ClearAxes, use neither.
InputCall Scripted(InputCall::Kind kind, std::string name = {}, float value = 0) {
  InputCall c;
  c.kind = kind;
  c.name = std::move(name);
  c.value = value;
  return c;
}

// Compares the floats with plain equality, so a value that loses its last bit in the text fails.
// The checks are EXPECTs, so one run lists all the fields that differ.
void ExpectSame(const InputCall& a, const InputCall& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.value, b.value);
  EXPECT_EQ(a.event.type, b.event.type);
  EXPECT_EQ(a.event.finger, b.event.finger);
  EXPECT_EQ(a.event.device, b.event.device);
  EXPECT_EQ(a.event.position, b.event.position);
  EXPECT_EQ(a.event.delta, b.event.delta);
  EXPECT_EQ(a.event.captured, b.event.captured);
  EXPECT_EQ(a.event.button, b.event.button);
  EXPECT_EQ(a.event.key, b.event.key);
  EXPECT_EQ(a.event.axis, b.event.axis);
  EXPECT_EQ(a.event.gamepadButton, b.event.gamepadButton);
  EXPECT_EQ(a.event.value, b.event.value);
}

// Writes a recording to text and parses it back without touching a file, so a difference lies in
// the writer or the parser.
TEST(InputRecording, EveryKindOfInputComesBackExactly) {
  InputRecording r;
  // Spaces separate the words of a line and % starts an escape, so a key with a space and a value
  // with both show that the writer escapes them and the parser undoes it.
  r.settings = {{"scene", "Game"}, {"fixed-dt", "0.016666666666666666"}, {"odd key", "a b%c"}};
  // The numbers are chosen to be awkward: 0.1f and 1e-7f have no exact binary form, and some
  // coordinates are negative. Optional arguments such as the capture flag and the pad number
  // appear both given and left out.
  const std::vector<InputCall> calls = {
      Event(InputEvent::TouchDown(3, {100.25f, 200.5f})),
      Event(InputEvent::TouchMove(3, {0.1f, 1e-7f})),
      Event(InputEvent::TouchUp(3, {-4, 1919})),
      Event(InputEvent::MouseDown(MouseButton::Right, {640, 360}, true)),
      Event(InputEvent::MouseUp(MouseButton::Left, {1, 2})),
      Event(InputEvent::MouseMove({640, 360}, {5.333333f, -2}, true)),
      Event(InputEvent::MouseMove({7, 8}, {0, 0})),
      Event(InputEvent::KeyDown(Key::W)),
      Event(InputEvent::KeyUp(Key::Keypad7)),
      Event(InputEvent::PadAxis(GamepadAxis::RightTrigger, 0.123456789f, 2)),
      Event(InputEvent::PadButton(GamepadButton::DPadLeft, true, 1)),
      Event(InputEvent::PadButton(GamepadButton::Start, false)),
      Event(InputEvent::PadRemoved(4)),
      Event(InputEvent::LostFocus()),
      Scripted(InputCall::Kind::SetAxis, "Horizontal", -0.7f),
      Scripted(InputCall::Kind::ClearAxis, "m_Vertical"),
      Scripted(InputCall::Kind::ClearAxes),
      Scripted(InputCall::Kind::PressAction, "Jump"),
      Scripted(InputCall::Kind::ReleaseAction, "a name with spaces"),
  };
  // Three calls share a frame: indices 0 to 2 go to frame 0, and the last, 18, to frame 6. The
  // frames never go down, which the parser requires.
  for (size_t i = 0; i < calls.size(); ++i)
    r.entries.push_back({static_cast<int>(i / 3), calls[i]});
  // One third needs all its digits to come back unchanged. The last length is 0, which is allowed
  // since only negative and non-finite lengths are refused, and the frame numbers may have gaps.
  r.steps = {{0, 0.016}, {1, 1.0 / 3.0}, {7, 0}};
  r.screens = {{0, 1280, 720}, {5, 1920, 1080}};
  r.ended = true;
  // Must not lie before the last input, here in frame 6, or the parser would refuse the recording.
  r.endFrame = 600;
  r.endHash = "0123456789abcdef";

  Result<InputRecording> back = ParseInputRecording(WriteInputRecording(r));
  ASSERT_TRUE(back) << back.error().Text();
  EXPECT_EQ(back->settings, r.settings);
  // An ASSERT, because the loop below indexes both lists and a shorter one would be read past its
  // end.
  ASSERT_EQ(back->entries.size(), r.entries.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    // Names the call in a failure message, since ExpectSame alone would show only the two field
    // values.
    SCOPED_TRACE(InputCallText(calls[i]));
    EXPECT_EQ(back->entries[i].frame, r.entries[i].frame);
    ExpectSame(back->entries[i].call, calls[i]);
  }
  ASSERT_EQ(back->steps.size(), 3u);
  EXPECT_EQ(back->steps[1].frame, 1);
  EXPECT_EQ(back->steps[1].seconds, 1.0 / 3.0);  // a frame's length to the last bit
  ASSERT_EQ(back->screens.size(), 2u);
  EXPECT_EQ(back->screens[1].frame, 5);
  EXPECT_EQ(back->screens[1].width, 1920);
  EXPECT_EQ(back->screens[1].height, 1080);
  EXPECT_TRUE(back->ended);
  EXPECT_EQ(back->endFrame, 600);
  EXPECT_EQ(back->endHash, "0123456789abcdef");
  EXPECT_EQ(back->Setting("odd key"), "a b%c");
  // A key that is not there gives the caller's fallback.
  EXPECT_EQ(back->Setting("missing", "fallback"), "fallback");
}

// The header ends in a carriage return and a newline while the other lines end in a newline alone;
// both have to be accepted in one file. The line of three spaces counts as blank.
TEST(InputRecording, CommentsBlankLinesAndACutShortRunAreRead) {
  Result<InputRecording> r = ParseInputRecording(
      "hushtown input recording 1\r\n# written by hand\n\n   \nat 0 key-down W\nat 5 key-up W\n");
  ASSERT_TRUE(r) << r.error().Text();
  EXPECT_EQ(r->entries.size(), 2u);
  EXPECT_FALSE(r->ended);  // no end line: the run was killed or crashed
}

TEST(InputRecording, RefusesWhatItCannotReadNamingTheLine) {
  const std::string head = "hushtown input recording 1\n";
  // The place is compared whole, while said has only to occur somewhere in the message.
  struct Case {
    std::string text;
    std::string place;
    std::string said;
  };
  // Empty text has no line to blame, so its place is empty. Further down, 99999999999 is all
  // digits but too large for a 32-bit int, and Jump%4 breaks off after one of the two hex digits
  // an escape needs. The end line is tested from both sides: an input after it, and an end at
  // frame 10 when an input already stands at frame 20.
  const Case cases[] = {
      {"", "", "empty"},
      {"PNG\n", "line 1", "not an input recording"},
      {"hushtown input recording 2\n", "line 1", "version 2 is not one this build reads"},
      {head + "at 3 key-down Hyper\n", "line 2", "unknown key \"Hyper\""},
      {head + "at 3 levitate\n", "line 2", "unknown input \"levitate\""},
      {head + "at x key-down W\n", "line 2", "frame \"x\" is not a whole number"},
      {head + "at 99999999999 key-down W\n", "line 2", "not a whole number in range"},
      {head + "at -1 key-down W\n", "line 2", "negative"},
      {head + "at 5 key-down W\nat 4 key-up W\n", "line 3", "frame 4 comes after frame 5"},
      {head + "at 1 touch-down 1 5\n", "line 2", "missing position"},
      {head + "at 1 touch-down 1 5 nan\n", "line 2", "\"nan\" is not a finite number"},
      {head + "at 1 mouse-move 1 2 3 4 sideways\n", "line 2", "unexpected \"sideways\""},
      {head + "at 1 key-down W W\n", "line 2", "unexpected \"W\""},
      {head + "at 1 pad-axis 0 Throttle 1\n", "line 2", "unknown pad axis \"Throttle\""},
      {head + "at 1 press Jump%4\n", "line 2", "broken %XX escape"},
      {head + "at 1 set-axis Horizontal\n", "line 2", "missing axis value"},
      {head + "setting scene\n", "line 2", "missing setting value"},
      {head + "end 10 hash abc\nat 11 key-down W\n", "line 3", "nothing may follow the end"},
      {head + "at 20 key-down W\nend 10 hash abc\n", "line 3", "before the last input"},
      {head + "end 10 sum abc\n", "line 2", "expected \"hash\""},
      {head + "jump 10\n", "line 2", "unknown line \"jump\""},
      {head + "dt 5 -0.5\n", "line 2", "never negative"},
      {head + "dt 5 inf\n", "line 2", "not a finite number"},
      {head + "dt 5 0.1\ndt 5 0.1\n", "line 3", "frame 5 has its length already"},
      {head + "screen 0 0 720\n", "line 2", "0 x 720 pixels is no screen"},
      {head + "screen 0 1280\n", "line 2", "missing height"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<InputRecording> r = ParseInputRecording(c.text);
    // Stops here if the text was accepted, because the lines below read the error, which exists
    // only after a refusal.
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().place, c.place);
    EXPECT_NE(r.error().message.find(c.said), std::string::npos) << r.error().message;
  }
}

TEST(InputRecording, AFileIsNamedInItsErrors) {
  const std::filesystem::path dir = testing_support::FreshTempDir("recording");
  EXPECT_NE(ReadInputRecording(dir / "absent.txt").error().Text().find("absent.txt"),
            std::string::npos);
  { std::ofstream(dir / "bad.txt") << "hushtown input recording 1\nat 1 key-down Hyper\n"; }
  // The stream above is a temporary and closes at the end of its statement, so the text is on disk
  // before it is read here.
  Result<InputRecording> bad = ReadInputRecording(dir / "bad.txt");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().place, (dir / "bad.txt").string() + ":2");
  std::filesystem::remove_all(dir);
}

// What the tap is told, handed to another system through Apply, leaves it as the first: the
// recorder misses nothing the game reads, the scripted calls included.
class Taken : public InputTap {
 public:
  // Stores a copy, so the calls can be replayed after the originals are gone.
  void OnInput(const InputCall& call) override { calls.push_back(call); }
  std::vector<InputCall> calls;
};

TEST(InputTap, HearsEveryCallAndApplyHandsItBackAsItCame) {
  InputSystem first, second;
  Taken taken;
  // The system is handed the address of a local, so the tap is taken off again further down.
  first.SetTap(&taken);
  first.Push(InputEvent::KeyDown(Key::W));
  first.Push(InputEvent::MouseMove({10, 10}, {4, 0}, true));
  first.SetScriptedAxis("Horizontal", 0.5f);
  // Set and then cleared, so the replay must carry the clearing too; otherwise m_Vertical would
  // still be 2 in the second system.
  first.SetScriptedAxis("m_Vertical", 2);
  first.ClearScriptedAxis("m_Vertical");
  first.BeginFrame(1 / 60.0f);
  // Two pushes and three scripted calls make five. BeginFrame has run by now and adds nothing, so
  // whoever replays the calls has to start the frames itself.
  ASSERT_EQ(taken.calls.size(), 5u);
  EXPECT_EQ(taken.calls[2].kind, InputCall::Kind::SetAxis);
  EXPECT_EQ(taken.calls[4].kind, InputCall::Kind::ClearAxis);

  // All calls go in before the second system's BeginFrame, the same order the first system saw.
  for (const InputCall& call : taken.calls) second.Apply(call);
  // The frame length matches the first system's, so the axis and look values can be compared for
  // exact equality.
  second.BeginFrame(1 / 60.0f);
  EXPECT_TRUE(second.GetKey(Key::W));
  EXPECT_EQ(second.GetAxis("Horizontal"), first.GetAxis("Horizontal"));
  EXPECT_EQ(second.GetAxis("m_Vertical"), first.GetAxis("m_Vertical"));
  EXPECT_EQ(second.look(), first.look());

  first.SetTap(nullptr);
  // A call the tap would have heard, as the clearing of a single axis was, so an unchanged count
  // shows that removing it worked.
  first.ClearScriptedAxes();
  EXPECT_EQ(taken.calls.size(), 5u);  // without a tap nobody is told
}

}  // namespace
}  // namespace engine
