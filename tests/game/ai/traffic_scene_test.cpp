// The traffic test street: two lanes of vehicles pass while the player is on
// the pavement, and none come while the player is inside the building.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ai_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "game/ai/ai_cars_controller.h"
#include "game/ai/ai_transport_generator.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/player/fps_animator_controller.h"
#include "support/result_check.h"

namespace game {
namespace {

using engine::Vector3;

// Loads the test street into the AI test world and follows its vehicles as children of the lane
// objects found there. Tests advance everything by stepping frames: NewVehicles compares the
// lanes' children after each frame to count arrivals, and PlayerTo moves the player so that the
// detector can reach another verdict. The verdict is static state shared with the generators, so a
// test must step through a whole check before it relies on one.
class TrafficStreet : public AiWorldTest {
 protected:
  TrafficStreet() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    EXPECT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/Traffic")));
    Step(2);
    lanes = engine::FindObjectsOfType<AITransportGenerator>();
  }
  std::vector<AICarsController*> Vehicles() const {
    std::vector<AICarsController*> all;
    for (AITransportGenerator* lane : lanes)
      for (int i = 0; i < lane->transform().childCount(); ++i)
        if (auto* car =
                lane->transform().GetChild(i)->gameObject().GetComponent<AICarsController>())
          all.push_back(car);
    return all;
  }
  // Vehicles made while stepping `seconds`.
  int NewVehicles(double seconds) {
    // The set holds pointers for comparison only and never follows them, so vehicles may be
    // destroyed while the frames run. Those already in the lanes go in first and are not counted.
    std::set<const AICarsController*> seen;
    for (auto* c : Vehicles()) seen.insert(c);
    int made = 0;
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      Step();
      for (auto* c : Vehicles()) made += seen.insert(c).second ? 1 : 0;
    }
    return made;
  }
  void PlayerTo(Vector3 at) {
    FPSAnimatorController::Instance()->transform().position(at);
    Step(3);
  }
  std::vector<AITransportGenerator*> lanes;
};

TEST_F(TrafficStreet, BothLanesCarryVehiclesThatDriveTheirWayWithTheirEngines) {
  ASSERT_EQ(lanes.size(), 2u);
  for (AITransportGenerator* lane : lanes) {
    EXPECT_TRUE(lane->usable()) << lane->gameObject().name();
    EXPECT_EQ(lane->templates.size(), 3u) << "car, van and truck";
  }
  EXPECT_GT(NewVehicles(25), 2);
  std::set<std::string> kinds;
  for (AICarsController* car : Vehicles()) {
    kinds.insert(car->gameObject().name());
    auto* engineHum = car->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(engineHum);
    EXPECT_TRUE(engineHum->loop && engineHum->isPlaying()) << "its engine loop plays";
    Vector3 from = car->transform().position();
    Vector3 way = car->transform().parent()->forward();
    Step(30);
    Vector3 moved = car->transform().position() - from;
    EXPECT_GT(Vector3::Dot(moved, way), 3.5f) << "half a second at 6.75 m/s or more";
    // The lane's forward has length 1, so the length of the cross product is the distance in
    // metres that the car strayed sideways.
    EXPECT_NEAR(Vector3::Cross(moved, way).magnitude(), 0, 1e-3f) << "straight along its lane";
  }
  EXPECT_GE(kinds.size(), 1u);
}

TEST_F(TrafficStreet, InsideTheBuildingNoVehicleComesAndOutsideTheyComeAgain) {
  StepSeconds(5);  // the first check says outdoors
  ASSERT_FALSE(TriggerReactionController::indoor());
  // The stop in the doorway matters: a check starts when the player leaves the detector's own
  // volume, so the player has to be inside it for some frames first. The 4.5 s that follow outlast
  // the 4 s for which a probe stays on.
  PlayerTo({0, 0, 9});   // the doorway
  PlayerTo({0, 0, 13});  // inside
  StepSeconds(4.5);
  ASSERT_TRUE(TriggerReactionController::indoor());
  EXPECT_EQ(NewVehicles(20), 0);
  EXPECT_TRUE(Vehicles().empty()) << "the last ones were gone after their life time";
  EXPECT_EQ(NewVehicles(60), 0) << "and no attempt is left waiting";
  // The way back also passes through the doorway, because without leaving that volume again no
  // check would run and the indoor verdict would stand.
  PlayerTo({0, 0, 9});
  PlayerTo({0, 0, 5});
  StepSeconds(4.5);
  ASSERT_FALSE(TriggerReactionController::indoor());
  EXPECT_GT(NewVehicles(16), 0);
}

}  // namespace
}  // namespace game
