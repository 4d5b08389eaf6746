#include <fstream>

#include "engine/data/assets.h"
#include "engine/data/scene_manager.h"
#include "support/ui_world.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

using testing_support::UiTest;

struct SpriteAssets : UiTest {
  std::filesystem::path dir = testing_support::FreshTempDir("ui-sprites");
  SpriteAssets() {
    Application::dataPath(dir);
    Assets::Clear();
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "sprites");
    std::ofstream(dir / "build.json") << R"({"scenes": ["Hud"]})";
    unsigned char px[4 * 6 * 4] = {};
    stbi_write_png((dir / "sprites/knob.png").string().c_str(), 6, 4, 4, px, 6 * 4);
    std::ofstream(dir / "sprites/broken.png") << "not a picture";
  }
  ~SpriteAssets() override {
    Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    Assets::Clear();
  }
  bool Load(const std::string& sprite) {
    std::ofstream(dir / "scenes/Hud.json") << R"({"objects": [{"name": "HUD", "components":
      [{"type": "Canvas"}], "children": [{"name": "Knob", "components": [
        {"type": "Image", "sprite": ")" + sprite + R"(", "preserveAspect": true}]}]}]})";
    return SceneManager::LoadScene("Hud");
  }
};

TEST_F(SpriteAssets, ImagesTakeTheirSpritesFromTheDataFolder) {
  ASSERT_TRUE(Load("sprites/knob.png")) << SceneManager::lastError();
  Image* knob = GameObject::Find("Knob")->GetComponent<Image>();
  ASSERT_TRUE(knob->sprite);
  EXPECT_EQ(knob->sprite->size(), (Vector2{6, 4}));
  EXPECT_EQ(knob->sprite->name, "knob");
}

TEST_F(SpriteAssets, AMissingOrBrokenSpriteStopsTheLoadWithOneError) {
  EXPECT_FALSE(Load("sprites/absent.png"));
  EXPECT_NE(SceneManager::lastError().find("file not found"), std::string::npos)
      << SceneManager::lastError();
  EXPECT_NE(SceneManager::lastError().find("sprite"), std::string::npos);
  EXPECT_FALSE(Load("sprites/broken.png"));
  EXPECT_NE(SceneManager::lastError().find("not a PNG image"), std::string::npos)
      << SceneManager::lastError();
}

}  // namespace
}  // namespace engine
