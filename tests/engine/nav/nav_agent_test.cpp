/*
 * Runs NavMeshAgent and NavMeshObstacle inside a stepped test world, covering planning, walking,
 * avoidance, carving and debug drawing. A test builds a mesh through NavService first, then adds
 * agents and gives them destinations. Planning answers at once, within the SetDestination or
 * CalculatePath call, while movement, warnings of changed obstacles and outside moves of the
 * object take effect as frames are stepped. Assertions therefore differ in whether a Step comes
 * before them, and that placement is part of what is tested.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/debug_draw.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_service.h"
#include "engine/nav/navigation.h"
#include "nav_test_levels.h"
#include "support/world_fixture.h"

using engine::GameObject;
using engine::kAllAreas;
using engine::NavMeshAgent;
using engine::NavMeshObstacle;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::NavService;
using engine::Vector3;

namespace {

class NavAgentTest : public testing_support::WorldTest {
 protected:
  NavService& nav() { return world.GetService<NavService>(); }
  // The object is moved into place before the component is added, so the agent starts out at the
  // requested spot and not at the origin.
  NavMeshAgent* Agent(const std::string& name, Vector3 at) {
    GameObject* go = Make(name);
    go->transform().position(at);
    return go->AddComponent<NavMeshAgent>();
  }
  // Runs frames until `done` holds or `seconds` pass; returns whether it held.
  template <class Fn>
  bool RunUntil(Fn done, double seconds) {
    // Counts 60 frames to the second, so 20 seconds allow 1200 steps. The condition is tested
    // before each step and once more after the last, so success on the final frame still counts.
    for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) {
      if (done()) return true;
      Step();
    }
    return done();
  }
};

// Ignores height, so agents on different floors can measure as close together; tests that care
// about the floor check y separately.
float FlatDistance(Vector3 a, Vector3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

TEST_F(NavAgentTest, ArrivesWithinItsStoppingDistanceThroughTheDoorwayAndStops) {
  nav().Build(navtest::TwoRooms());
  NavMeshAgent* agent = Agent("Guard", {3, 0, 2});
  agent->stoppingDistance = 1;
  agent->speed = 4;
  const Vector3 target{16, 0, 8};
  ASSERT_TRUE(agent->SetDestination(target));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  // No frame has run yet, so the wish to move at nearly the full speed of 4 comes straight from
  // the plan.
  EXPECT_GT(agent->desiredVelocity().magnitude(), 3.9f);
  bool stayedOnMesh = true;
  ASSERT_TRUE(RunUntil(
      [&] {
        Vector3 p = agent->transform().position();
        // The condition doubles as a per-frame probe: one frame off the mesh clears the flag for
        // good, even if the agent gets back on later.
        stayedOnMesh &= navtest::Standable(nav().query(), p.x, p.y, p.z);
        // Being near enough is not sufficient, since an agent may still be braking. Waiting for
        // the velocity to vanish makes the position read below a resting one.
        return agent->remainingDistance() <= agent->stoppingDistance + 1e-3f &&
               agent->velocity().magnitude() < 1e-3f;
      },
      20));
  EXPECT_TRUE(stayedOnMesh);
  const Vector3 at = agent->transform().position();
  EXPECT_GT(at.x, 10);  // through the doorway into the east room
  EXPECT_LE(Vector3::Distance(at, target), agent->stoppingDistance + 0.05f);
  // Together with the line above, this brackets the halt between 0.8 and 1.05 from the target, so
  // walking on to the target itself fails as well.
  EXPECT_GE(Vector3::Distance(at, target), agent->stoppingDistance - 0.2f);
  EXPECT_EQ(agent->desiredVelocity(), Vector3::zero());
  Step(30);
  EXPECT_LT(Vector3::Distance(agent->transform().position(), at), 1e-4f);  // and stays
}

TEST_F(NavAgentTest, BaseOffsetHoldsAHoveringAgentAtItsHeight) {
  nav().Build(navtest::TwoFloors());
  // The object starts at 5.5, which is the upper floor at 3 plus the hover height of 2.5.
  NavMeshAgent* drone = Agent("Drone", {15, 3 + 2.5f, 5});
  drone->baseOffset = 2.5f;
  ASSERT_TRUE(drone->SetDestination({18, 3, 8}));
  // nextPosition is the point on the mesh, while the transform sits baseOffset above it. Looking
  // up the floor has to subtract the offset.
  EXPECT_NEAR(drone->nextPosition().y, 3, 1e-3f);  // on the upper floor, not the one below
  Step(30);
  EXPECT_NEAR(drone->transform().position().y, 3 + 2.5f, 1e-3f);
  // Sinking by lowering the offset.
  drone->baseOffset = 0.8f;
  // A single frame suffices for a new offset to reach the transform, with the agent still under
  // way.
  Step();
  EXPECT_NEAR(drone->transform().position().y, 3 + 0.8f, 1e-3f);
  ASSERT_TRUE(RunUntil([&] { return drone->remainingDistance() < 0.01f; }, 10));
  EXPECT_NEAR(drone->transform().position().y, 3 + 0.8f, 1e-3f);
}

TEST_F(NavAgentTest, DisabledAgentPlansNothing) {
  nav().Build(navtest::TwoRooms());
  NavMeshAgent* agent = Agent("Guard", {3, 0, 5});
  ASSERT_TRUE(agent->SetDestination({16, 0, 5}));
  agent->enabled(false);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->isOnNavMesh());
  NavMeshPath path;
  // Filled with stale data on purpose: a refused plan must clear the corners and the status, not
  // leave an earlier answer for the caller to follow.
  path.corners = {{1, 1, 1}};
  path.status = NavMeshPathStatus::PathComplete;
  EXPECT_FALSE(agent->CalculatePath({16, 0, 5}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
  EXPECT_FALSE(agent->SetDestination({16, 0, 5}));
  const Vector3 before = agent->transform().position();
  Step(30);
  // Compared exactly, because a disabled agent must not write to its transform at all.
  EXPECT_EQ(agent->transform().position(), before);
  agent->enabled(true);
  EXPECT_TRUE(agent->CalculatePath({16, 0, 5}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavAgentTest, AgentsKeepApart) {
  engine::NavBuildInput in;
  navtest::Floor(in, 0, 0, 20, 10);
  nav().Build(in);
  NavMeshAgent* a = Agent("A", {2, 0, 5});
  // The slight offset in z breaks the symmetry of a perfect head-on meeting, where neither side is
  // the better one to pass on.
  NavMeshAgent* b = Agent("B", {18, 0, 5.05f});
  // Head-on along the same line, and then both to the same spot.
  ASSERT_TRUE(a->SetDestination({18, 0, 5}));
  ASSERT_TRUE(b->SetDestination({2, 0, 5}));
  float closest = 100;
  for (int i = 0; i < 60 * 8; ++i) {
    Step();
    // Takes the minimum over all 480 frames, as the agents are closest in passing and far apart
    // again by the end.
    closest = std::min(closest, FlatDistance(a->nextPosition(), b->nextPosition()));
  }
  // Allows some overlap: the centres may come as near as 60 percent of the summed radii, but no
  // nearer.
  EXPECT_GT(closest, 0.6f * (a->radius + b->radius));
  EXPECT_LT(FlatDistance(a->nextPosition(), {18, 0, 5}), 0.6f);
  // Both cannot stand on one point, so this checks that they settle side by side instead of
  // merging.
  a->SetDestination({10, 0, 5});
  b->SetDestination({10, 0, 5});
  Step(60 * 8);
  EXPECT_GT(FlatDistance(a->nextPosition(), b->nextPosition()), 0.6f * (a->radius + b->radius));
}

TEST_F(NavAgentTest, FollowsItsObjectWhenSomethingElseMovesIt) {
  nav().Build(navtest::TwoRooms());
  NavMeshAgent* helper = Agent("AgentHelper", {3, 0, 3});
  helper->updateRotation = false;
  Step();
  // Writes the transform behind the agent's back. On the next frame the agent must adopt the new
  // place and not pull the object back to where it was.
  helper->transform().position({6, 0, 7});
  Step();
  EXPECT_NEAR(helper->nextPosition().x, 6, 1e-4f);
  EXPECT_NEAR(helper->nextPosition().z, 7, 1e-4f);
  EXPECT_NEAR(helper->transform().position().x, 6, 1e-4f);
  // Warp and a move off the mesh: off the mesh, the agent is not on it.
  EXPECT_TRUE(helper->Warp({15, 0, 5}));
  EXPECT_NEAR(helper->transform().position().x, 15, 1e-4f);
  // Far outside the level, so there is no mesh to attach to, and later requests are refused
  // instead of planned from the old place.
  helper->transform().position({50, 0, 50});
  Step();
  EXPECT_FALSE(helper->isOnNavMesh());
  EXPECT_FALSE(helper->SetDestination({5, 0, 5}));
}

TEST_F(NavAgentTest, ObstacleSwitchIsSeenByTheNextPlanAndWalkersReplan) {
  nav().Build(navtest::TwoRooms());
  GameObject* doorObject = Make("Door");
  doorObject->transform().position({10, 1.25f, 5});
  auto* door = doorObject->AddComponent<NavMeshObstacle>();
  // Centred at height 1.25 and 2.5 tall, the box stands on the floor. Its 1.6 width spans z from
  // 4.2 to 5.8 and closes the doorway at x = 10.
  door->size = {0.2f, 2.5f, 1.6f};
  NavMeshAgent* agent = Agent("Guard", {5, 0, 5});
  NavMeshPath path;
  // A partial path still counts as success: the call returns true and the status tells that the
  // goal is out of reach.
  ASSERT_TRUE(agent->CalculatePath({15, 0, 5}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  door->enabled(false);
  // No frame is stepped after the switch, so the plan itself has to bring the carving up to date.
  ASSERT_TRUE(agent->CalculatePath({15, 0, 5}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_EQ(engine::Navigation::CalculatePath({5, 0, 5}, {15, 0, 5}, kAllAreas, path),
            NavMeshPathStatus::PathComplete);

  // Shut while the agent walks through: it plans again and stops short of the door.
  ASSERT_TRUE(agent->SetDestination({15, 0, 5}));
  // A third of a second gets the agent moving but leaves it west of the door.
  Step(20);
  door->enabled(true);
  Step();
  // The destination was not set again; the walking agent noticed the changed mesh and planned anew
  // within one frame.
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  Step(60 * 5);
  EXPECT_LT(agent->nextPosition().x, 10);
  // A door that moves aside reopens the way (carving follows its object).
  doorObject->transform().position({13, 1.25f, 9});
  Step();
  // The agent kept its original goal while it waited, so once the way is free its path becomes
  // complete without a new request.
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(NavAgentTest, DebugDrawListsTheMeshPathsAndAgents) {
  nav().Build(navtest::TwoRooms());
  NavMeshAgent* agent = Agent("Guard", {5, 0, 5});
  ASSERT_TRUE(agent->SetDestination({15, 0, 8}));
  engine::NavDebugDraw draw;
  nav().AppendDebugDraw(draw);
  EXPECT_EQ(static_cast<int>(draw.polygons.size()), nav().mesh().polyCount());
  int pathLines = 0, agentLines = 0;
  for (const auto& l : draw.lines) {
    // Lines carry no other tag, so their colour tells path segments from agent outlines.
    pathLines += l.color == engine::NavDebugDraw::kPathComplete;
    agentLines += l.color == engine::NavDebugDraw::kAgent;
  }
  // A path of n corners is drawn as n - 1 segments.
  EXPECT_EQ(pathLines, static_cast<int>(agent->path().corners.size()) - 1);
  EXPECT_GT(agentLines, 0);
}

TEST_F(NavAgentTest, TheDebugOverlayShowsTheNavigationWhenOpen) {
  nav().Build(navtest::TwoRooms());
  Agent("Guard", {5, 0, 5})->SetDestination({15, 0, 8});
  engine::DebugDrawSink& sink = world.GetService<engine::DebugDrawSink>();
  Step();
  // While the overlay is closed nothing is queued, so hidden debug drawing does not pile up lines.
  EXPECT_EQ(sink.lineCount(), 0u);
  sink.visible(true);
  Step();
  engine::NavDebugDraw draw;
  nav().AppendDebugDraw(draw);
  std::vector<engine::DebugLine> lines;
  std::vector<std::string> text;
  sink.Drain(lines, text);
  // At least as many, not exactly: the sink is shared by the whole world and may hold lines from
  // elsewhere.
  EXPECT_GE(lines.size(), draw.lines.size());
  int agentLines = 0;
  for (const engine::DebugLine& l : lines) agentLines += l.color == engine::NavDebugDraw::kAgent;
  EXPECT_GT(agentLines, 0);
}

TEST_F(NavAgentTest, WalksUpTheStairsToTheFloorAboveAndBackDown) {
  nav().Build(navtest::TwoFloors());
  NavMeshAgent* agent = Agent("Guard", {1.5f, 0, 8});
  // The height of the target picks the floor, since the point right below it at y = 0 is walkable
  // too.
  ASSERT_TRUE(agent->SetDestination({15, 3, 5}));
  ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() < 0.05f; }, 30));
  EXPECT_NEAR(agent->transform().position().y, 3, 1e-3f);
  EXPECT_LT(FlatDistance(agent->transform().position(), {15, 3, 5}), 0.1f);
  // Back down, ending on the ground floor right below where it stood.
  ASSERT_TRUE(agent->SetDestination({15, 0, 5}));
  ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() < 0.05f; }, 30));
  // The flat position of the goal equals the starting one, so height is what proves that the agent
  // took the stairs down.
  EXPECT_NEAR(agent->transform().position().y, 0, 1e-3f);
}
