// Patrol paths and the walkable-path questions a character asks of its agent.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_service.h"
#include "game/ai/ai_path.h"
#include "game/ai/calc_nav_mesh_path_length.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

class AIPathTest : public testing_support::WorldTest {
 protected:
  // The position is set after parenting and is a world position, so a nested point lies where the
  // test says, whatever its parent's place.
  GameObject* Point(const std::string& name, GameObject* parent, Vector3 at) {
    GameObject* go = Make(name, parent);
    go->transform().position(at);
    return go;
  }
  // Names come back in the path's own order, so comparing them checks the order as well as the
  // content.
  std::vector<std::string> Names(const AI_Path& path) {
    std::vector<std::string> names;
    for (const auto& p : path.ai_pathPointsList) names.push_back(p->gameObject().name());
    return names;
  }
};

// Each object is followed by its own children before its next sibling, so A2x comes ahead of B.
// Grandchildren count as patrol points too.
TEST_F(AIPathTest, CollectsEveryObjectBelowTheParentDepthFirstWithoutTheParent) {
  GameObject* parent = Make("Patrol");
  GameObject* a = Point("A", parent, {1, 0, 0});
  Point("A1", a, {2, 0, 0});
  GameObject* a2 = Point("A2", a, {3, 0, 0});
  Point("A2x", a2, {4, 0, 0});
  Point("B", parent, {5, 0, 0});
  AI_Path path(&parent->transform());
  EXPECT_EQ(Names(path), (std::vector<std::string>{"A", "A1", "A2", "A2x", "B"}));
  ASSERT_NE(path.PathPointsList(), nullptr);
}

TEST_F(AIPathTest, AnEmptyParentOrNoParentGivesNoListAndTheCharacterStays) {
  GameObject* self = Make("Guard");
  self->transform().position({3, 0, 3});
  GameObject* empty = Make("EmptyPatrol");
  // Three ways to a path without points: no argument, a null parent and a parent without children.
  // PathPointsList then gives null, so callers must check it, while GetNextPoint hands back the
  // transform it was given.
  for (const AI_Path& path : {AI_Path(), AI_Path(nullptr), AI_Path(&empty->transform())}) {
    EXPECT_EQ(path.PathPointsList(), nullptr);
    EXPECT_EQ(path.GetNextPoint(&self->transform()), &self->transform());
  }
}

// Which points a character may be sent to, for points at several distances
// from it: closer than 0.2 m never; 0.2 m and beyond, all of them in turn.
TEST_F(AIPathTest, GetNextPointNeverPicksAPointCloserThanTwentyCentimetres) {
  // eligible[i] tells whether the point at distances[i] may be picked.
  struct Case {
    std::vector<float> distances;
    std::vector<bool> eligible;
  };
  const std::vector<Case> cases = {
      {{0.0f, 0.1f, 0.19f, 0.2f, 5.0f}, {false, false, false, true, true}},
      {{3.0f, 4.0f}, {true, true}},
      {{0.05f, 0.0f, 7.0f}, {false, false, true}},
      {{0.0f, 0.1f, 0.199f}, {false, false, false}},  // all here: the character itself
  };
  // A fixed seed makes the picks the same on each run.
  engine::Random::InitState(7);
  for (size_t c = 0; c < cases.size(); ++c) {
    GameObject* self = Make("Guard" + std::to_string(c));
    // The character stands at the origin and the points lie on the x axis, so a point's x is its
    // distance. 0.2 itself counts as far enough.
    self->transform().position({0, 0, 0});
    GameObject* parent = Make("Patrol" + std::to_string(c));
    std::vector<engine::Transform*> points;
    for (float d : cases[c].distances)
      points.push_back(&Point("P", parent, {d, 0, 0})->transform());
    AI_Path path(&parent->transform());
    std::map<engine::Transform*, int> picks;
    // No case has more than two eligible points, so 400 picks leave practically no chance of
    // missing one. The map gains an entry only for a transform that was returned, which is why
    // count() works as "ever picked".
    for (int i = 0; i < 400; ++i) ++picks[path.GetNextPoint(&self->transform())];
    bool anyEligible = false;
    for (size_t i = 0; i < points.size(); ++i) {
      const bool picked = picks.count(points[i]) > 0;
      EXPECT_EQ(picked, cases[c].eligible[i]) << "case " << c << " point " << i;
      anyEligible |= cases[c].eligible[i];
    }
    // The character itself is returned exactly when no point qualifies, as with 0, 0.1 and 0.199;
    // one eligible point is enough to rule it out.
    EXPECT_EQ(picks.count(&self->transform()) > 0, !anyEligible) << "case " << c;
  }
}

TEST_F(AIPathTest, APointDestroyedSinceThePathWasBuiltIsNeverPicked) {
  GameObject* self = Make("Guard");
  GameObject* parent = Make("Patrol");
  GameObject* gone = Point("Gone", parent, {5, 0, 0});
  GameObject* kept = Point("Kept", parent, {-5, 0, 0});
  AI_Path path(&parent->transform());
  // The path was built with both points and is not rebuilt, so the destroyed one has to be skipped
  // at pick time. Kept, 5 m away, is then the only answer left.
  engine::DestroyImmediate(gone);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(path.GetNextPoint(&self->transform()), &kept->transform());
}

class PathLengthTest : public testing_support::WorldTest {
 protected:
  // Two rooms of 10 m x 10 m (x 0..10 and 10..20) parted by a wall at x = 10 with a doorway
  // at z 4..6, and a closed-off closet (x 22..26) on the same floor height.
  PathLengthTest() {
    engine::NavBuildInput in;
    // Boxes are given as centre and size: this floor covers x 0..20 and z 0..10 with its top at y
    // = 0.
    in.AddWalkableBox({10, -0.25f, 5}, {20, 0.5f, 10});
    // The two wall pieces cover z 0..4 and 6..10, which leaves the doorway between them.
    in.AddObstacleBox({10, 1.5f, 2}, {0.2f, 3, 4});
    in.AddObstacleBox({10, 1.5f, 8}, {0.2f, 3, 4});
    // The closet starts at x = 22 and the main floor ends at 20, so a 2 m gap without floor cuts
    // it off.
    in.AddWalkableBox({24, -0.25f, 5}, {4, 0.5f, 4});
    world.GetService<engine::NavService>().Build(in);
    GameObject* go = Make("Guard");
    go->transform().position({5, 0, 1});
    agent = go->AddComponent<engine::NavMeshAgent>();
  }
  engine::NavMeshAgent* agent = nullptr;
};

// The shortest way bends at the doorway's near corner (10, 0, 4): twice the root of 5² + 3², about
// 11.7 m. The upper bound leaves room for keeping clear of the wall.
TEST_F(PathLengthTest, AWalkableTargetMeasuresTheWayRoundTheWall) {
  CalcNavMeshPathLength calc(agent);
  const Vector3 target{15, 0, 1};
  EXPECT_TRUE(calc.IsPathComplete(target));
  const float length = calc.CalcPathLength(target);
  // Through the doorway: clearly longer than the 10 m straight line.
  EXPECT_GT(length, 11.0f);
  EXPECT_LT(length, 16.0f);
  // A target in the same room has nothing in the way, so the length is the plain 3 m.
  EXPECT_NEAR(calc.CalcPathLength({5, 0, 4}), 3.0f, 0.05f);
}

// Without a complete path the length falls back to the straight line, here the root of 19² + 4²,
// about 19.4 m. A caller cannot tell this from a walked length and has to ask IsPathComplete.
TEST_F(PathLengthTest, AnUnreachableTargetGivesTheStraightDistance) {
  CalcNavMeshPathLength calc(agent);
  const Vector3 closet{24, 0, 5};
  EXPECT_FALSE(calc.IsPathComplete(closet));
  EXPECT_NEAR(calc.CalcPathLength(closet), Vector3::Distance({5, 0, 1}, closet), 1e-3f);
}

// Both cases fall back to the straight distance. Without an agent it is measured from the origin,
// so (3, 0, 4) gives 5; a disabled agent still supplies its position, so (5, 0, 4) gives 3 from
// (5, 0, 1).
TEST_F(PathLengthTest, ADisabledOrMissingAgentPlansNothing) {
  CalcNavMeshPathLength none;
  EXPECT_FALSE(none.IsPathComplete({5, 0, 4}));
  EXPECT_NEAR(none.CalcPathLength({3, 0, 4}), 5.0f, 1e-4f);  // from the origin
  agent->enabled(false);
  CalcNavMeshPathLength calc(agent);
  EXPECT_FALSE(calc.IsPathComplete({5, 0, 4}));
  EXPECT_NEAR(calc.CalcPathLength({5, 0, 4}), 3.0f, 1e-4f);
}

}  // namespace
}  // namespace game
