/*
 * Runs navigation from the scene's side: colliders and modifiers become a mesh, obstacle
 * components carve it, and agents and the static Navigation calls plan on it. One group of tests
 * makes its objects in code and lets the first query build the mesh, so everything that shapes the
 * build has to be in place before that query or be followed by an explicit rebuild. The other
 * group writes scene files to a data folder and loads them by name, which also covers reading
 * component fields and replacing the mesh when the scene changes.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/registry.h"
#include "engine/data/scene_manager.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_service.h"
#include "engine/nav/navigation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "nav_test_levels.h"
#include "support/data_folder.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::kAllAreas;
using engine::Navigation;
using engine::NavMeshAgent;
using engine::NavMeshModifier;
using engine::NavMeshObstacle;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::NavService;
using engine::SceneManager;
using engine::Vector3;

namespace {

class NavColliders : public testing_support::WorldTest {
 protected:
  // Takes full sizes, not half extents: a 0.5 m thick floor centred at y = -0.25 has its top at 0.
  // Returns the collider, from which callers reach the object to add more components.
  BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size, bool walkable) {
    GameObject* go = Make(name);
    go->transform().position(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->walkable = walkable;
    return box;
  }
  // Two rooms parted by a wall at x = 10 with a 1.6 m doorway at z 4.2..5.8 holding a door
  // leaf; returns the leaf.
  GameObject* TwoRoomsWithDoorLeaf() {
    Box("Floor", {10, -0.25f, 5}, {20, 0.5f, 10}, true);
    // Centred at z = 2.1 and 4.2 long, this wall covers z 0..4.2; its northern twin covers
    // 5.8..10, leaving the doorway between them.
    Box("WallSouth", {10, 1.5f, 2.1f}, {0.2f, 3, 4.2f}, false);
    Box("WallNorth", {10, 1.5f, 7.9f}, {0.2f, 3, 4.2f}, false);
    return &Box("DoorLeaf", {10, 1.25f, 5}, {0.1f, 2.5f, 1.6f}, false)->gameObject();
  }
};

}  // namespace

TEST_F(NavColliders, MeshComesFromTheStaticCollidersWithDoorLeavesLeftOut) {
  GameObject* leaf = TwoRoomsWithDoorLeaf();
  NavMeshPath path;
  // Built on first use from the colliders: the leaf, an obstacle, closes the doorway.
  EXPECT_EQ(Navigation::CalculatePath({5, 0, 5}, {15, 0, 5}, kAllAreas, path),
            NavMeshPathStatus::PathPartial);
  EXPECT_FALSE(Navigation::SamplePosition({10, 0, 5}, 0.3f, kAllAreas));
  // A modifier leaves it out of the build (carving obstacles stand for doors instead).
  leaf->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
  // The first query has already built a mesh with the leaf in it, so the modifier is followed by
  // an explicit rebuild.
  ASSERT_TRUE(world.GetService<NavService>().BuildFromScene());
  EXPECT_EQ(Navigation::CalculatePath({5, 0, 5}, {15, 0, 5}, kAllAreas, path),
            NavMeshPathStatus::PathComplete);
}

TEST_F(NavColliders, WalkableFlagDecidesFloorFromObstacleAndModifiersSetAreas) {
  Box("Floor", {10, -0.25f, 5}, {20, 0.5f, 10}, true);
  Box("Crate", {5, 0.5f, 5}, {2, 1, 2}, false);
  Box("Platform", {15, 0.5f, 5}, {4, 1, 4}, true);  // walkable top, 1 m up: an island
  // Its top is at -0.2 + 0.25 = 0.05, just above the floor's, so over z 7..10 the mud is the upper
  // surface and the sample below finds its area rather than the floor's.
  GameObject* mud = &Box("Mud", {10, -0.2f, 8.5f}, {20, 0.5f, 3}, true)->gameObject();
  auto* modifier = mud->AddComponent<NavMeshModifier>();
  modifier->overrideArea = true;
  modifier->area = 4;
  // Being the first query, this builds the mesh, after the modifier's fields are set. The 0.3 m
  // reach from y = 1 cannot fall back on the floor at y = 0, so a hit could only be the crate's
  // top.
  auto crateTop = Navigation::SamplePosition({5, 1, 5}, 0.3f, kAllAreas);
  EXPECT_FALSE(crateTop);
  auto platformTop = Navigation::SamplePosition({15, 1, 5}, 0.3f, kAllAreas);
  ASSERT_TRUE(platformTop);
  EXPECT_NEAR(platformTop->position.y, 1, 1e-3f);
  auto inMud = Navigation::SamplePosition({10, 0.05f, 8.5f}, 0.3f, kAllAreas);
  ASSERT_TRUE(inMud);
  EXPECT_EQ(inMud->area, 4);
  NavMeshPath path;
  // Both ends are on the mesh, but the platform's edge is a 1 m step with nothing leading up to
  // it, so the path stops short.
  EXPECT_EQ(Navigation::CalculatePath({2, 0, 2}, {15, 1, 5}, kAllAreas, path),
            NavMeshPathStatus::PathPartial);
}

TEST_F(NavColliders, SpheresAndCapsulesAreObstaclesEvenWhenMarkedWalkable) {
  Box("Floor", {10, -0.25f, 5}, {20, 0.5f, 10}, true);
  GameObject* ball = Make("Ball");
  ball->transform().position({5, 0.5f, 5});
  // The ball rests on the floor and reaches y = 1. Both the floor under it and its top must be
  // shut, although its walkable flag is left on.
  ball->AddComponent<engine::SphereCollider>()->radius = 0.5f;  // walkable by default
  EXPECT_FALSE(navtest::Standable(world.GetService<NavService>().query(), 5, 0, 5));
  EXPECT_FALSE(navtest::Standable(world.GetService<NavService>().query(), 5, 1, 5));
  EXPECT_TRUE(navtest::Standable(world.GetService<NavService>().query(), 7, 0, 5));
}

class NavScene : public testing_support::WorldTest {
 protected:
  NavScene() {
    std::filesystem::create_directories(dir / "scenes");
    data.Write("build.json", R"({"scenes": ["Level"]})");
  }
  testing_support::DataFolder data{"nav-data"};
  // Must stay declared after data: members are initialised in declaration order, and this one
  // calls data.path(). Both are ready before the constructor's body uses them.
  const std::filesystem::path& dir = data.path();
};

TEST_F(NavScene, SceneDataSetsTheFieldsAndTheMeshIsBuiltAtLoad) {
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the scene is loaded. The leaf is kept out of the build by its modifier, and a
  // separate object in the same place carves the doorway instead.
  std::ofstream(dir / "scenes/Level.json") << R"({"objects": [
    {"name": "Floor", "position": [10, -0.25, 5], "components": [
      {"type": "BoxCollider", "size": [20, 0.5, 10], "walkable": true}]},
    {"name": "Wall", "position": [10, 1.5, 2.1], "components": [
      {"type": "BoxCollider", "size": [0.2, 3, 4.2], "walkable": false}]},
    {"name": "Wall2", "position": [10, 1.5, 7.9], "components": [
      {"type": "BoxCollider", "size": [0.2, 3, 4.2], "walkable": false}]},
    {"name": "Leaf", "position": [10, 1.25, 5], "components": [
      {"type": "BoxCollider", "size": [0.1, 2.5, 1.6], "walkable": false},
      {"type": "NavMeshModifier", "ignoreFromBuild": true, "overrideArea": false, "area": 0}]},
    {"name": "DoorObstacle", "position": [10, 1.25, 5], "components": [
      {"type": "NavMeshObstacle", "center": [0, 0, 0], "size": [0.2, 2.5, 1.6],
       "carving": true, "carvingMoveThreshold": 0.2}]},
    {"name": "Guard", "position": [4, 0, 5], "components": [
      {"type": "NavMeshAgent", "speed": 2.5, "acceleration": 6, "angularSpeed": 90,
       "stoppingDistance": 0.2, "autoBraking": false, "radius": 0.4, "height": 1.8,
       "baseOffset": 0, "updatePosition": true, "updateRotation": false, "isStopped": false,
       "areaMask": -1}]}
  ]})";
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Level")));
  NavService& nav = world.GetService<NavService>();
  EXPECT_GT(nav.mesh().polyCount(), 0);
  auto* agent = GameObject::Find("Guard")->GetComponent<NavMeshAgent>();
  EXPECT_EQ(agent->speed, 2.5f);
  EXPECT_EQ(agent->acceleration, 6);
  EXPECT_EQ(agent->angularSpeed, 90);
  // Exact equality is intended: 0.2 read from the file must become the same float as the literal.
  EXPECT_EQ(agent->stoppingDistance, 0.2f);
  EXPECT_FALSE(agent->autoBraking);
  EXPECT_EQ(agent->radius, 0.4f);
  EXPECT_EQ(agent->height, 1.8f);
  EXPECT_FALSE(agent->updateRotation);
  auto* obstacle = GameObject::Find("DoorObstacle")->GetComponent<NavMeshObstacle>();
  EXPECT_EQ(obstacle->size, Vector3(0.2f, 2.5f, 1.6f));
  EXPECT_EQ(obstacle->carvingMoveThreshold, 0.2f);
  // The door is shut by its obstacle; opening it (the lock's switch) opens the way at once.
  ASSERT_TRUE(agent->SetDestination({16, 0, 5}));
  // SetDestination succeeds even though the way is shut; only the status tells that the path is
  // partial. It is read at once, with no frame run in between.
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  obstacle->enabled(false);
  // Asking again for the same destination makes a new plan, so the status read next reflects the
  // opened door.
  ASSERT_TRUE(agent->SetDestination({16, 0, 5}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  // Authored events reach the agent's ResetPath by name.
  EXPECT_TRUE(engine::CallOperation(*agent, "ResetPath"));
  EXPECT_FALSE(agent->hasPath());
  // With no path left, the destination falls back to the agent's own position.
  EXPECT_EQ(agent->destination(), agent->nextPosition());
}

TEST_F(NavScene, NextSceneGetsItsOwnMesh) {
  // Replaces the list written by the fixture, which names only Level, before either scene is
  // loaded.
  std::ofstream(dir / "build.json") << R"({"scenes": ["Level", "Other"]})";
  std::ofstream(dir / "scenes/Level.json") << R"({"objects": [
    {"name": "Floor", "position": [0, -0.25, 0], "components": [
      {"type": "BoxCollider", "size": [10, 0.5, 10], "walkable": true}]}]})";
  std::ofstream(dir / "scenes/Other.json") << R"({"objects": [
    {"name": "Floor", "position": [100, -0.25, 0], "components": [
      {"type": "BoxCollider", "size": [10, 0.5, 10], "walkable": true}]}]})";
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Level")));
  EXPECT_TRUE(Navigation::SamplePosition({0, 0, 0}, 0.3f, kAllAreas));
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Other")));
  // The floors lie 100 m apart, so a hit here could only come from the first scene's mesh having
  // outlived its scene.
  EXPECT_FALSE(Navigation::SamplePosition({0, 0, 0}, 0.3f, kAllAreas));
  EXPECT_TRUE(Navigation::SamplePosition({100, 0, 0}, 0.3f, kAllAreas));
}
