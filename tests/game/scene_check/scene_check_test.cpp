// The scene check on small scenes with one fault each: every fault is named once, on the
// object it is about, and nothing else is; the clean scene and the shipped scenes pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/data/scene_manager.h"
#include "engine/prefs/preferences.h"
#include "game/scene_check/scene_check.h"
#include "support/check_scenes.h"
#include "support/data_folder.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::RootNamed;

// Builds small scenes as JSON, breaks each in a chosen way, and compares what the scene check
// reports with what the break should cause. Every fixture test starts from the same unbroken
// scene, edits it in memory, and has it written to a temporary data folder, loaded and checked
// under a scene name. That name matters: "Check" is treated as the game scene, with stricter
// demands than a scene called "TestRoom". The last test runs the same check over the scenes in the
// build settings and holds the result against a list of known findings. This helper prints
// findings one to a line for the failure messages.
std::string Lines(const SceneFindings& findings) {
  std::string text;
  for (const SceneFinding& f : findings) text += "\n  " + f.path + ": " + f.what;
  return text;
}

class SceneCheck : public testing_support::WorldTest {
 protected:
  // Saved preferences are wiped first so that one check cannot colour the next within a test. A
  // scene that fails to load yields an empty list, but the expectation has failed the test by
  // then, so it cannot pass as a scene without findings.
  SceneFindings Check(const json& scene, const std::string& as = "Check") {
    engine::Preferences::DeleteAll();
    testing_support::WriteCheckData(data.path(), scene, as);
    engine::Result<SceneFindings> findings = LoadAndCheckScene(as);
    EXPECT_TRUE(findings) << (findings ? "" : findings.error().Text());
    return findings ? *findings : SceneFindings{};
  }
  // One folder serves all the checks of a test, so files copied into it beforehand are there for
  // each of them.
  testing_support::DataFolder data{"scene-check"};
};

// Appends at the end. Tests that remove an object by its position must therefore do so before
// adding any.
void AddRoot(json& scene, json object) {
  scene["objects"].push_back(std::move(object));
}

// Returns a reference into the scene, so erasing or adding a quest through it changes the scene
// itself. It relies on the storyline being the first component of its object.
json& Book(json& scene) {
  return RootNamed(scene, "Story")["components"][0]["questList"];
}

TEST_F(SceneCheck, TheCleanSceneHasNoFindings) {
  const SceneFindings findings = Check(testing_support::CleanCheckScene());
  EXPECT_TRUE(findings.empty()) << Lines(findings);
}

TEST_F(SceneCheck, EachFaultIsNamedOnceOnItsObject) {
  // One row per fault: the edit that causes it, the path of the object that must be blamed, and a
  // piece of the expected message.
  struct Case {
    const char* fault;
    std::function<void(json&)> breakIt;
    std::string path, says;
  } cases[] = {
      {"a child the audio looks up is missing",
       [](json& s) {
         AddRoot(s, {{"name", "Audio"},
                     {"components", {{{"type", "AudioSource"}}, {{"type", "AudioController"}}}}});
       },
       "Audio", "AudioController needs a child named \"AmbientPlayer\" with a AudioSource"},
      {"the tagged player lacks the camera the interaction ray starts from",
       [](json& s) {
         AddRoot(s, {{"name", "Ray"}, {"components", {{{"type", "FirstPersonRaycaster"}}}}});
       },
       "Ray", "the object tagged \"Player\" with a child named \"FirstPersonCharacter\""},
      {"a story script's door is left unset",
       [](json& s) {
         AddRoot(s, {{"name", "Leave"}, {"components", {{{"type", "LeaveQuestHelper"}}}}});
       },
       "Leave", "LeaveQuestHelper.automaticDoor is not set"},
      {"two objects keep their progress under one ID",
       [](json& s) {
         AddRoot(s, {{"name", "RoomA"},
                     {"components", {{{"type", "JoActivationQuestHelper"}, {"ID", "Room"}}}}});
         // The second holder of the ID is the one blamed, and its message names the first, so the
         // order of these two objects decides the expected path.
         AddRoot(s, {{"name", "RoomB"},
                     {"components", {{{"type", "JoActivationQuestHelper"}, {"ID", "Room"}}}}});
       },
       "RoomB", "has the ID \"Room\" of RoomA (JoActivationQuestHelper)"},
      {"an empty ID",
       [](json& s) {
         AddRoot(s, {{"name", "Room"},
                     {"components", {{{"type", "JoActivationQuestHelper"}, {"ID", ""}}}}});
       },
       "Room", "has an empty ID"},
      {"an ID that is one of the game's own keys",
       [](json& s) {
         // The ID is unique among the objects here; it is refused because the game stores its own
         // value under the same key.
         AddRoot(
             s, {{"name", "Room"},
                 {"components", {{{"type", "JoActivationQuestHelper"}, {"ID", "IntroComplete"}}}}});
       },
       "Room", "a key the game keeps its own settings under"},
      {"a trigger starts a quest the book lacks",
       [](json& s) {
         AddRoot(s, {{"name", "Trigger"},
                     {"components",
                      {{{"type", "QuestTriggerHelper"}, {"questNameForStart", "Nowhere"}}}}});
       },
       "Trigger", "names the quest \"Nowhere\", which is not in the Storyline's questList"},
      {"the game scene's book lacks the quest the intro starts",
       [](json& s) { Book(s).erase(Book(s).begin()); }, "Story",
       "Storyline (the intro) names the quest \"Arrival\", which is not in the Storyline's "
       "questList"},
      {"the game scene's parked car is left unset",
       [](json& s) { RootNamed(s, "Story")["components"][0].erase("staticPlayerCar"); }, "Story",
       "Storyline.staticPlayerCar is not set"},
      {"a quest of the book has no description in the hint table",
       [](json& s) {
         // The entry has only a name, so looking up a hint for that name finds nothing.
         Book(s).push_back({{"questName", "Unwritten"}});
       },
       "Story", "the quest \"Unwritten\" has no hint of its name"},
      {"a quest's walk has a point in the air",
       [](json& s) {
         // The first point lies at ground height and passes. The second hangs 6 m up, over the
         // limit of 2 m, so it alone is reported, by its path below the parent.
         AddRoot(s, {{"name", "Walk"},
                     {"children",
                      {{{"name", "P1"}, {"position", {2, 0, 2}}},
                       {{"name", "P2"}, {"position", {4, 6, 4}}}}}});
         AddRoot(s, {{"name", "Johnny"},
                     {"components",
                      {{{"type", "JohnnyQuestHelper"}, {"questPathParentTransform", "Walk"}}}}});
       },
       "Walk/P2", "a quest path point of Johnny is farther than 2 m from the navigation mesh"},
      {"a quest target stands on a floor of its own",
       [](json& s) {
         // The box is 0.5 high around -0.25, so its top lies at height 0 and spans x 57 to 63. The
         // target 1 m above it is close enough to a floor, which leaves the missing way across as
         // the only fault.
         AddRoot(s, {{"name", "Island"},
                     {"position", {60, -0.25, 0}},
                     {"scale", {6, 0.5, 6}},
                     {"components", {{{"type", "BoxCollider"}, {"walkable", true}}}}});
         RootNamed(s, "Target")["position"] = {60, 1, 0};
       },
       "Target", "the quest \"GoThere\"'s target cannot be reached on the navigation mesh"},
      {"a quest target far above any floor",
       [](json& s) {
         // Nine metres up is over the 3 m limit, so this target is reported as too far from the
         // mesh and not as unreachable.
         RootNamed(s, "Target")["position"] = {8, 9, 8};
       },
       "Target", "is farther than 3 m from the navigation mesh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // Built anew for each row, so no fault carries over into the next one.
    json scene = testing_support::CleanCheckScene();
    c.breakIt(scene);
    const SceneFindings findings = Check(scene);
    // Exactly one finding shows that the break has no side reports. It also guards the index
    // below, and a failure here ends the whole test, so later rows are not run.
    ASSERT_EQ(findings.size(), 1u) << Lines(findings);
    EXPECT_EQ(findings[0].path, c.path);
    EXPECT_NE(findings[0].what.find(c.says), std::string::npos) << findings[0].what;
  }
}

// Only the scene New Game opens plays the intro: a test room's storyline needs no cars and
// none of the intro's quests.
TEST_F(SceneCheck, ATestSceneNeedsNoIntro) {
  json scene = testing_support::CleanCheckScene();
  json& story = RootNamed(scene, "Story")["components"][0];
  story.erase("playerCar");
  story.erase("staticPlayerCar");
  // After the first erase the second quest has moved to index 0, so the same line twice removes
  // the first two quests.
  story["questList"].erase(0);
  story["questList"].erase(0);
  SceneFindings findings = Check(scene, "TestRoom");
  EXPECT_TRUE(findings.empty()) << Lines(findings);
  findings = Check(scene, "Check");
  // Four things were taken out, two cars and two quests, and the same scene under the game scene's
  // name gets four findings.
  EXPECT_EQ(findings.size(), 4u) << Lines(findings);
}

// A still shot of a place brings its triggers without a storyline: they name quests of a
// story it does not play. The game scene cannot do without one.
// A still shot has nobody to play it: its storyline's quests and targets are not checked,
// while what its components look up still is.
TEST_F(SceneCheck, AStillShotWithoutAPlayerIsCheckedForLookupsOnly) {
  json scene = testing_support::CleanCheckScene();
  // Goes by position: the player is the second object of the unbroken scene.
  scene["objects"].erase(scene["objects"].begin() + 1);  // the player
  // In a scene with a player this quest would be reported for its missing hint. Here it must pass
  // in silence, while the unset door added below must not.
  Book(scene).push_back({{"questName", "Unwritten"}});
  AddRoot(scene, {{"name", "Leave"}, {"components", {{{"type", "LeaveQuestHelper"}}}}});
  SceneFindings findings = Check(scene, "TestRoom");
  ASSERT_EQ(findings.size(), 1u) << Lines(findings);
  EXPECT_EQ(findings[0].path, "Leave");
  findings = Check(scene, "Check");
  EXPECT_EQ(findings.size(), 3u) << "the game scene is always played" << Lines(findings);
}

TEST_F(SceneCheck, OnlyTheGameSceneNeedsAStorylineForItsTriggers) {
  json scene = testing_support::CleanCheckScene();
  // The storyline is the last object only until something is added, so it has to go before the
  // trigger comes in.
  scene["objects"].erase(scene["objects"].end() - 1);  // the storyline
  AddRoot(scene,
          {{"name", "Trigger"},
           {"components", {{{"type", "QuestTriggerHelper"}, {"questNameForStart", "GoThere"}}}}});
  SceneFindings findings = Check(scene, "TestRoom");
  EXPECT_TRUE(findings.empty()) << Lines(findings);
  findings = Check(scene, "Check");
  ASSERT_EQ(findings.size(), 1u) << Lines(findings);
  EXPECT_EQ(findings[0].path, "Trigger");
  EXPECT_NE(findings[0].what.find("the scene has no Storyline"), std::string::npos);
}

// A wall across the floor with a sliding door in it: the target beyond is reachable through
// the door, closed as it was built, and not once the doorway is walled up.
TEST_F(SceneCheck, TargetsBehindDoorsAreReachedThroughThem) {
  // The prefab and its sound are copied into the test's folder because the scene is loaded from
  // there and not from the game's own data.
  data.Copy(std::filesystem::path(HUSHTOWN_DEFAULT_DATA_DIR) / "prefabs/doors/sliding_door.json",
            "prefabs/doors/sliding_door.json");
  data.Copy(std::filesystem::path(HUSHTOWN_DEFAULT_DATA_DIR) / "sounds/door_slide.wav",
            "sounds/door_slide.wav");
  const auto wall = [](const char* name, double x, double width) {
    return json{{"name", name},
                {"position", {x, 1.5, 5}},
                {"scale", {width, 3, 0.3}},
                {"components", {{{"type", "BoxCollider"}}}}};
  };
  json scene = testing_support::CleanCheckScene();
  RootNamed(scene, "Target")["position"] = {0, 1, 12};
  // The two walls cover x from -20 to -1.3 and from 1.3 to 20, which leaves a gap of 2.6 m around
  // 0. The target at z 12 lies behind them, as they stand at z 5.
  AddRoot(scene, wall("WallWest", -10.65, 18.7));
  AddRoot(scene, wall("WallEast", 10.65, 18.7));
  // Copied before the door goes in, so the two scenes differ only in what fills the gap.
  json walledUp = scene;
  AddRoot(
      scene,
      {{"name", "Door"}, {"prefab", "prefabs/doors/sliding_door.json"}, {"position", {0, 0, 5}}});
  // Exactly as wide as the gap, so the wall is closed from end to end.
  AddRoot(walledUp, wall("Doorway", 0, 2.6));
  SceneFindings findings = Check(scene);
  EXPECT_TRUE(findings.empty()) << Lines(findings);
  findings = Check(walledUp);
  ASSERT_EQ(findings.size(), 1u) << Lines(findings);
  EXPECT_NE(findings[0].what.find("cannot be reached"), std::string::npos);
}

TEST_F(SceneCheck, ATargetOnARoomsWallIsJudgedByTheFloorThatSeesIt) {
  // A terminal on the inside of a room's west wall, a desk in front of it: the nearest floor
  // is the ground outside the wall, which does not count; the room's own floor does.
  const auto block = [](const std::string& name, std::vector<double> at, std::vector<double> size) {
    return json{{"name", name},
                {"position", at},
                {"scale", size},
                {"components", {{{"type", "BoxCollider"}}}}};
  };
  json scene = testing_support::CleanCheckScene();
  // The west wall's inner face is at x 10.15, so the target sits 0.05 m in front of it. The ground
  // outside starts at 9.85, only 0.35 m away.
  RootNamed(scene, "Target")["position"] = {10.2, 1.5, 8};
  AddRoot(scene, block("WallWest", {10, 1.5, 8}, {0.3, 3, 8.3}));
  AddRoot(scene, block("WallEast", {16, 1.5, 8}, {0.3, 3, 8.3}));
  AddRoot(scene, block("WallNorth", {13, 1.5, 12}, {6.3, 3, 0.3}));
  // Reaches from the wall at 10.15 to 11.15, so the nearest open floor in the room is almost a
  // metre from the target, farther than the ground outside.
  AddRoot(scene, block("Desk", {10.65, 0.45, 8}, {1.0, 0.9, 2.0}));
  // Copied while the south side is still open: one scene then gets a full wall there and the other
  // a wall with an opening.
  json withDoor = scene;
  AddRoot(scene, block("WallSouth", {13, 1.5, 4}, {6.3, 3, 0.3}));
  // The two pieces end at x 12.15 and begin again at 13.85, which leaves a doorway of 1.7 m.
  AddRoot(withDoor, block("WallSouthWest", {11, 1.5, 4}, {2.3, 3, 0.3}));
  AddRoot(withDoor, block("WallSouthEast", {15, 1.5, 4}, {2.3, 3, 0.3}));
  SceneFindings findings = Check(scene);
  // The room is sealed, so a finding here shows that the near ground behind the wall was not taken
  // as a way to the target.
  ASSERT_EQ(findings.size(), 1u) << Lines(findings);
  EXPECT_EQ(findings[0].path, "Target");
  EXPECT_NE(findings[0].what.find("cannot be reached"), std::string::npos) << Lines(findings);
  findings = Check(withDoor);
  EXPECT_TRUE(findings.empty()) << Lines(findings);
}

TEST_F(SceneCheck, ASceneThatCannotBeLoadedIsAnError) {
  // Writes a complete, valid data set first. The next line then replaces just the scene file, so
  // the number given as a name is the only thing wrong.
  testing_support::WriteCheckData(data.path(), testing_support::CleanCheckScene());
  data.Write("scenes/Check.json", "{\"objects\": [{\"name\": 3}]}");
  const engine::Result<SceneFindings> findings = LoadAndCheckScene("Check");
  // A scene that cannot be read comes back as a failed result and not as a finding, and its text
  // must name the file.
  ASSERT_FALSE(findings);
  EXPECT_NE(findings.error().Text().find("Check.json"), std::string::npos)
      << findings.error().Text();
}

// A fixed step of a sixtieth of a second makes world time independent of how fast the machine
// runs.
engine::WorldOptions HeadlessOptions() {
  engine::WorldOptions o;
  o.clock = std::make_unique<engine::FixedStepClock>(1.0 / 60.0);
  return o;
}

// The findings still open in the shipped scenes while the town is being built.
std::set<std::string> OpenFindings() {
  // Blank lines and those starting with # are skipped. The rest must match a finding letter for
  // letter, in the form scene, path and message, joined by a colon and a space.
  std::set<std::string> lines;
  std::istringstream in(testing_support::ReadFile(std::filesystem::path(HUSHTOWN_SOURCE_DIR) /
                                                  "tests/data/scene_check/open_findings.txt"));
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.insert(line);
  return lines;
}

// The scenes the game ships are what the check is for: each must be clean but for the
// findings listed as open, and a listed finding that is mended must leave the list.
TEST(ShippedScenes, PassTheSceneCheck) {
  engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
  const std::filesystem::path player = testing_support::FreshTempDir("shipped-scenes");
  // Points the saved data at a temporary folder before any preferences are deleted, so the wipe in
  // the loop does not reach a real player's settings.
  engine::Application::persistentDataPath(player);
  std::vector<std::string> names;
  {
    // This world exists only for reading the scene names and ends with its block, before the loop
    // creates a world of its own for each scene.
    engine::World world(HeadlessOptions());
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i)
      names.push_back(engine::SceneManager::NameOfBuildIndex(i));
  }
  // With an empty list of names the loop would check nothing and could pass, so at least two
  // scenes are required.
  ASSERT_GE(names.size(), 2u);
  std::set<std::string> open = OpenFindings();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    engine::Preferences::DeleteAll();
    engine::World world(HeadlessOptions());
    const engine::Result<SceneFindings> findings = LoadAndCheckScene(name);
    ASSERT_TRUE(findings) << findings.error().Text();
    for (const SceneFinding& f : *findings) {
      const std::string line = name + ": " + f.path + ": " + f.what;
      // Erasing both looks the line up and ticks it off. A result of 0 means it was not listed, or
      // that the same finding has already turned up once.
      EXPECT_TRUE(open.erase(line) == 1) << "a new finding: " << line;
    }
  }
  // Whatever is left was listed but no longer found, and each such line fails the test, so the
  // list can only shrink as scenes are mended.
  for (const std::string& line : open)
    ADD_FAILURE() << "mended, so delete its line from tests/data/scene_check/open_findings.txt: "
                  << line;
  std::filesystem::remove_all(player);
}

}  // namespace
}  // namespace game
