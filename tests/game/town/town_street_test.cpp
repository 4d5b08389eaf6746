// The street of the town as a player meets it: a new game's intro drives in along the
// northbound lane and parks in the bay, then hands the player over on the sidewalk; each
// street door turns the verdict indoors and back; the traffic keeps to its lanes and off
// the sidewalk; the map camera hangs over the player wherever the player goes in town.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/raw_image.h"
#include "game/ai/ai_cars_controller.h"
#include "game/ai/ai_optimizer.h"
#include "game/ai/trigger_player_check.h"
#include "game/audio/audio_controller.h"
#include "game/monitors/mini_map_camera.h"
#include "game/monitors/mini_map_controller.h"
#include "town_fixture.h"

namespace game {
namespace {

using engine::Vector3;

// The sidewalks run along the road on both sides: x in [3.5, 7] and [-7, -3.5].
bool OnASidewalk(Vector3 p) {
  return std::abs(p.x) >= 3.5f && std::abs(p.x) <= 7.0f;
}

class TownStreet : public TownTest {};

TEST_F(TownStreet, ANewGamePlaysTheIntroOnTheStreetAndHandsThePlayerOverOnTheSidewalk) {
  ASSERT_NO_FATAL_FAILURE(LoadNewGameFromMenu());
  engine::GameObject* car = Obj("PlayerCar");
  ASSERT_TRUE(car) << "the intro's car shows";
  EXPECT_TRUE(story->IsInActiveQuests("Arrival")) << "the arrival is under way in the car";
  EXPECT_TRUE(body->controlDisabled);
  EXPECT_FALSE(body->gameObject().activeSelf());
  engine::GameObject* jo = Obj("JoIntro");
  ASSERT_TRUE(jo);
  EXPECT_EQ(jo->transform().parent(), &car->transform()) << "Jo drives the car";
  EXPECT_FALSE(Obj("ParkedCar"));
  EXPECT_LT(car->transform().position().z, -40) << "from the south end";

  // The drive: up the northbound lane, never onto the west half nor past the kerb, into the
  // bay; the eyes close at the cut and open again.
  float southmost = 1e9f, northmost = -1e9f;
  float westmost = 1e9f, eastmost = -1e9f;
  for (int frame = 0; frame < 30 * 60 && Obj("PlayerCar"); ++frame) {
    Vector3 p = car->transform().position();
    southmost = std::min(southmost, p.z);
    northmost = std::max(northmost, p.z);
    westmost = std::min(westmost, p.x);
    eastmost = std::max(eastmost, p.x);
    Step();
  }
  ASSERT_FALSE(Obj("PlayerCar")) << "the intro never ended";
  EXPECT_LT(southmost, -40);
  EXPECT_GT(westmost, 0.9f) << "the car's left side stays in its own lane";
  EXPECT_LT(eastmost, 4.7f) << "its right side never past the bay's kerb";
  EXPECT_LT(northmost, 0);

  ASSERT_NO_FATAL_FAILURE(FinishIntro());
  EXPECT_TRUE(story->IsInCompletedeQuests("Arrival")) << "the intro's end finishes it";
  EXPECT_TRUE(story->IsInActiveQuests("FindInfo")) << "and sends Vee to the cafe";
  EXPECT_FALSE(body->controlDisabled);
  EXPECT_TRUE(body->gameObject().activeSelf());
  engine::GameObject* parked = Obj("ParkedCar");
  ASSERT_TRUE(parked);
  EXPECT_NEAR(parked->transform().position().x, 4.5f, 0.05f);
  EXPECT_NEAR(parked->transform().position().z, -1.0f, 0.05f);
  EXPECT_FALSE(Obj("JoIntro"));
  Vector3 start = PlayerPosition();
  EXPECT_TRUE(OnASidewalk(start)) << start.x;
  EXPECT_GT(start.x, 0) << "the east sidewalk, by the car";
  EXPECT_NEAR(start.y, 0, 0.1f);
  EXPECT_TRUE(body->IsGrounded());
  // The player can walk at once, up the sidewalk towards the cafe.
  EXPECT_TRUE(WalkTo(start + Vector3(0, 0, 6), 20));
}

// Each street door: from the sidewalk in through the door by the stick, the verdict turns
// indoors and the music with it; back out on the sidewalk, outdoors again.
TEST_F(TownStreet, WalkingThroughEachStreetDoorTurnsIndoorsAndBackOutdoors) {
  struct Door {
    const char* place;
    Vector3 sidewalk, doorway, inside;
  };
  const Door doors[] = {
      {"Kiosk", {-5, 0, 5}, {-8, 0, 5}, {-11, 0, 5}},
      {"Cafe", {5, 0, 20}, {8, 0, 20}, {11, 0, 20}},
      {"Office", {-5, 0, 51}, {-8, 0, 51}, {-11, 0, 51}},
      {"PowerStation", {5, 0, 92}, {8, 0, 92}, {11, 0, 92}},
      {"Tower", {-5, 0, 135}, {-8, 0, 135}, {-11, 0, 135}},
  };
  ASSERT_NO_FATAL_FAILURE(LoadContinued());
  WaitForIndoorVerdict();
  ASSERT_FALSE(TriggerReactionController::indoor());
  AudioController* audio = AudioController::Instance();
  ASSERT_TRUE(audio);
  for (const Door& d : doors) {
    SCOPED_TRACE(d.place);
    ASSERT_TRUE(Obj(d.place));
    PlaceAt(d.sidewalk, d.doorway.x < 0 ? -90 : 90);
    WaitForIndoorVerdict();
    ASSERT_TRUE(WalkPath({d.doorway, d.inside}));
    WaitForIndoorVerdict();
    EXPECT_TRUE(TriggerReactionController::indoor());
    EXPECT_EQ(audio->music, audio->indoorMusic);
    ASSERT_TRUE(WalkPath({d.doorway, d.sidewalk}));
    WaitForIndoorVerdict();
    EXPECT_FALSE(TriggerReactionController::indoor());
    EXPECT_EQ(audio->music, audio->outdoorMusic);
  }
}

// The detector has one volume across every street door, and every building's probe.
TEST_F(TownStreet, TheIndoorDetectorWatchesEveryStreetDoorAndAsksEveryProbe) {
  ASSERT_NO_FATAL_FAILURE(LoadContinued(3));
  TriggerReactionController* detector = TriggerReactionController::Instance();
  ASSERT_TRUE(detector);
  std::vector<Vector3> centres;
  for (engine::BoxCollider* box : detector->gameObject().GetComponents<engine::BoxCollider>()) {
    EXPECT_TRUE(box->isTrigger);
    centres.push_back(detector->transform().TransformPoint(box->center));
  }
  const Vector3 doors[] = {
      {-8, 1.2f, 5}, {8, 1.2f, 20}, {-8, 1.2f, 51}, {8, 1.2f, 92}, {-8, 1.2f, 135}};
  for (Vector3 door : doors) {
    bool found = false;
    for (Vector3 c : centres) found = found || Vector3::Distance(c, door) < 0.01f;
    EXPECT_TRUE(found) << door.x << ", " << door.z;
  }
  std::size_t probes = 0;
  for (TriggerPlayerCheck* p : engine::FindObjectsOfType<TriggerPlayerCheck>(true)) {
    ++probes;
    bool registered = false;
    for (const auto& r : detector->triggerPlayerChecks) registered = registered || r.get() == p;
    EXPECT_TRUE(registered) << p->gameObject().name();
  }
  EXPECT_GE(probes, 1u);
  EXPECT_EQ(detector->triggerPlayerChecks.size(), probes);
}

// A minute and a half of traffic with the player standing on the east sidewalk: vehicles
// come in both lanes, each the right way, every one of them within the road; the player
// is never moved.
TEST_F(TownStreet, TrafficRunsInBothLanesAndNeverOnTheSidewalk) {
  ASSERT_NO_FATAL_FAILURE(LoadContinued());
  PlaceAt({4.2f, 0, 30}, -90);  // at the kerb, facing the road
  Vector3 standing = PlayerPosition();
  std::set<AICarsController*> northbound, southbound;
  float widest = 0;
  for (int frame = 0; frame < 90 * 60; ++frame) {
    Step();
    for (AICarsController* v : engine::FindObjectsOfType<AICarsController>()) {
      Vector3 p = v->transform().position();
      Vector3 ahead = v->transform().forward();
      if (std::abs(p.x - 1.75f) < 0.25f && ahead.z > 0.99f)
        northbound.insert(v);
      else if (std::abs(p.x + 1.75f) < 0.25f && ahead.z < -0.99f)
        southbound.insert(v);
      else
        ADD_FAILURE() << "a vehicle off its lane at " << p.x << ", " << p.z;
      for (engine::MeshRenderer* r :
           v->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        engine::Bounds b = r->bounds();
        widest = std::max(widest, std::max(std::abs(b.min().x), std::abs(b.max().x)));
      }
    }
  }
  EXPECT_GE(northbound.size(), 3u);
  EXPECT_GE(southbound.size(), 3u);
  EXPECT_GT(widest, 2.5f) << "the vehicles were measured";
  EXPECT_LT(widest, 3.5f) << "no part of a vehicle over the kerb";
  EXPECT_LT(GroundDistance(PlayerPosition(), standing), 0.05f);
  EXPECT_FALSE(body->GetCatchUp());
}

// The map camera hangs over the player at its height wherever the player is: at both ends
// of the street, behind the buildings, at every street door; the HUD's map shows its picture.
TEST_F(TownStreet, TheMapFollowsThePlayerOverTheWholeTown) {
  ASSERT_NO_FATAL_FAILURE(LoadContinued());
  MiniMapCamera* map = engine::FindObjectOfType<MiniMapCamera>();
  ASSERT_TRUE(map);
  engine::Camera* lens = map->GetComponent<engine::Camera>();
  ASSERT_TRUE(lens && lens->targetTexture);
  MiniMapController* hudMap = MiniMapController::Instance();
  ASSERT_TRUE(hudMap);
  engine::RawImage* picture = hudMap->GetComponent<engine::RawImage>();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->texture, lens->targetTexture);
  const Vector3 spots[] = {{5, 0, -60},  {-5, 0, 180}, {6, 0, 20},    {-6, 0, 51},  {6, 0, 92},
                           {-6, 0, 135}, {30, 0, 60},  {-30, 0, 100}, {-35, 0, 10}, {50, 0, -36}};
  for (Vector3 at : spots) {
    SCOPED_TRACE(testing::Message() << at.x << ", " << at.z);
    PlaceAt(at, 0, 30);
    Vector3 cam = map->transform().position();
    Vector3 player = PlayerPosition();
    EXPECT_NEAR(cam.x, player.x, 0.05f);
    EXPECT_NEAR(cam.z, player.z, 0.05f);
    EXPECT_NEAR(cam.y, player.y + map->higherThanPlayer_YAxis, 0.05f);
    EXPECT_LT(map->transform().forward().y, -0.99f) << "looking straight down";
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Caught anywhere, the player comes back on the east sidewalk in the middle of the town, and
// the indoor detector asks again where the player is.
TEST_F(TownStreet, ACaughtPlayerComesBackOnTheSidewalkMidTown) {
  ASSERT_NO_FATAL_FAILURE(LoadContinued());
  engine::GameObject* point = Obj("PlayerRespawnPoint");
  ASSERT_TRUE(point);
  Vector3 respawn = point->transform().position();
  EXPECT_TRUE(OnASidewalk(respawn));
  EXPECT_GT(respawn.z, 40);
  EXPECT_LT(respawn.z, 80);
  WaitForIndoorVerdict();
  PlaceAt({-11, 0, 5}, -90);  // in the kiosk
  engine::GameObject* catcher = Make("Catcher");
  catcher->transform().position(Vector3(-12.5f, 0, 5));
  body->CatchUp(&catcher->transform());
  Step();
  ASSERT_TRUE(body->GetCatchUp());
  for (int frame = 0; frame < 30 * 60 && body->GetCatchUp(); ++frame) Step();
  ASSERT_FALSE(body->GetCatchUp()) << "the catch never ended";
  EXPECT_LT(GroundDistance(PlayerPosition(), respawn), 0.2f);
  EXPECT_FALSE(body->controlDisabled);
  EXPECT_TRUE(TriggerReactionController::Instance()->checkInProcess) << "the catch's end asks";
  WaitForIndoorVerdict();
  EXPECT_FALSE(TriggerReactionController::indoor());
}

// Both ends of the street are closed: walking on past them along the road or either
// sidewalk, the player stops at the barrier or the bridge block.
TEST_F(TownStreet, NeitherEndOfTheStreetLetsThePlayerOut) {
  struct Case {
    const char* what;
    float x, fromZ, towardsZ;
  };
  const Case cases[] = {
      {"south along the road", 0, -50, -90},        {"south on the east sidewalk", 5, -50, -90},
      {"south on the west sidewalk", -5, -50, -90}, {"north along the road", 0, 170, 210},
      {"north on the east sidewalk", 5, 170, 210},  {"north on the west sidewalk", -5, 170, 210},
  };
  ASSERT_NO_FATAL_FAILURE(LoadContinued());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceAt({c.x, 0, c.fromZ}, c.towardsZ > c.fromZ ? 0 : 180);
    EXPECT_FALSE(WalkTo({c.x, 0, c.towardsZ}, 30));
    float z = PlayerPosition().z;
    EXPECT_GT(z, -63.5f);
    EXPECT_LT(z, 184.5f);
    EXPECT_GT(std::abs(z - c.fromZ), 8) << "the player did walk up to the end";
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The optimiser has the town's characters: the street's walkers stay on while the player is
// outdoors and the buildings' drones, robots and Jo are put away; going indoors brings the
// inside ones back at once and puts the walkers away ten seconds later; and back out again.
TEST_F(TownStreet, TheOptimiserSwapsTheStreetsAndTheBuildingsCharactersWithTheVerdict) {
  ASSERT_NO_FATAL_FAILURE(LoadContinued());
  AI_Optimizer* optimiser = AI_Optimizer::Instance();
  ASSERT_TRUE(optimiser);
  std::vector<engine::GameObject*> street, inside;
  for (const auto& go : optimiser->streetChars) street.push_back(go.get());
  for (const auto* list : {&optimiser->dronesEnemy, &optimiser->TSeries, &optimiser->droids})
    for (const auto& go : *list) inside.push_back(go.get());
  inside.push_back(optimiser->Jo.get());
  ASSERT_GE(street.size(), 1u);
  ASSERT_GE(inside.size(), 2u);
  for (engine::GameObject* go : street) ASSERT_TRUE(go);
  for (engine::GameObject* go : inside) ASSERT_TRUE(go);
  auto all = [](const std::vector<engine::GameObject*>& list, bool active) {
    for (engine::GameObject* go : list)
      if (go->activeSelf() != active) return false;
    return true;
  };
  WaitForIndoorVerdict();
  StepSeconds(optimiser->waitingTime + 1);
  EXPECT_TRUE(all(street, true));
  EXPECT_TRUE(all(inside, false));

  ASSERT_TRUE(WalkPath({{-5, 0, 5}, {-8, 0, 5}, {-11, 0, 5}}));  // into the kiosk
  WaitForIndoorVerdict();
  ASSERT_TRUE(TriggerReactionController::indoor());
  EXPECT_TRUE(all(inside, true)) << "at once";
  StepSeconds(optimiser->waitingTime + 1);
  EXPECT_TRUE(all(street, false));

  ASSERT_TRUE(WalkPath({{-8, 0, 5}, {-5, 0, 5}}));
  WaitForIndoorVerdict();
  ASSERT_FALSE(TriggerReactionController::indoor());
  EXPECT_TRUE(all(street, true));
  StepSeconds(optimiser->waitingTime + 1);
  EXPECT_TRUE(all(inside, false));
}

}  // namespace
}  // namespace game
