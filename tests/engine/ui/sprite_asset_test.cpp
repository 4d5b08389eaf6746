/*
 * Loads a one-image scene through SceneManager and checks that the image gets its sprite, or that
 * the load fails with a readable error. The fixture writes the build list and the sprite files
 * first; Load then writes the scene around one sprite path and opens it, so the tests differ only
 * in that path.
 */
#include "engine/data/scene_manager.h"
#include "engine/render/png_file.h"
#include "support/data_folder.h"
#include "support/ui_world.h"

namespace engine {
namespace {

using testing_support::UiTest;

struct SpriteAssets : UiTest {
  testing_support::DataFolder data{"ui-sprites"};
  SpriteAssets() {
    data.Write("build.json", R"({"scenes": ["Hud"]})");
    std::filesystem::create_directories(data / "sprites");
    // Unequal sides, so a swapped width and height would show in the size check.
    EXPECT_TRUE(WritePng(data / "sprites/knob.png", 6, 4, std::vector<std::uint8_t>(6 * 4 * 4)));
    data.Write("sprites/broken.png", "not a picture");
  }
  // The path is pasted into the JSON unescaped, so it must hold no quote or backslash.
  Result<void> Load(const std::string& sprite) {
    data.Write("scenes/Hud.json", R"({"objects": [{"name": "HUD", "components":
      [{"type": "Canvas"}], "children": [{"name": "Knob", "components": [
        {"type": "Image", "sprite": ")" +
                                      sprite + R"(", "preserveAspect": true}]}]}]})");
    return SceneManager::TryLoadScene("Hud");
  }
};

TEST_F(SpriteAssets, ImagesTakeTheirSpritesFromTheDataFolder) {
  ASSERT_TRUE(testing_support::Succeeded(Load("sprites/knob.png")));
  Image* knob = GameObject::Find("Knob")->GetComponent<Image>();
  ASSERT_TRUE(knob->sprite);
  EXPECT_EQ(knob->sprite->size(), (Vector2{6, 4}));
  EXPECT_EQ(knob->sprite->name, "knob");
}

TEST_F(SpriteAssets, AMissingOrBrokenSpriteStopsTheLoadWithOneError) {
  const std::string absent = testing_support::ErrorText(Load("sprites/absent.png"));
  EXPECT_NE(absent.find("cannot be read"), std::string::npos) << absent;
  EXPECT_NE(absent.find("sprite"), std::string::npos);
  const std::string broken = testing_support::ErrorText(Load("sprites/broken.png"));
  EXPECT_NE(broken.find("not a PNG image"), std::string::npos) << broken;
}

}  // namespace
}  // namespace engine
