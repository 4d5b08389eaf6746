/*
 * Builds prefabs both ways, by Instantiate at run time and by placement in a scene, and checks
 * what happens when the data is wrong or grows without bound. Instantiate answers a failure with
 * null and a log line, while a scene load returns an error that names each file and object on the
 * way to the fault. After either, the object count must be back where it started. Faults include
 * bad fields, prefabs that place themselves, too many objects, too much depth and unreadable
 * files.
 */
#include <string>
#include <vector>

#include "engine/data/prefab.h"
#include "engine/data/register.h"
#include "engine/data/scene_manager.h"
#include "scene_fixture.h"

using namespace engine;
using testing_support::NestedAround;
using testing_support::NestedChildren;
using testing_support::SceneFileTest;

namespace {

// Counts Awake calls over all parts, so a test can tell that none ran even when the parts
// themselves are gone.
int woken = 0;

struct Part : Component {
  int size = 0;
  void Awake() override { ++woken; }
};
ENGINE_REGISTER_COMPONENT(Part, "TestPart") {
  t.Field("size", &Part::size);
}

class PrefabBuild : public SceneFileTest {
 protected:
  PrefabBuild() { woken = 0; }
  // Uses EXPECT because the ASSERT macros return from the function without a value and so cannot
  // be used here. A failure yields null, which the caller must check before dereferencing.
  std::shared_ptr<Prefab> Load(const std::string& path) {
    auto prefab = Assets::Get<Prefab>(path);
    EXPECT_TRUE(prefab.ok()) << prefab.error().Text();
    return prefab ? *prefab : nullptr;
  }
  // The scene "Broken" places `prefab` under a root named "Guards".
  void PlaceInScene(const std::string& prefab) {
    // The instance's own name, G1, replaces the prefab's in object paths, so errors speak of
    // Guards/G1.
    Write("scenes/Broken.json", R"({"objects": [{"name": "Guards", "children": [
        {"prefab": ")" + prefab + R"(", "name": "G1"}]}]})");
  }
};

}  // namespace

TEST_F(PrefabBuild, APrefabWithADataErrorLeavesNothingBehind) {
  // The error strikes deep in the tree, after objects and components exist.
  Write("prefabs/bad.json", R"({"name": "Bad", "components": [{"type": "TestPart"}],
      "children": [{"name": "Arm", "components": [{"type": "TestPart"}], "children": [
        {"name": "Hand", "components": [{"type": "TestPart", "size": "big"}]}]}]})");
  // Loading succeeds in spite of the bad size, since component fields are checked when the prefab
  // is built, not when its file is read.
  auto prefab = Load("prefabs/bad.json");
  ASSERT_NE(prefab, nullptr);
  std::size_t before = AllGameObjects().size();
  EXPECT_EQ(Instantiate(*prefab), nullptr);
  EXPECT_EQ(AllGameObjects().size(), before);
  EXPECT_TRUE(FindObjectsOfType<Part>(true).empty());
  EXPECT_TRUE(log.Contains(
      "prefabs/bad.json: Bad/Arm/Hand: TestPart.size: expected a whole number, got \"big\""));
  // Runs two frames so that an Awake left waiting for a discarded part would show up in the count.
  Step(2);
  EXPECT_EQ(woken, 0);
}

// The message reads from the outside in: scene file, object path in the scene, prefab file, object
// path in the prefab, then the field. When one prefab places another, a further pair of file and
// path is added, so the reader can follow it down to the file to edit.
TEST_F(PrefabBuild, AnErrorInAPlacedPrefabNamesTheObjectThatPlacedIt) {
  Write("prefabs/bad.json",
        R"({"name": "Bad", "components": [{"type": "TestPart", "size": 1.5}]})");
  PlaceInScene("prefabs/bad.json");
  const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error,
            "scenes/Broken.json: Guards/G1: prefabs/bad.json: Bad: TestPart.size: "
            "expected a whole number, got 1.5");
  Write("prefabs/outer.json", R"({"name": "Outer", "children": [
      {"prefab": "prefabs/bad.json", "name": "Inner"}]})");
  PlaceInScene("prefabs/outer.json");
  const std::string error2 = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
  EXPECT_FALSE(error2.empty());
  EXPECT_EQ(error2.rfind(
                "scenes/Broken.json: Guards/G1: prefabs/outer.json: Outer/Inner: prefabs/bad.json: "
                "Bad: TestPart.size:",
                0),
            0u)
      << error2;
}

// Following such a prefab would never end, so the builder has to notice a file that is already
// being built. The chain lists files and not objects, which is why the loop through children C and
// D reads the same as the direct one. The second case writes the path as ./prefabs/a.json and
// still expects it to match, so paths are compared in a normalised form.
TEST_F(PrefabBuild, APrefabThatPlacesItselfIsOneErrorNamingTheChain) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string chain;
  } cases[] = {
      {"directly",
       {{"prefabs/a.json", R"({"name": "A", "children": [{"prefab": "prefabs/a.json"}]})"}},
       "prefabs/a.json -> prefabs/a.json"},
      {"through another prefab",
       {{"prefabs/a.json", R"({"name": "A", "children": [{"prefab": "prefabs/b.json"}]})"},
        {"prefabs/b.json", R"({"name": "B", "children": [{"prefab": "./prefabs/a.json"}]})"}},
       "prefabs/a.json -> prefabs/b.json -> prefabs/a.json"},
      {"through a child",
       {{"prefabs/a.json", R"({"name": "A", "children": [{"name": "C", "children": [
           {"name": "D", "children": [{"prefab": "prefabs/a.json"}]}]}]})"}},
       "prefabs/a.json -> prefabs/a.json"},
  };
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  std::size_t before = AllGameObjects().size();
  for (const Case& c : cases) {
    // The cases reuse the name prefabs/a.json, so a prefab kept from the case before would hide
    // the file written next.
    Assets::Clear();
    for (const auto& [path, text] : c.files) Write(path, text);
    PlaceInScene("prefabs/a.json");
    const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_NE(error.find("the prefab places itself: " + c.chain), std::string::npos)
        << c.what << ": " << error;
    EXPECT_EQ(AllGameObjects().size(), before) << c.what;

    // Placed by Instantiate at run time the chain starts at the prefab itself.
    EXPECT_EQ(Instantiate(*Load("prefabs/a.json")), nullptr) << c.what;
    EXPECT_TRUE(log.Contains("the prefab places itself: " + c.chain)) << c.what;
    EXPECT_EQ(AllGameObjects().size(), before) << c.what;
  }
}

// Neither of the other guards can step in here: no file repeats along a branch, and the chain p0
// to p20 is just 21 levels deep. The breadth doubles at each level, so the total would be 2^21 - 1
// objects, about two million, against a limit of 100000.
TEST_F(PrefabBuild, PrefabsThatMultiplyStopAtTheObjectLimit) {
  // Each places the next twice: 2^20 objects if nothing stopped it.
  for (int i = 0; i < 20; ++i)
    Write("prefabs/p" + std::to_string(i) + ".json",
          R"({"name": "P", "children": [{"prefab": "prefabs/p)" + std::to_string(i + 1) +
              R"(.json"}, {"prefab": "prefabs/p)" + std::to_string(i + 1) + R"(.json"}]})");
  Write("prefabs/p20.json", R"({"name": "Leaf"})");
  PlaceInScene("prefabs/p0.json");
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  std::size_t before = AllGameObjects().size();
  const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
  EXPECT_FALSE(error.empty());
  EXPECT_NE(error.find("more than 100000 objects in one load"), std::string::npos) << error;
  // The objects made before the limit was hit must be gone as well.
  EXPECT_EQ(AllGameObjects().size(), before);
}

// Depth is counted across files: 30 levels from the scene and 40 from the prefab come to 70 before
// the leaf, past the limit of 64. Restarting the count at each prefab would let nesting go on
// unchecked.
TEST_F(PrefabBuild, PrefabNestingCountsTowardsTheDepthLimit) {
  // 40 levels in the prefab under 30 in the scene: each file alone is fine.
  Write("prefabs/deep.json", NestedChildren(40));
  Write("scenes/Broken.json",
        R"({"objects": [)" + NestedAround(30, R"({"prefab": "prefabs/deep.json"})") + "]}");
  std::size_t before = AllGameObjects().size();
  const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
  EXPECT_FALSE(error.empty());
  EXPECT_NE(error.find("objects nested more than 64 levels deep"), std::string::npos) << error;
  EXPECT_EQ(AllGameObjects().size(), before);
}

// The same fault is read twice, from Assets directly and through a scene. The scene error puts the
// placing object first and quotes the prefab path once, without repeating it before the reason.
TEST_F(PrefabBuild, AFolderOrAHugeFileWhereThePrefabShouldBeIsOneError) {
  std::filesystem::create_directories(dir / "prefabs/box.json");
  auto folder = Assets::Get<Prefab>("prefabs/box.json");
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error().Text(), "prefabs/box.json: is a folder");
  PlaceInScene("prefabs/box.json");
  const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error,
            "scenes/Broken.json: Guards/G1: prefab: cannot load prefab 'prefabs/box.json': "
            "is a folder");

  Write("prefabs/huge.json", R"({"name": "Huge"})");
  // Growing a valid prefab to one byte over the limit leaves its size as the reason for the
  // refusal.
  std::filesystem::resize_file(dir / "prefabs/huge.json", kMaxPrefabBytes + 1);
  auto huge = Assets::Get<Prefab>("prefabs/huge.json");
  ASSERT_FALSE(huge.ok());
  EXPECT_EQ(huge.error().Text().rfind("prefabs/huge.json: is too large (", 0), 0u)
      << huge.error().Text();
}
