#include <filesystem>
#include <string>

#include "engine/data/build_list.h"
#include "engine/data/scene_manager.h"
#include "engine/data/scene_service.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

class BuildList : public testing_support::SceneFileTest {
 protected:
  std::string File() const { return (dir / "build.json").string(); }
};

}  // namespace

TEST_F(BuildList, ReadsTheScenesInOrder) {
  Write("build.json", R"({"scenes": ["Menu", "Game", "Street"]})");
  auto list = ReadBuildList(dir);
  ASSERT_TRUE(list.ok()) << list.error().Text();
  EXPECT_EQ(*list, (std::vector<std::string>{"Menu", "Game", "Street"}));
}

TEST_F(BuildList, ABrokenListIsOneErrorNamingTheFile) {
  struct Case {
    const char* text;
    std::string expected;
  } cases[] = {
      // Skipping the number would give "Broken" the build index 1.
      {R"({"scenes": ["Menu", 3, "Broken"]})", "scenes[1]: expected a scene name"},
      {R"({"scenes": ["Menu", "", "Broken"]})", "scenes[1]: expected a scene name"},
      {R"({"scenes": ["Menu", "Broken", "Menu"]})", "scenes[2]: \"Menu\" is listed twice"},
      {R"({"scenes": ["Menu", "Broken")", "not valid JSON: parse error at line 1"},
      {R"({"scenes": "Menu Broken"})", "a build list holds"},
      {R"(["Menu", "Broken"])", "a build list holds"},
      {R"({"scenes": ["Menu", "Broken"], "extra": 1})", "a build list holds"},
  };
  Write("scenes/Broken.json", R"({"objects": []})");
  for (const Case& c : cases) {
    Write("build.json", c.text);
    World::Current().GetService<SceneService>().ReloadBuildList();
    EXPECT_FALSE(SceneManager::LoadScene("Broken")) << c.text;
    EXPECT_EQ(SceneManager::lastError().rfind(File() + ": " + c.expected, 0), 0u)
        << SceneManager::lastError();
    EXPECT_FALSE(SceneManager::LoadScene(1)) << c.text;
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0) << c.text;
  }
  std::filesystem::remove(dir / "build.json");
  std::filesystem::create_directories(dir / "build.json");
  World::Current().GetService<SceneService>().ReloadBuildList();
  EXPECT_FALSE(SceneManager::LoadScene("Broken"));
  EXPECT_EQ(SceneManager::lastError(), File() + ": is a folder");
}

TEST_F(BuildList, ALoadWithABrokenListSaysWhatIsWrongWithTheList) {
  Write("build.json", R"({"scenes": ["Menu", 3, "Broken"]})");
  Write("scenes/Broken.json", R"({"objects": []})");
  EXPECT_FALSE(SceneManager::LoadScene("Broken"));
  EXPECT_EQ(SceneManager::lastError(), File() + ": scenes[1]: expected a scene name");
  EXPECT_FALSE(SceneManager::LoadScene(1));
  EXPECT_EQ(SceneManager::lastError(), File() + ": scenes[1]: expected a scene name");
  EXPECT_TRUE(log.Contains("build.json: scenes[1]: expected a scene name"));
}
