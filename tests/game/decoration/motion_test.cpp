// The turning and stepping props: how far they turn, which pose they stand in
// when, and that a paused game holds them unless they run on real time.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/mesh_renderer.h"
#include "game/decoration/rotator.h"
#include "game/decoration/stepper.h"
#include "support/expect_near.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::Vector3;

class DecorMotion : public testing_support::WorldTest {
 protected:
  ~DecorMotion() override { engine::Time::timeScale(1); }
};

// A pose that only stands somewhere (facing ahead, shown).
StepPose At(float x, float y, float z) {
  return {{x, y, z}, {0, 0, 0}, true};
}

void ExpectNearVector(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(DecorMotion, ARotatorTurnsAboutItsOwnAxisAtItsSpeed) {
  struct Case {
    const char* what;
    Vector3 startEuler, axis;
    float degreesPerSecond, seconds, timeScale;
    bool unscaled;
    Vector3 forward;  // where the object faces at the end
  } cases[] = {
      {"a quarter turn about up", {0, 0, 0}, {0, 1, 0}, 90, 1, 1, false, {1, 0, 0}},
      {"negative speed turns the other way", {0, 0, 0}, {0, 1, 0}, -90, 1, 1, false, {-1, 0, 0}},
      {"a half turn in two seconds", {0, 0, 0}, {0, 2, 0}, 90, 2, 1, false, {0, 0, -1}},
      {"half speed time turns half as far", {0, 0, 0}, {0, 1, 0}, 90, 2, 0.5f, false, {1, 0, 0}},
      {"a paused game holds it", {0, 0, 0}, {0, 1, 0}, 90, 1, 0, false, {0, 0, 1}},
      {"real time turns through a pause", {0, 0, 0}, {0, 1, 0}, 90, 1, 0, true, {1, 0, 0}},
      {"no axis, no turn", {0, 0, 0}, {0, 0, 0}, 90, 1, 1, false, {0, 0, 1}},
      // Tipped forward to face down, its own up is the world's forward: a turn
      // about it swings the face round to the right (about the world's up it
      // would have stayed pointing down).
      {"its own axis, not the world's", {90, 0, 0}, {0, 1, 0}, 90, 1, 1, false, {1, 0, 0}},
      // Tipped forward, a turn about its own x brings the face back up level.
      {"own x after a tip", {90, 0, 0}, {1, 0, 0}, -90, 1, 1, false, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* fan = Make("Fan");
    fan->transform().localEulerAngles(c.startEuler);
    Rotator* r = fan->AddComponent<Rotator>();
    r->axis = c.axis;
    r->degreesPerSecond = c.degreesPerSecond;
    r->unscaledTime = c.unscaled;
    Step();  // started; the first frame turns too
    fan->transform().localEulerAngles(c.startEuler);
    engine::Time::timeScale(c.timeScale);
    StepSeconds(c.seconds);
    engine::Time::timeScale(1);
    ExpectNearVector(fan->transform().forward(), c.forward, 0.02f);
    engine::DestroyImmediate(fan);
  }
}

class StepperTest : public DecorMotion {
 protected:
  // A sign with a lamp under it, stepping through `poses`.
  Stepper* MakeSign(std::vector<StepPose> poses, float hold, float move, bool pingPong = false) {
    sign = Make("Sign");
    sign->AddComponent<engine::MeshRenderer>();
    lamp = Make("Lamp", sign)->AddComponent<engine::MeshRenderer>();
    Stepper* s = sign->AddComponent<Stepper>();
    s->poses = std::move(poses);
    s->holdSeconds = hold;
    s->moveSeconds = move;
    s->pingPong = pingPong;
    return s;
  }
  engine::GameObject* sign = nullptr;
  engine::MeshRenderer* lamp = nullptr;
};

TEST_F(StepperTest, ItHoldsEachPoseThenMovesEasedToTheNext) {
  Stepper* s = MakeSign({{{0, 0, 0}, {0, 0, 0}, true}, {{0, 2, 0}, {0, 180, 0}, true}}, 1, 1);
  struct Sample {
    double at;  // seconds since start
    float y;
    int pose;
  } samples[] = {
      {0.5, 0, 0},  // holding the first
      {1.5, 1, 0},  // half-way up, eased: the middle is the middle
      {2.5, 2, 1},  // arrived and holding
      {3.5, 1, 1},  // half-way back
      {4.5, 0, 0},  // round again
  };
  Step();  // Start takes the first pose
  double now = 1.0 / 60;
  for (const Sample& at : samples) {
    SCOPED_TRACE(at.at);
    StepSeconds(at.at - now);
    now = at.at;
    EXPECT_NEAR(sign->transform().localPosition().y, at.y, 0.03f);
    EXPECT_EQ(s->currentPose(), at.pose);
  }
  // Near the end of a move the ease has slowed it: past 95 % of the way.
  StepSeconds(1.45);  // 5.95 s: 0.95 into the move up
  EXPECT_GT(sign->transform().localPosition().y, 1.9f);
}

TEST_F(StepperTest, ABlinkingLightShowsAndHidesItsShapesAndAPauseHoldsIt) {
  MakeSign({{{}, {}, true}, {{}, {}, false}}, 0.5f, 0);
  Step();
  struct Sample {
    double until;
    bool shown;
  } samples[] = {{0.25, true}, {0.75, false}, {1.25, true}, {1.75, false}};
  double now = 1.0 / 60;
  for (const Sample& at : samples) {
    SCOPED_TRACE(at.until);
    StepSeconds(at.until - now);
    now = at.until;
    EXPECT_EQ(sign->GetComponent<engine::MeshRenderer>()->enabled(), at.shown);
    EXPECT_EQ(lamp->enabled(), at.shown) << "the shapes under it too";
  }
  engine::Time::timeScale(0);
  StepSeconds(2);
  EXPECT_FALSE(lamp->enabled()) << "a paused game holds the light where it was";
}

TEST_F(StepperTest, RoundOrBackAndForth) {
  struct Case {
    bool pingPong;
    std::vector<int> visits;
  } cases[] = {
      {false, {0, 1, 2, 0, 1, 2, 0}},
      {true, {0, 1, 2, 1, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pingPong ? "back and forth" : "round");
    Stepper* s = MakeSign({At(0, 0, 0), At(1, 0, 0), At(2, 0, 0)}, 1, 0, c.pingPong);
    Step();
    StepSeconds(0.5);  // samples half-way through each hold
    std::vector<int> visits{s->currentPose()};
    for (size_t i = 1; i < c.visits.size(); ++i) {
      StepSeconds(1);
      visits.push_back(s->currentPose());
      EXPECT_NEAR(sign->transform().localPosition().x, static_cast<float>(visits.back()), 1e-4f);
    }
    EXPECT_EQ(visits, c.visits);
    engine::DestroyImmediate(sign);
  }
}

TEST_F(StepperTest, NothingToStepThroughLeavesTheObjectAlone) {
  struct Case {
    const char* what;
    std::vector<StepPose> poses;
    float hold, move;
  } cases[] = {
      {"no poses", {}, 1, 0},
      {"one pose", {At(0, 3, 0)}, 1, 0},
      {"no time at all", {At(0, 3, 0), At(0, 5, 0)}, 0, 0},
      {"negative times", {At(0, 3, 0), At(0, 5, 0)}, -1, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stepper* s = MakeSign(c.poses, c.hold, c.move);
    sign->transform().localPosition({7, 7, 7});
    StepSeconds(3);
    const float expectedY = c.poses.empty() ? 7.0f : 3.0f;
    EXPECT_NEAR(sign->transform().localPosition().y, expectedY, 1e-4f);
    EXPECT_EQ(s->currentPose(), 0);
    engine::DestroyImmediate(sign);
  }
}

}  // namespace
}  // namespace game
