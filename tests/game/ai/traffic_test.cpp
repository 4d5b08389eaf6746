// Street traffic: when a lane's generator makes vehicles, how far apart, and
// how the vehicles drive and go; generators whose data cannot work stay off.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ai_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/physics/box_collider.h"
#include "game/ai/ai_cars_controller.h"
#include "game/ai/ai_transport_generator.h"
#include "support/data_folder.h"

namespace game {
namespace {

using engine::Vector3;

// Builds lanes by hand from small templates written to a temporary data folder, then steps time
// and records when vehicles appear under a lane. MakeLane prepares a generator, Vehicles lists its
// live children, and SpawnTimes turns the differences between frames into spawn times that
// SmallestGap can judge. Outdoor verdicts are given through the static setter of
// TriggerReactionController, which reaches every lane that exists, so tests that run several cases
// destroy each lane before making the next.
class Traffic : public AiWorldTest {
 protected:
  Traffic() {
    data.Write("prefabs/car.json",
               R"({"name": "Car", "components": [{"type": "AICarsController"}]})");
    // The van's own speed of 3 lies below the 7.5 to 12.5 that the tests expect of spawned
    // vehicles, so a template speed that was left in place would show.
    data.Write("prefabs/van.json",
               R"({"name": "Van", "components": [{"type": "AICarsController", "velocity": 3}]})");
    data.Write("prefabs/crate.json", R"({"name": "Crate"})");
  }
  // Gives null after a failed load instead of ending the test, since a function that returns a
  // value cannot use ASSERT. The error text is evaluated only if the check fails.
  std::shared_ptr<engine::Prefab> Template(const std::string& path) {
    auto p = engine::Assets::Get<engine::Prefab>(path);
    EXPECT_TRUE(p) << p.error().Text();
    return p ? *p : nullptr;
  }
  // A lane 40 m long and 3 m wide across x at z = 10, its box on the road.
  AITransportGenerator* MakeLane(float interval = 10, std::vector<std::string> kinds = {
                                                          "prefabs/car.json", "prefabs/van.json"}) {
    engine::GameObject* go = Make("Lane");
    go->transform().position({0, 0, 10});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(40, 0.2f, 3);
    // The fields are filled in after the component is added but before any frame runs, so a test
    // can still alter the lane before the first Step. The case without a box relies on this.
    auto* g = go->AddComponent<AITransportGenerator>();
    g->interval = interval;
    g->boxCollider = box;
    for (const std::string& k : kinds) g->templates.push_back(Template(k));
    return g;
  }
  static std::vector<AICarsController*> Vehicles(const AITransportGenerator& g) {
    std::vector<AICarsController*> v;
    engine::Transform& t = g.transform();
    for (int i = 0; i < t.childCount(); ++i)
      if (auto* car = t.GetChild(i)->gameObject().GetComponent<AICarsController>())
        if (!car->gameObject().destroyScheduled()) v.push_back(car);
    return v;
  }
  // Steps `seconds` frame by frame, calling `eachFrame` first in every frame,
  // and returns the game times at which new vehicles appeared.
  template <class F>
  std::vector<float> SpawnTimes(const AITransportGenerator& g, float seconds, F eachFrame) {
    std::vector<float> times;
    std::vector<const engine::Object*> seen;
    for (const auto* c : Vehicles(g)) seen.push_back(c);
    // Rounding instead of truncating keeps a product just below a whole number from losing a
    // frame.
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int f = 0; f < frames; ++f) {
      // The callback runs before the step, so a verdict it gives can already take effect in the
      // same frame, and the time noted afterwards is that frame's time.
      eachFrame();
      Step();
      for (const auto* c : Vehicles(g))
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
          seen.push_back(c);
          times.push_back(engine::Time::time());
        }
    }
    return times;
  }
  std::vector<float> SpawnTimes(const AITransportGenerator& g, float seconds) {
    return SpawnTimes(g, seconds, [] {});
  }
  // With fewer than two times there is no gap and the result is 1e9, which would pass any lower
  // bound, so the caller first asserts that there are at least two. Times 6, 17 and 23 have gaps
  // of 11 and 6, and give 6.
  static float SmallestGap(const std::vector<float>& times) {
    float gap = 1e9f;
    for (std::size_t i = 1; i < times.size(); ++i) gap = std::min(gap, times[i] - times[i - 1]);
    return gap;
  }
  testing_support::DataFolder data{"traffic"};
};

TEST_F(Traffic, TheFirstVehicleComesOnlyAfterTheFirstBlockAndEveryOneSitsInTheLane) {
  AITransportGenerator* lane = MakeLane();
  // A turned lane is needed for the rotation check below: in an unturned one, a vehicle that
  // ignored its lane's rotation would look just as right.
  lane->transform().rotation(engine::Quaternion::Euler(0, 90, 0));
  std::vector<float> times = SpawnTimes(*lane, 60);
  ASSERT_FALSE(times.empty());
  // The start's own attempt finds the generator blocked and tries again
  // 5 to 15 s later; the block lifts after 5 s.
  EXPECT_GE(times.front(), 5.0f);
  EXPECT_LE(times.front(), 15.1f);
  for (AICarsController* car : Vehicles(*lane)) {
    EXPECT_TRUE(car->autoMove);
    EXPECT_GE(car->velocity, 7.5f);
    EXPECT_LE(car->velocity, 12.5f);
    EXPECT_EQ(car->transform().parent(), &lane->transform());
    EXPECT_LT(engine::Quaternion::Angle(car->transform().rotation(), lane->transform().rotation()),
              0.01f);
  }
}

TEST_F(Traffic, SpawnsStayHalfTheIntervalApartHoweverOftenThePlayerIsOutdoors) {
  struct Case {
    const char* name;
    float verdictEvery;  // seconds between outdoor verdicts; 0: none
  } cases[] = {{"no verdicts", 0}, {"a verdict every 2 s", 2}, {"four verdicts a second", 0.25f}};
  std::size_t quiet = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AITransportGenerator* lane = MakeLane();
    lane->lifeTime = 1000;  // keep them all to count
    Step();
    // Game time is already past zero, so the first verdict comes in the first frame. After that
    // each verdict sets the time of the next: one given at 10 s with a spacing of 2 allows another
    // from 12 s on.
    float next = 0;
    std::vector<float> times = SpawnTimes(*lane, 120, [&] {
      if (c.verdictEvery > 0 && engine::Time::time() >= next) {
        next = engine::Time::time() + c.verdictEvery;
        TriggerReactionController::indoor(false);
      }
    });
    ASSERT_GE(times.size(), 2u);
    // Within a frame of the 5 s block: the release and the next attempt may
    // fall either side of the frame's timers.
    EXPECT_GE(SmallestGap(times), 5.0f - 1.0f / 60);
    // The case without verdicts must come first in the table, because its count is the base that
    // the later cases have to exceed.
    if (c.verdictEvery == 0)
      quiet = times.size();
    else
      EXPECT_GT(times.size(), quiet) << "each verdict adds a chain of attempts";
    // The lane has to go at once: verdicts are static, so a surviving lane would go on answering
    // those of the next case.
    engine::DestroyImmediate(&lane->gameObject());
  }
}

TEST_F(Traffic, IndoorsNothingComesAndTheWaitingAttemptsEnd) {
  // Writing the field changes the state without giving a verdict, whereas indoor(true) also raises
  // the event. The test needs both: a silent change here and further down, and spoken verdicts in
  // the loop.
  TriggerReactionController::playerIndoor = true;
  AITransportGenerator* lane = MakeLane();
  Step();
  for (int i = 0; i < 10; ++i) TriggerReactionController::indoor(true);
  EXPECT_TRUE(SpawnTimes(*lane, 120).empty());
  // Outdoors again, but with no verdict said: the chains ended indoors, so
  // nothing comes until the detector speaks.
  TriggerReactionController::playerIndoor = false;
  EXPECT_TRUE(SpawnTimes(*lane, 60).empty());
  TriggerReactionController::indoor(false);
  // No frame is stepped between the verdict and this check, so the vehicle has to be made inside
  // the setter's call.
  EXPECT_EQ(Vehicles(*lane).size(), 1u) << "a verdict with the block lifted spawns at once";
}

TEST_F(Traffic, AVehicleDrivesStraightAlongItsForwardAndIsGoneAfterItsLifeTime) {
  AITransportGenerator* lane = MakeLane(10, {"prefabs/van.json"});
  lane->transform().rotation(engine::Quaternion::Euler(0, 90, 0));  // forward is +x
  lane->lifeTime = 3;
  float born = -1;
  // The start's attempt is blocked and repeats after 5 to 15 s, so 16 s are enough for the first
  // vehicle. The loop ends in the frame where it appears, which makes the birth time exact to a
  // frame.
  for (int f = 0; f < 16 * 60 && born < 0; ++f) {
    Step();
    if (!Vehicles(*lane).empty()) born = engine::Time::time();
  }
  ASSERT_EQ(Vehicles(*lane).size(), 1u);
  AICarsController* car = Vehicles(*lane).front();
  // The reference turns false once the object is destroyed. The plain car pointer could not tell,
  // and it is not used after the vehicle's time is up.
  engine::Ref<engine::GameObject> object(&car->gameObject());
  Vector3 from = car->transform().position();
  float v = car->velocity;
  EXPECT_NE(v, 3.0f) << "the generator's speed replaces the template's";
  StepSeconds(1);
  Vector3 moved = car->transform().position() - from;
  EXPECT_NEAR(moved.x, v, 0.05f);
  EXPECT_NEAR(moved.y, 0, 1e-3f);
  EXPECT_NEAR(moved.z, 0, 1e-3f);
  // Born a second ago; it lives three seconds.
  float age = engine::Time::time() - born;
  // About 1 s has passed since birth, so this steps some 1.9 s more to an age of 2.9 s. The next
  // 0.2 s lead to 3.1 s, and the two checks enclose the life time of 3 s.
  StepSeconds(2.9f - age);
  EXPECT_TRUE(object) << "still there just before its time";
  StepSeconds(0.2f);
  EXPECT_FALSE(object) << "gone after its life time";
}

TEST_F(Traffic, AGeneratorThatCannotWorkSaysSoOnceAndMakesNothing) {
  struct Case {
    const char* name;
    float interval;
    std::vector<std::string> kinds;
    bool box;
    const char* why;
  } cases[] = {
      {"zero interval", 0, {"prefabs/car.json"}, true, "interval"},
      {"negative interval", -4, {"prefabs/car.json"}, true, "interval"},
      {"no templates", 10, {}, true, "no vehicle templates"},
      {"no box", 10, {"prefabs/car.json"}, false, "no box volume"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the log for each case makes the count of one below belong to this lane alone.
    log.Clear();
    AITransportGenerator* lane = MakeLane(c.interval, c.kinds);
    if (!c.box) {
      // Both the reference and the component are removed, so the generator has no box to use from
      // either.
      lane->boxCollider = nullptr;
      engine::DestroyImmediate(lane->GetComponent<engine::BoxCollider>());
    }
    Step();
    float next = 0;
    std::vector<float> times = SpawnTimes(*lane, 30, [&] {
      if (engine::Time::time() >= next) {
        // A verdict every half second prompts the generator about 60 times in 30 s, which would
        // show a message that repeats with each attempt.
        next = engine::Time::time() + 0.5f;
        TriggerReactionController::indoor(false);
      }
    });
    EXPECT_TRUE(times.empty());
    EXPECT_FALSE(lane->usable());
    EXPECT_EQ(log.Count("AITransportGenerator \"Lane\" makes no traffic"), 1);
    EXPECT_TRUE(log.Contains(c.why));
    engine::DestroyImmediate(&lane->gameObject());
  }
}

TEST_F(Traffic, ATemplateWithoutAVehicleControllerIsNamedOnceAndLeavesNothingBehind) {
  AITransportGenerator* lane = MakeLane(10, {"prefabs/crate.json"});
  lane->lifeTime = 1000;
  SpawnTimes(*lane, 60, [] { TriggerReactionController::indoor(false); });
  // Children minus vehicles is the number of objects in the lane without a vehicle controller, so
  // one crate left behind would make it 1.
  EXPECT_EQ(lane->transform().childCount() - static_cast<int>(Vehicles(*lane).size()), 0)
      << "no crate stays in the lane";
  EXPECT_EQ(log.Count("has no AICarsController; it is not spawned"), 1);
  EXPECT_TRUE(log.Contains("prefabs/crate.json"));
}

TEST_F(Traffic, ARandomPointLiesInsideTheBoxOnEveryAxis) {
  engine::Bounds box(Vector3(1, 2, 3), Vector3(4, 0.5f, 2));
  auto axes = [](Vector3 v) { return std::array<float, 3>{v.x, v.y, v.z}; };
  // The observed minimum starts at the box's maximum and the observed maximum at its minimum, so
  // the first point replaces both. The bounds must be declared first because the later
  // initialisers copy them.
  std::array<float, 3> lo = axes(box.min()), hi = axes(box.max()), seenLo = hi, seenHi = lo;
  for (int i = 0; i < 2000; ++i) {
    std::array<float, 3> p = axes(AITransportGenerator::GetRandomPointInBounds(box));
    for (int a = 0; a < 3; ++a) {
      ASSERT_GE(p[a], lo[a]);
      ASSERT_LE(p[a], hi[a]);
      seenLo[a] = std::min(seenLo[a], p[a]);
      seenHi[a] = std::max(seenHi[a], p[a]);
    }
  }
  for (int a = 0; a < 3; ++a) {
    // With 2000 evenly spread points, the chance that none falls in the outer 2 % of an axis is
    // practically nil, so the random test does not fail by luck.
    EXPECT_LT(seenLo[a] - lo[a], 0.02f * (hi[a] - lo[a])) << "axis " << a << " reaches its minimum";
    EXPECT_LT(hi[a] - seenHi[a], 0.02f * (hi[a] - lo[a])) << "axis " << a << " reaches its maximum";
  }
}

}  // namespace
}  // namespace game
