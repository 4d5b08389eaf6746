// A character's sight: the aim point on a standing and a crouching player, the
// view cone (narrow on patrol, all round in a pursuit), the range, and the one
// ray that walls and low walls stop.
#include <gtest/gtest.h>

#include <string>

#include "ai_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "game/ai/ai_raycaster_sight.h"

namespace game {
namespace {

using engine::Vector3;

TEST(SightAim, AStandingPlayerIsAimedAtHigherThanACrouchingOne) {
  EXPECT_EQ(SightAimPoint(Vector3(2, 0, 3), false), Vector3(2, 1.4f, 3));
  EXPECT_EQ(SightAimPoint(Vector3(2, 0, 3), true), Vector3(2, 0.5f, 3));
  EXPECT_EQ(SightAimPoint(Vector3(0, 3, 0), true), Vector3(0, 3.5f, 0));
}

TEST(SightCone, TheConeOpensHalfItsFieldToEachSide) {
  struct Case {
    float degreesFromForward;
    float fieldOfView;
    bool inside;
  };
  const Case cases[] = {
      {0, 140, true},    {69.5f, 140, true}, {70.5f, 140, false}, {90, 140, false},
      {180, 140, false}, {179, 359, true},   {180, 360, true},    {120, 360, true},
      {10, 0, false},    {44, 90, true},     {46, 90, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degreesFromForward << " degrees, field " << c.fieldOfView);
    const float r = c.degreesFromForward * 3.14159265f / 180;
    Vector3 direction(std::sin(r), 0, std::cos(r));
    EXPECT_EQ(InsideViewCone(Vector3(0, 0, 1), direction, c.fieldOfView), c.inside);
  }
}

// The eye stands 1.6 m up at the origin, looking along +z; the player's body is
// a 2 m capsule on the ground.
class SightRay : public AiWorldTest {
 protected:
  SightRay() {
    player = Make("Player");
    player->layer(8);
    auto* capsule = player->AddComponent<engine::CharacterController>();
    capsule->center = Vector3(0, 1, 0);
    capsule->height = 2;
    capsule->radius = 0.4f;
  }
  void Wall(Vector3 center, Vector3 size) {
    engine::GameObject* wall = Make("Wall");
    wall->transform().position(center);
    wall->AddComponent<engine::BoxCollider>()->size = size;
  }
  void Volume(Vector3 center, Vector3 size) {
    engine::GameObject* v = Make("Volume");
    v->transform().position(center);
    auto* box = v->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
  }
  SightResult Look(Vector3 playerAt, bool crouching, float fieldOfView,
                   Vector3 forward = Vector3(0, 0, 1), float range = 50) {
    player->transform().position(playerAt);
    Step();  // the physics world takes the new pose
    SightQuery q;
    q.bodyPosition = Vector3(0, 0, 0);
    q.eyePosition = Vector3(0, 1.6f, 0);
    q.eyeForward = forward;
    q.playerPosition = playerAt;
    q.playerCrouching = crouching;
    q.detectionDistance = range;
    q.fieldOfView = fieldOfView;
    q.layerMask = engine::Physics::kDefaultRaycastLayers;
    q.playerBody = player;
    return TestSight(q);
  }
  engine::GameObject* player = nullptr;
};

TEST_F(SightRay, ThePlayerIsSeenOnlyInFrontWithinRangeAndWithNothingBetween) {
  Wall(Vector3(16, 1.5f, 8), Vector3(4, 3, 0.2f));   // across the view of (20, 0, 10)
  Wall(Vector3(-16, 0.5f, 8), Vector3(4, 1, 0.2f));  // 1 m high, across the view of (-20, 0, 10)
  Volume(Vector3(0, 1, 5), Vector3(4, 4, 1));        // a trigger volume is not a wall
  struct Case {
    const char* what;
    Vector3 player;
    bool crouching;
    float fieldOfView;
    SightResult expected;
  };
  using R = SightResult;
  const Case cases[] = {
      {"in front", Vector3(0, 0, 10), false, 140, R::InSight},
      {"in front, crouching", Vector3(0, 0, 10), true, 140, R::InSight},
      {"behind", Vector3(0, 0, -10), false, 140, R::OutsideView},
      {"behind, in a pursuit", Vector3(0, 0, -10), false, 360, R::InSight},
      {"to the side at 80 degrees", Vector3(9.85f, 0, 1.74f), false, 140, R::OutsideView},
      {"to the side, in a pursuit", Vector3(9.85f, 0, 1.74f), false, 360, R::InSight},
      {"beyond range", Vector3(0, 0, 50.5f), false, 140, R::BeyondRange},
      {"at the edge of range", Vector3(0, 0, 49.5f), false, 140, R::InSight},
      {"behind a wall", Vector3(20, 0, 10), false, 140, R::Hidden},
      {"standing behind a low wall", Vector3(-20, 0, 10), false, 140, R::InSight},
      {"crouching behind a low wall", Vector3(-20, 0, 10), true, 140, R::Hidden},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Turn the eye to the wall cases so only the wall can hide the player.
    Vector3 forward = c.player.x != 0 && c.player.z == 10
                          ? (c.player - Vector3(0, 0, 0)).normalized()
                          : Vector3(0, 0, 1);
    EXPECT_EQ(Look(c.player, c.crouching, c.fieldOfView, forward), c.expected);
  }
}

TEST_F(SightRay, AMaskWithoutTheWallsLayerSeesThroughIt) {
  Wall(Vector3(0, 1.5f, 5), Vector3(4, 3, 0.2f));
  EXPECT_EQ(Look(Vector3(0, 0, 10), false, 140), SightResult::Hidden);
  player->transform().position(Vector3(0, 0, 10));
  Step();
  SightQuery q;
  q.eyePosition = Vector3(0, 1.6f, 0);
  q.eyeForward = Vector3(0, 0, 1);
  q.playerPosition = Vector3(0, 0, 10);
  q.layerMask = 1 << 8;  // the player's layer only
  q.playerBody = player;
  EXPECT_EQ(TestSight(q), SightResult::InSight);
}

TEST_F(SightRay, ABodyThatIsNotThePlayersStandingWhereTheAimGoesHidesNothingAndIsNotSeen) {
  // A crate of the same shape stands where the eye aims; the player is far off.
  engine::GameObject* crate = Make("Crate");
  crate->transform().position(Vector3(0, 0, 10));
  crate->AddComponent<engine::CharacterController>()->center = Vector3(0, 1, 0);
  player->transform().position(Vector3(30, 0, 30));
  Step();
  SightQuery q;
  q.eyePosition = Vector3(0, 1.6f, 0);
  q.eyeForward = Vector3(0, 0, 1);
  q.playerPosition = Vector3(0, 0, 10);
  q.layerMask = engine::Physics::kDefaultRaycastLayers;
  q.playerBody = player;
  EXPECT_EQ(TestSight(q), SightResult::Hidden);
}

}  // namespace
}  // namespace game
