#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/joystick_logic.h"

namespace engine {
namespace {

// Records what the input layer hands on, as text, so a test can read the order.
struct Recorder : PointerSink, ActionSink {
  std::vector<std::string> log;
  void OnPointer(const PointerEvent& e) override {
    static const char* phases[] = {"down", "move", "up", "cancel"};
    log.push_back(std::string(phases[static_cast<int>(e.phase)]) + " " +
                  std::to_string(e.pointerId));
  }
  void OnActionPressed(int, const ActionBinding& a) override { log.push_back("press " + a.name); }
  void OnActionReleased(int, const ActionBinding& a) override {
    log.push_back("release " + a.name);
  }
};

InputBindings TwoActions() {
  InputBindings b;
  b.actions.push_back({"Jump", {Key::Space}, {}, {GamepadButton::South}, {"JumpBtn"}});
  b.actions.push_back({"UseOrShoot",
                       {Key::Q},
                       {MouseButton::Left},
                       {GamepadButton::RightTrigger},
                       {"UseBtn", "ShootBtn"}});
  return b;
}

struct InputFixture : testing::Test {
  InputSystem input{TwoActions()};
  Recorder rec;
  InputFixture() {
    input.SetPointerSink(&rec);
    input.SetActionSink(&rec);
  }
  void Frame(std::initializer_list<InputEvent> events, float dt = 0.1f) {
    for (const InputEvent& e : events) input.Push(e);
    input.BeginFrame(dt);
  }
};

TEST(Joystick, OffsetReadsPerAxisWithADeadZoneAndZeroOnRelease) {
  JoystickLogic j({.range = 100, .deadZone = 0.1f});
  Vector2 c{200, 200};
  struct Case {
    Vector2 finger, expected;
  } cases[] = {
      {{200, 300}, {0, 1}},     // straight up, full
      {{250, 200}, {0.5f, 0}},  // half right
      {{205, 204}, {0, 0}},     // inside the dead zone
      {{400, 0}, {1, -1}},      // beyond the range: each axis clamps on its own
      {{170, 240}, {-0.3f, 0.4f}},
  };
  for (const Case& k : cases) {
    j.Press(c, c);
    j.Drag(k.finger);
    EXPECT_NEAR(j.value().x, k.expected.x, 1e-5f);
    EXPECT_NEAR(j.value().y, k.expected.y, 1e-5f);
  }
  j.Release();
  EXPECT_EQ(j.value(), Vector2{});
  EXPECT_EQ(j.knobOffset(), Vector2{});
  j.Drag({300, 300});  // a drag after the finger left changes nothing
  EXPECT_EQ(j.value(), Vector2{});
}

TEST(LookPad, GivesTheFingersMovementStepByStep) {
  LookPadLogic pad;
  EXPECT_EQ(pad.Drag({50, 50}), Vector2{});  // not pressed
  pad.Press({100, 100});
  EXPECT_EQ(pad.Drag({130, 90}), (Vector2{30, -10}));
  EXPECT_EQ(pad.Drag({130, 90}), Vector2{});
  EXPECT_EQ(pad.Release({140, 95}), (Vector2{10, 5}));
  EXPECT_FALSE(pad.pressed());
}

TEST_F(InputFixture, KeysDriveTheJoystickAxesRawAndEased) {
  Frame({InputEvent::KeyDown(Key::W)}, 0.1f);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 1);
  EXPECT_NEAR(input.GetAxis("Vertical"), 0.3f, 1e-5f);  // sensitivity 3 per second
  Frame({}, 0.5f);
  EXPECT_EQ(input.GetAxis("Vertical"), 1);
  // Reversing snaps through zero rather than crawling back.
  Frame({InputEvent::KeyUp(Key::W), InputEvent::KeyDown(Key::Down)}, 0.1f);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), -1);
  EXPECT_NEAR(input.GetAxis("Vertical"), -0.3f, 1e-5f);
  Frame({InputEvent::KeyUp(Key::Down)}, 0.05f);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 0);
  EXPECT_NEAR(input.GetAxis("Vertical"), -0.15f, 1e-5f);  // gravity eases it back
  // Opposite keys cancel; arrows and letters are the same axis.
  Frame({InputEvent::KeyDown(Key::A), InputEvent::KeyDown(Key::Right)});
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
  Frame({InputEvent::KeyUp(Key::A)});
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1);
}

TEST_F(InputFixture, TheFurthestPushedSourceWinsTheJoystick) {
  Frame({InputEvent::KeyDown(Key::D), InputEvent::PadAxis(GamepadAxis::LeftY, 0.6f)});
  EXPECT_EQ(input.joystickRaw(), (Vector2{1, 0}));  // the key's 1 beats the stick's 0.5
  input.SetTouchJoystick({0, -1});
  Frame({InputEvent::KeyUp(Key::D)});
  EXPECT_EQ(input.joystickRaw(), (Vector2{0, -1}));
  input.SetTouchJoystick({});
  Frame({});
  // The stick's dead zone (0.2) is cut out and the rest stretched: 0.6 reads 0.5.
  EXPECT_NEAR(input.GetAxisRaw("Vertical"), 0.5f, 1e-5f);
  Frame({InputEvent::PadAxis(GamepadAxis::LeftY, 0.15f)});
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 0);
  // A pad that goes away leaves nothing pressed behind.
  Frame({InputEvent::PadAxis(GamepadAxis::LeftX, -1, 3), InputEvent::PadRemoved(3)});
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
}

TEST_F(InputFixture, LookAxesAddUpThisFramesMovement) {
  input.AddTouchLook({5, 0});  // a look-pad drag delivered while the frame's events run
  Frame({InputEvent::MouseMove({}, {12, -3}, /*captured=*/true)});
  // Touch made before BeginFrame belongs to the frame before: only the mouse counts.
  EXPECT_EQ(input.GetAxis("m_Horizontal"), 12);
  EXPECT_EQ(input.GetAxisRaw("m_Vertical"), -3);
  Frame({});
  EXPECT_EQ(input.look(), Vector2{});  // no movement, no look
  // Uncaptured, the mouse turns the view only while its look button is held.
  Frame({InputEvent::MouseMove({100, 100}, {4, 4})});
  EXPECT_EQ(input.look(), Vector2{});
  Frame({InputEvent::MouseDown(MouseButton::Right, {100, 100}),
         InputEvent::MouseMove({104, 100}, {4, 0})});
  EXPECT_EQ(input.look(), (Vector2{4, 0}));
  // The right stick turns at its look speed (900 px/s), by the frame's time.
  Frame({InputEvent::MouseUp(MouseButton::Right, {104, 100}),
         InputEvent::PadAxis(GamepadAxis::RightX, 1)},
        0.02f);
  EXPECT_NEAR(input.GetAxis("m_Horizontal"), 18, 1e-3f);
}

TEST_F(InputFixture, ActionsPressOnceWhateverHoldsThem) {
  Frame({InputEvent::KeyDown(Key::Space)});
  EXPECT_TRUE(input.GetAction("Jump"));
  EXPECT_TRUE(input.GetActionDown("Jump"));
  Frame({InputEvent::PadButton(GamepadButton::South, true), InputEvent::KeyDown(Key::Space)});
  EXPECT_FALSE(input.GetActionDown("Jump"));  // already held: no second press
  Frame({InputEvent::KeyUp(Key::Space)});
  EXPECT_TRUE(input.GetAction("Jump"));  // the pad still holds it
  Frame({InputEvent::PadButton(GamepadButton::South, false)});
  EXPECT_TRUE(input.GetActionUp("Jump"));
  EXPECT_FALSE(input.GetAction("Jump"));
  EXPECT_EQ(rec.log, (std::vector<std::string>{"press Jump", "release Jump"}));
  // A trigger pulled past half way presses its action.
  rec.log.clear();
  Frame({InputEvent::PadAxis(GamepadAxis::RightTrigger, 0.4f)});
  Frame({InputEvent::PadAxis(GamepadAxis::RightTrigger, 0.9f)});
  Frame({InputEvent::PadAxis(GamepadAxis::RightTrigger, 0.1f)});
  EXPECT_EQ(rec.log, (std::vector<std::string>{"press UseOrShoot", "release UseOrShoot"}));
}

TEST_F(InputFixture, TheMouseButtonPointsUnlessCaptured) {
  Frame({InputEvent::MouseDown(MouseButton::Left, {10, 10}),
         InputEvent::MouseUp(MouseButton::Left, {10, 10})});
  EXPECT_EQ(rec.log, (std::vector<std::string>{"down -1", "up -1"}));
  rec.log.clear();
  Frame({InputEvent::MouseDown(MouseButton::Left, {}, true),
         InputEvent::MouseUp(MouseButton::Left, {}, true)});
  EXPECT_EQ(rec.log, (std::vector<std::string>{"press UseOrShoot", "release UseOrShoot"}));
}

TEST_F(InputFixture, EveryFingerIsItsOwnPointer) {
  Frame({InputEvent::TouchDown(0, {100, 100}), InputEvent::TouchDown(1, {900, 100}),
         InputEvent::TouchMove(0, {120, 100}), InputEvent::TouchMove(7, {1, 1}),
         InputEvent::TouchUp(1, {900, 100}), InputEvent::TouchUp(5, {1, 1})});
  // Moves and lifts of fingers that never touched are dropped.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"down 0", "down 1", "move 0", "up 1"}));
  EXPECT_EQ(input.touchCount(), 1);
  rec.log.clear();
  // A second touch-down of a finger still down drops its first press, unclicked.
  Frame({InputEvent::TouchDown(0, {300, 300})});
  EXPECT_EQ(rec.log, (std::vector<std::string>{"cancel 0", "down 0"}));
  rec.log.clear();
  // Losing focus lets go of every finger without clicks, and of every key.
  Frame({InputEvent::KeyDown(Key::Space), InputEvent::TouchDown(2, {5, 5})});
  Frame({InputEvent::LostFocus()});
  EXPECT_EQ(rec.log, (std::vector<std::string>{"press Jump", "down 2", "cancel 0", "cancel 2",
                                               "release Jump"}));
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetKey(Key::Space));
}

TEST_F(InputFixture, ScriptedInputOverridesAndPressesLikeAKey) {
  InputSystem::SetCurrent(&input);
  Input::SetAxis("Horizontal", -0.25f);
  Input::SetAxis("m_Vertical", 3);
  Input::PressAction("Jump");
  EXPECT_FALSE(Input::GetButton("Jump"));  // queued for the next frame
  Frame({InputEvent::KeyDown(Key::D)});
  EXPECT_EQ(Input::GetAxis("Horizontal"), -0.25f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -0.25f);
  EXPECT_EQ(Input::GetAxis("m_Vertical"), 3);
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  Input::ReleaseAction("Jump");
  Input::ClearAxes();
  Frame({});
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_EQ(rec.log, (std::vector<std::string>{"press Jump", "release Jump"}));
  InputSystem::SetCurrent(nullptr);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);  // no input at all reads as rest
}

TEST_F(InputFixture, AnUnknownAxisReadsZeroAndIsReportedOnce) {
  Debug::Capture log;
  EXPECT_EQ(input.GetAxis("Mouse X"), 0);
  EXPECT_EQ(input.GetAxisRaw("Mouse X"), 0);
  EXPECT_EQ(log.Count("Input axis \"Mouse X\" is not set up"), 1);
}

}  // namespace
}  // namespace engine
