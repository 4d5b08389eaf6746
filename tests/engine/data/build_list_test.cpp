/*
 * Covers build.json, the ordered list that gives scenes their build index. One test reads a good
 * list directly; the others break the list and load scenes by name and by index. Both kinds of
 * load must then report the fault in the list.
 */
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
  // Errors about the list begin with this full path, whereas scene errors use a path relative to
  // the data folder.
  std::string File() const { return (dir / "build.json").string(); }
};

}  // namespace

TEST_F(BuildList, ReadsTheScenesInOrder) {
  Write("build.json", R"({"scenes": ["Menu", "Game", "Street"]})");
  auto list = ReadBuildList(dir);
  ASSERT_TRUE(list.ok()) << list.error().Text();
  EXPECT_EQ(*list, (std::vector<std::string>{"Menu", "Game", "Street"}));
}

// A list with a single bad entry is refused whole, because dropping the entry would shift the
// index of those after it.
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
  // With the scene file present and valid, a failed load can be blamed on the list alone.
  Write("scenes/Broken.json", R"({"objects": []})");
  for (const Case& c : cases) {
    Write("build.json", c.text);
    // Has the service take up the list just written, so each case is judged on its own text.
    World::Current().GetService<SceneService>().ReloadBuildList();
    const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
    EXPECT_FALSE(error.empty()) << c.text;
    EXPECT_EQ(error.rfind(File() + ": " + c.expected, 0), 0u) << error;
    const std::string error2 = testing_support::ErrorText(SceneManager::TryLoadScene(1));
    EXPECT_FALSE(error2.empty()) << c.text;
    // The good entries before the fault do not count either: a broken list holds no scenes.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0) << c.text;
  }
  std::filesystem::remove(dir / "build.json");
  std::filesystem::create_directories(dir / "build.json");
  World::Current().GetService<SceneService>().ReloadBuildList();
  const std::string error3 = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
  EXPECT_FALSE(error3.empty());
  EXPECT_EQ(error3, File() + ": is a folder");
}

// Here the list is replaced without calling ReloadBuildList, and the load itself has to bring up
// the fault, in its error and in the log.
TEST_F(BuildList, ALoadWithABrokenListSaysWhatIsWrongWithTheList) {
  Write("build.json", R"({"scenes": ["Menu", 3, "Broken"]})");
  Write("scenes/Broken.json", R"({"objects": []})");
  const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error, File() + ": scenes[1]: expected a scene name");
  const std::string error2 = testing_support::ErrorText(SceneManager::TryLoadScene(1));
  EXPECT_FALSE(error2.empty());
  EXPECT_EQ(error2, File() + ": scenes[1]: expected a scene name");
  EXPECT_TRUE(log.Contains("build.json: scenes[1]: expected a scene name"));
}
