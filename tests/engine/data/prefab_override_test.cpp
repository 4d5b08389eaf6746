// A prefab instance setting fields on the objects inside the prefab and adding
// components to them, so one prefab can be placed many times with its own data.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/prefab.h"
#include "engine/data/register.h"
#include "engine/data/scene_manager.h"
#include "scene_fixture.h"

using namespace engine;
using testing_support::SceneFileTest;

namespace {

// Holds one "object:id" entry per Awake, in the order of the calls, so it shows both who woke and
// which values were in place by then. The fixture clears it for each test.
std::vector<std::string> awakenedNames;

// The door prefab never sets the id, so "authored" is what a leaf has when no override touched it.
// The size does come from the prefab file, which lets a test tell the two sources apart.
struct Leaf : Component {
  int size = 0;
  std::string id = "authored";
  void Awake() override { awakenedNames.push_back(gameObject().name() + ":" + id); }
};
ENGINE_REGISTER_COMPONENT(Leaf, "OverrideLeaf") {
  t.Field("size", &Leaf::size).Field("id", &Leaf::id);
}

// Never part of the door prefab, so finding one on an instance proves that the instance added it.
// The target is written in JSON as an object path and resolved to a reference.
struct Extra : Component {
  int weight = 0;
  Ref<GameObject> target;
  void Awake() override { awakenedNames.push_back(gameObject().name() + ":extra"); }
};
ENGINE_REGISTER_COMPONENT(Extra, "OverrideExtra") {
  t.Field("weight", &Extra::weight).Field("target", &Extra::target);
}

// Door > Hinge > Handle, each with a leaf of its own; the root has nothing but
// its transform, so an added component on it is plainly the instance's.
constexpr const char* kDoor = R"({"name": "Door", "children": [
    {"name": "Hinge", "components": [{"type": "OverrideLeaf", "size": 1}], "children": [
      {"name": "Handle", "components": [{"type": "OverrideLeaf", "size": 2}]}]}]})";

class PrefabOverride : public SceneFileTest {
 protected:
  // Writes the prefab before any scene is loaded, since the scenes in these tests place it by
  // path.
  PrefabOverride() {
    awakenedNames.clear();
    Write("prefabs/door.json", kDoor);
  }
  // Scene "Broken": a root "Hall" holding one instance of the door named "D1",
  // whose extra settings are `instance` (JSON members after the name).
  std::string LoadWithInstance(const std::string& instance) {
    // The instance text follows a comma, so it must hold at least one member and no trailing
    // comma. The second root, Target, gives references something to point at outside the instance.
    Write("scenes/Broken.json", R"({"objects": [{"name": "Target"}, {"name": "Hall", "children": [
        {"prefab": "prefabs/door.json", "name": "D1", )" +
                                    instance + "}]}]}");
    return testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
  }
  // Takes a path below Hall, such as D1/Hinge, and gives null if Hall, the object or its Leaf is
  // missing. A test can therefore check the pointer first instead of crashing after a failed load.
  static Leaf* LeafAt(const std::string& path) {
    GameObject* go = GameObject::Find("Hall");
    Transform* t = go ? go->transform().Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<Leaf>() : nullptr;
  }
};

}  // namespace

TEST_F(PrefabOverride, AnInstanceSetsFieldsOnAChildAndAGrandchild) {
  // The path runs from the prefab's root, whatever the instance is called.
  ASSERT_EQ(LoadWithInstance(R"("overrides": [
      {"path": "Hinge", "components": [{"type": "OverrideLeaf", "id": "hinge-1"}]},
      {"path": "Hinge/Handle", "components": [{"type": "OverrideLeaf", "size": 7, "id": "h-1"}]}])"),
            "");
  Leaf* hinge = LeafAt("D1/Hinge");
  Leaf* handle = LeafAt("D1/Hinge/Handle");
  // Stops the test here if an object is missing, as the checks below dereference both pointers.
  ASSERT_TRUE(hinge && handle);
  EXPECT_EQ(hinge->id, "hinge-1");
  EXPECT_EQ(hinge->size, 1) << "a field the override leaves out keeps the prefab's value";
  EXPECT_EQ(handle->id, "h-1");
  EXPECT_EQ(handle->size, 7);
  // Awake already sees the instance's values.
  EXPECT_EQ(awakenedNames, (std::vector<std::string>{"Hinge:hinge-1", "Handle:h-1"}));
}

// Two kinds of addition: directly on the instance for its root, and inside an override for an
// object further down. Both targets, Target and Hall/D1, are paths that exist in the scene and not
// in door.json, so resolving them within the prefab would find nothing.
TEST_F(PrefabOverride, AnInstanceAddsComponentsToItsRootAndToAChild) {
  ASSERT_EQ(LoadWithInstance(R"(
      "addComponents": [{"type": "OverrideExtra", "weight": 3, "target": "Target"}],
      "overrides": [{"path": "Hinge/Handle",
                     "addComponents": [{"type": "OverrideExtra", "weight": 5, "target": "Hall/D1"}]}])"),
            "");
  Transform* d1 = GameObject::Find("Hall")->transform().Find("D1");
  ASSERT_TRUE(d1);
  // Kept for the comparison below, where the component added to Handle must refer back to this
  // very object.
  GameObject* root = &d1->gameObject();
  Extra* onRoot = root->GetComponent<Extra>();
  Extra* onHandle = root->transform().Find("Hinge/Handle")->gameObject().GetComponent<Extra>();
  ASSERT_TRUE(onRoot && onHandle);
  EXPECT_EQ(onRoot->weight, 3);
  EXPECT_EQ(onRoot->target.get(), GameObject::Find("Target"));
  EXPECT_EQ(onHandle->weight, 5);
  EXPECT_EQ(onHandle->target.get(), root) << "references resolve in the placing file";
  // Looks for the entries by name and not by position, so the test does not fix the order in which
  // added components wake.
  EXPECT_NE(std::find(awakenedNames.begin(), awakenedNames.end(), "D1:extra"), awakenedNames.end());
  EXPECT_NE(std::find(awakenedNames.begin(), awakenedNames.end(), "Handle:extra"),
            awakenedNames.end());
}

// D1 and D2 override the same field of the same child with different values, and D3 overrides
// nothing. An override written into the shared prefab instead of the new object would leak into
// the later instances and show up in D3.
TEST_F(PrefabOverride, TwoInstancesOfOnePrefabKeepTheirOwnChildFields) {
  Write("scenes/Broken.json", R"({"objects": [{"name": "Hall", "children": [
      {"prefab": "prefabs/door.json", "name": "D1", "overrides": [
        {"path": "Hinge/Handle", "components": [{"type": "OverrideLeaf", "id": "first"}]}]},
      {"prefab": "prefabs/door.json", "name": "D2", "overrides": [
        {"path": "Hinge/Handle", "components": [{"type": "OverrideLeaf", "id": "second"}]}]},
      {"prefab": "prefabs/door.json", "name": "D3"}]}]})");
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Broken")));
  // Checks the three lookups together before the lines below dereference them.
  ASSERT_TRUE(LeafAt("D1/Hinge/Handle") && LeafAt("D2/Hinge/Handle") && LeafAt("D3/Hinge/Handle"));
  EXPECT_EQ(LeafAt("D1/Hinge/Handle")->id, "first");
  EXPECT_EQ(LeafAt("D2/Hinge/Handle")->id, "second");
  EXPECT_EQ(LeafAt("D3/Hinge/Handle")->id, "authored");
  // The template itself is untouched by the instances placed from it.
  auto prefab = Assets::Get<Prefab>("prefabs/door.json");
  ASSERT_TRUE(prefab) << prefab.error().Text();
  // The first star unwraps the result, the second the shared pointer it holds. This copy is
  // spawned after the overridden ones, so it would reveal a change to the template.
  GameObject* spawned = Instantiate(**prefab);
  ASSERT_TRUE(spawned);
  EXPECT_EQ(spawned->transform().Find("Hinge/Handle")->gameObject().GetComponent<Leaf>()->id,
            "authored");
}

// The object path in the error shows how far the override got. Until its target is found, the
// error names the instance, Hall/D1; after that the path inside the prefab is appended, as in
// Hall/D1/Hinge.
TEST_F(PrefabOverride, ABadOverrideStopsTheLoadWithOneErrorNamingTheInstanceAndThePath) {
  struct Case {
    const char* instance;
    const char* error;
  };
  // The last case uses plain "components" on the instance, which addresses the prefab's root. It
  // changes components that are already there and does not create any, so a Leaf is refused on a
  // root that has none; "addComponents" is the way to add one.
  const Case cases[] = {
      {R"("overrides": [{"path": "Hinge/Handel", "components": [{"type": "OverrideLeaf"}]}])",
       "scenes/Broken.json: Hall/D1: overrides: the prefab 'prefabs/door.json' has no object "
       "\"Hinge/Handel\""},
      {R"("overrides": [{"path": "Hinge", "components": [{"type": "OverrideExtra"}]}])",
       "scenes/Broken.json: Hall/D1/Hinge: OverrideExtra: the prefab's object \"Hinge\" has no "
       "such "
       "component to override"},
      {R"("overrides": [{"path": "Hinge/Handle", "components": [{"type": "OverrideLeaf", "size": "big"}]}])",
       "scenes/Broken.json: Hall/D1/Hinge/Handle: OverrideLeaf.size: expected a whole number, got "
       "\"big\""},
      {R"("overrides": [{"path": "Hinge", "addComponents": [{"type": "NoSuchThing"}]}])",
       "scenes/Broken.json: Hall/D1/Hinge: NoSuchThing: unknown component type"},
      {R"("overrides": [{"components": []}])",
       "scenes/Broken.json: Hall/D1: overrides: an override needs the \"path\" of an object inside "
       "the prefab"},
      {R"("overrides": [{"path": "Hinge", "colour": 1}])",
       "scenes/Broken.json: Hall/D1: overrides: unknown override setting \"colour\""},
      {R"("overrides": {"path": "Hinge"})",
       "scenes/Broken.json: Hall/D1: overrides: expected a list of overrides"},
      {R"("components": [{"type": "OverrideLeaf"}])",
       "scenes/Broken.json: Hall/D1: OverrideLeaf: the prefab's root has no such component to "
       "override"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instance);
    // Compares the whole text, so a second error joined to the first would fail the test.
    EXPECT_EQ(LoadWithInstance(c.instance), c.error);
    EXPECT_EQ(GameObject::Find("Hall"), nullptr) << "the scene never half-loads";
    EXPECT_TRUE(FindObjectsOfType<Leaf>(true).empty());
  }
}

// An empty list would change nothing, yet it is refused too: the presence of the key on an
// ordinary object is the mistake, and ignoring it would hide a missing "prefab" line.
TEST_F(PrefabOverride, OnlyAPrefabInstanceTakesOverrides) {
  for (const char* key : {"overrides", "addComponents"}) {
    SCOPED_TRACE(key);
    Write("scenes/Broken.json",
          std::string(R"({"objects": [{"name": "Plain", ")") + key + R"(": []}]})");
    EXPECT_EQ(testing_support::ErrorText(SceneManager::TryLoadScene("Broken")),
              std::string("scenes/Broken.json: Plain: ") + key +
                  ": only a prefab instance takes this setting");
  }
}
