/*
 * Feeds the engine settings it cannot use and checks that it carries on and says so in the log.
 * The settings are global, set through Time, Application and Debug, and their effect is read back
 * from a getter, from the fixture's log, or from a component that counts its fixed steps.
 */
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/time.h"
#include "support/world_fixture.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

struct Stepper : Component {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

using Settings = WorldTest;

}  // namespace

TEST_F(Settings, NonFiniteTimeSettingsAreRefusedWithALine) {
  struct Case {
    const char* name;
    std::function<void(float)> set;
    std::function<float()> get;
  };
  const Case cases[] = {
      {"timeScale", [](float v) { Time::timeScale(v); }, [] { return Time::timeScale(); }},
      {"fixedDeltaTime", [](float v) { Time::fixedDeltaTime(v); },
       [] { return Time::fixedDeltaTime(); }},
      {"maximumDeltaTime", [](float v) { Time::maximumDeltaTime(v); },
       [] { return Time::maximumDeltaTime(); }},
  };
  for (const Case& c : cases) {
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
      SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(bad));
      const float before = c.get();
      // The three bad values of one setting log the same text, so without clearing, the count
      // below would run 1, 2, 3.
      log.Clear();
      c.set(bad);
      EXPECT_EQ(c.get(), before);
      EXPECT_EQ(log.Count(std::string("Time.") + c.name + " refused"), 1);
    }
  }
}

TEST_F(Settings, FixedStepsPerFrameAreCappedAtEveryTimeScale) {
  auto* s = Make("s")->AddComponent<Stepper>();
  Time::fixedDeltaTime(0.02f);
  Step();
  // The cap at time scale 1: one frame as long as the maximum delta.
  world.SetClock(std::make_unique<FixedStepClock>(10.0));
  // Drops the steps counted by the frame above, so the cap is measured over a single long frame.
  s->steps = 0;
  Step();
  const int cap = s->steps;
  EXPECT_EQ(cap, static_cast<int>(std::ceil(Time::maximumDeltaTime() / 0.02f)));
  world.SetClock(std::make_unique<FixedStepClock>(1.0 / 60.0));
  for (float scale : {50.0f, 1000.0f}) {
    SCOPED_TRACE(scale);
    // At scale 50 a frame of 1/60 s is about 0.83 s of scaled time, which uncapped would be some
    // 41 steps of 0.02 s.
    Time::timeScale(scale);
    for (int frame = 0; frame < 3; ++frame) {  // nothing is owed to later frames
      s->steps = 0;
      Step();
      EXPECT_LE(s->steps, cap);
      EXPECT_GE(s->steps, cap - 1);
    }
  }
  // Below the cap the steps follow scaled time as before.
  Time::timeScale(2);
  s->steps = 0;
  StepSeconds(1.0);
  // One second at scale 2 is 2 s of scaled time, and 2 / 0.02 = 100 steps; the tolerance absorbs a
  // step falling on either side of the boundary.
  EXPECT_NEAR(s->steps, 100, 1);
}

TEST_F(Settings, ADataFolderOrLogFileThatCannotBeMadeIsSaid) {
  // A regular file sits where the blocked path needs a folder, so nothing can be created beneath
  // it.
  std::ofstream(dataDir / "plain-file") << "x";
  const auto blocked = dataDir / "plain-file" / "hushtown";
  Application::persistentDataPath(blocked);
  EXPECT_EQ(log.Count("Cannot create the data folder " + blocked.string()), 1);
  Application::persistentDataPath(dataDir);
  // The shorter text matches any folder, so a count still at 1 shows that returning to a usable
  // folder logged nothing.
  EXPECT_EQ(log.Count("Cannot create the data folder"), 1);

  Debug::SetLogFile((blocked / "hushtown.log").string());
  EXPECT_EQ(log.Count("Cannot open the log file " + (blocked / "hushtown.log").string()), 1);
  Debug::SetLogFile("");
}
