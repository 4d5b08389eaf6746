/*
 * Loads scenes from JSON written into a data folder and checks what the animation components take
 * from them. One test reads back each component's assets and settings straight after the load; the
 * other breaks one thing at a time and checks the error text. The fixture writes the build list
 * and the shared assets, and each test writes scenes/Level.json itself before it asks for the
 * scene.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/character_motor.h"
#include "engine/anim/timeline_player.h"
#include "engine/data/assets.h"
#include "engine/data/scene_manager.h"
#include "support/data_folder.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Scenes in a fresh data folder that refer to controllers and timelines by path.
class AnimSceneData : public testing_support::WorldTest {
 protected:
  // The build list names the scene "Level", but its file is left to the tests. The data member is
  // already built when this body runs, so writing through it here is in order.
  AnimSceneData() {
    Write("build.json", R"({"scenes": ["Level"]})");
    Write("animators/eyes.json", R"({"parameters": [{"name": "open", "type": "bool"}],
      "layers": [{"name": "Base", "states": [{"name": "Closed"}]}]})");
    Write("timelines/open.json", R"({"duration": 0.5, "tracks": []})");
  }
  void Write(const std::string& rel, const std::string& text) { data.Write(rel, text); }
  testing_support::DataFolder data{"anim-data"};
};

}  // namespace

TEST_F(AnimSceneData, ComponentsTakeTheirAssetsAndSettingsFromTheScene) {
  Write("scenes/Level.json", R"({"objects": [
    {"name": "Vignette", "components": [
      {"type": "Animator", "controller": "animators/eyes.json", "updateMode": "unscaledTime",
       "applyRootMotion": true, "speed": 2, "keepAnimatorStateOnDisable": true},
      {"type": "TimelinePlayer", "playableAsset": "timelines/open.json", "updateMode": "unscaledGameTime",
       "wrapMode": "hold", "playOnAwake": true},
      {"type": "CharacterMotor", "moveSpeed": 3, "moveSpeedMultiplier": 0.4,
       "stationaryTurnSpeed": 90, "movingTurnSpeed": 200}]}]})");
  // Nothing steps a frame after this, so all that follows must already hold when the load returns.
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Level")));
  GameObject* go = GameObject::Find("Vignette");
  ASSERT_TRUE(go);
  auto* animator = go->GetComponent<Animator>();
  // Stops the test if either pointer is empty, since the lines below read through both.
  ASSERT_TRUE(animator && animator->controller);
  // The JSON gives the controller no name; "eyes" comes from the file name eyes.json.
  EXPECT_EQ(animator->controller->name, "eyes");
  EXPECT_EQ(animator->updateMode, AnimatorUpdateMode::UnscaledTime);
  EXPECT_TRUE(animator->applyRootMotion);
  EXPECT_EQ(animator->speed, 2.0f);
  EXPECT_TRUE(animator->keepAnimatorStateOnDisable);
  // The layer's only state is current at once, before any frame has run.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
  auto* player = go->GetComponent<TimelinePlayer>();
  ASSERT_TRUE(player && player->playableAsset);
  // The two components have separate sets of mode words: the animator's is "unscaledTime", the
  // timeline player's "unscaledGameTime".
  EXPECT_EQ(player->updateMode, DirectorUpdateMode::UnscaledGameTime);
  EXPECT_EQ(player->wrapMode, DirectorWrapMode::Hold);
  EXPECT_TRUE(player->isPlaying()) << "played on awake";
  auto* motor = go->GetComponent<CharacterMotor>();
  ASSERT_TRUE(motor);
  EXPECT_EQ(motor->moveSpeed, 3.0f);
  EXPECT_EQ(motor->moveSpeedMultiplier, 0.4f);
  EXPECT_EQ(motor->stationaryTurnSpeed, 90.0f);
  EXPECT_EQ(motor->movingTurnSpeed, 200.0f);
}

TEST_F(AnimSceneData, ABrokenAssetStopsTheSceneWithOneErrorNamingIt) {
  // The field is misspelt on purpose: an unknown field has to stop the load instead of being
  // passed over, or a typing slip in the data would go unnoticed.
  Write("animators/broken.json",
        R"({"layers": [{"name": "Base", "states": [{"name": "A", "lenght": 1}]}]})");
  struct Case {
    const char* scene;
    const char* expected;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": "animators/broken.json"}]}]})",
       "unknown field \"lenght\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": "animators/none.json"}]}]})",
       "cannot load 'animators/none.json': cannot be read: No such file or directory"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TimelinePlayer", "wrapMode": "bounce"}]}]})",
       "TimelinePlayer.wrapMode: unknown value"},
  };
  // The cases fail at different points: inside the controller file, at finding that file, and at a
  // setting in the scene itself.
  for (const Case& c : cases) {
    // Each pass writes over the same scene file, so the load must read it afresh to give this
    // case's error.
    Write("scenes/Level.json", c.scene);
    const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Level"));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // Whatever the cause, the message also leads back to the scene file and the object in it that
    // asked for the asset.
    EXPECT_NE(error.find("scenes/Level.json: A:"), std::string::npos) << error;
    // A failed load must leave no half-built object behind, even though the object itself was well
    // formed.
    EXPECT_EQ(GameObject::Find("A"), nullptr);
  }
}
