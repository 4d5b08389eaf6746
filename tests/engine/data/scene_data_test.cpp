/*
 * Writes scene, prefab and asset files into a data folder, loads them through the engine and
 * checks the objects that come out. Guard and Wearer register their members under JSON names, and
 * loading fills the members through those tables. Guard's Awake also appends to the shared events
 * list, which shows who woke and whether the target was bound by then. The fixture empties that
 * list and writes the build list and the Menu scene, but a test has to write Level or Broken
 * itself before loading it. Later tests cover copies, prefabs, operations called by name, scene
 * changes, held asynchronous loads and shared assets.
 */
#include <string>
#include <vector>

#include "engine/core/file_read.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/data/register.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

enum class Mood { Calm, Alert };
// The strings are what a scene file writes. A name outside this table, or a number such as 7, is
// refused as an unknown value.
ENGINE_REGISTER_ENUM(Mood, {{"Calm", Mood::Calm}, {"Alert", Mood::Alert}});

struct Waypoint {
  std::string label;
  Vector3 at;
};
// Registered as a record rather than a component, so Guard::route can hold a list of these, each
// read from a JSON object with a label and a position.
ENGINE_REGISTER_RECORD(Waypoint, "TestWaypoint") {
  t.Field("label", &Waypoint::label).Field("at", &Waypoint::at);
}

// Outlives a single test because it is a global, so the SceneData constructor clears it. Without
// that, the exact comparisons below would see entries from earlier tests.
std::vector<std::string> events;

struct Guard : Component {
  float speed = 1;
  int count = 0;
  bool loud = false;
  Mood mood = Mood::Calm;
  Color tint;
  Quaternion facing;
  AnimationCurve curve;
  std::vector<Waypoint> route;
  Ref<GameObject> target;
  Ref<Transform> eyes;
  Ref<Guard> partner;
  std::string said;
  // Logs the target's name, or "-" when the reference is empty. For kLevel the entry is
  // "Guard.Awake:Player"; had references been bound after Awake, it would read "Guard.Awake:-".
  void Awake() override { events.push_back(name() + ".Awake:" + (target ? target->name() : "-")); }
  void Shout() { said = "shout"; }
  void Say(const std::string& a, const std::string& b) { said = a + b; }
  void Add(int n) { count += n; }
  void Scale(float f) { speed *= f; }
};
// Fields and operations are found by these strings, so renaming one here breaks the JSON and the
// CallOperation calls that use it. The operations differ in their parameters on purpose: none, two
// strings, an int and a float.
ENGINE_REGISTER_COMPONENT(Guard, "TestGuard") {
  t.Field("speed", &Guard::speed)
      .Field("count", &Guard::count)
      .Field("loud", &Guard::loud)
      .Field("mood", &Guard::mood)
      .Field("tint", &Guard::tint)
      .Field("facing", &Guard::facing)
      .Field("curve", &Guard::curve)
      .Field("route", &Guard::route)
      .Field("target", &Guard::target)
      .Field("eyes", &Guard::eyes)
      .Field("partner", &Guard::partner)
      .Op("Shout", &Guard::Shout)
      .Op("Say", &Guard::Say)
      .Op("Add", &Guard::Add)
      .Op("Scale", &Guard::Scale);
}

class SceneData : public testing_support::SceneFileTest {
 protected:
  // The position in this list is the build index: Menu is 0, Level 1 and Broken 2, and
  // LoadScene(1) below relies on it. Level and Broken are listed before they have a file.
  SceneData() : SceneFileTest(R"({"scenes": ["Menu", "Level", "Broken"]})") { events.clear(); }
};

// The three references cover three directions: "Player" is another root, "Guard/Head" is a child
// that comes later in the text, and "Guard" is the component's own object. Paths start at the
// scene's roots, so the child needs its parent's name in front.
const char* kLevel = R"({"objects": [
  {"name": "Player", "tag": "Player", "layer": "Player", "position": [1, 2, 3]},
  {"name": "Guard", "rotation": [0, 90, 0], "components": [
    {"type": "TestGuard", "speed": 2.5, "count": 3, "loud": true, "mood": "Alert",
     "tint": "#FF000080", "facing": {"x": 0, "y": 0, "z": 0, "w": 1},
     "curve": [[0, 0], [1, 2]], "route": [{"label": "door", "at": [4, 0, 4]}],
     "target": "Player", "eyes": "Guard/Head", "partner": "Guard"}],
   "children": [{"name": "Head", "position": [0, 1.7, 0]}]}
]})";

}  // namespace

TEST_F(SceneData, FieldsOfEveryKindBindFromTheSceneFile) {
  Write("scenes/Level.json", kLevel);
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Level")));
  GameObject* player = GameObject::Find("Player");
  ASSERT_NE(player, nullptr);
  // The file gives the layer by name, and the object reports it as a number.
  EXPECT_EQ(player->layer(), 8);
  EXPECT_TRUE(player->CompareTag("Player"));
  auto* g = FindObjectOfType<Guard>();
  ASSERT_NE(g, nullptr);
  EXPECT_FLOAT_EQ(g->speed, 2.5f);
  EXPECT_EQ(g->count, 3);
  EXPECT_TRUE(g->loud);
  EXPECT_EQ(g->mood, Mood::Alert);
  // The last two digits of #FF000080 are the alpha: hex 80 is 128, and 128 / 255 is about 0.502,
  // hence the tolerance of 0.01.
  EXPECT_NEAR(g->tint.a, 0.5f, 0.01f);
  // The curve's second key is [1, 2], so evaluating at time 1 lands on that key and gives its
  // value whatever the shape between the keys.
  EXPECT_FLOAT_EQ(g->curve.Evaluate(1), 2);
  ASSERT_EQ(g->route.size(), 1u);
  EXPECT_EQ(g->route[0].label, "door");
  EXPECT_EQ(g->target.get(), player);
  EXPECT_EQ(g->eyes->gameObject().name(), "Head");
  EXPECT_EQ(g->partner.get(), g);
  // The object's rotation of 90 degrees about y turns its forward axis onto +x. The tolerance
  // absorbs the rounding of the angle's sine and cosine.
  EXPECT_NEAR(g->transform().forward().x, 1, 1e-4);
  // References were in place before Awake.
  EXPECT_EQ(events, (std::vector<std::string>{"Guard.Awake:Player"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
}

TEST_F(SceneData, BrokenFilesGiveOneErrorAndLoadNothing) {
  // The expected text is searched for inside the error, so a case may leave out the file name.
  // Where a path is given it leads from the root to the faulty object, as in A/B for a child.
  struct Case {
    const char* scene;
    const char* expected;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})",
       "scenes/Broken.json: A: NoSuchType: unknown component type"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestGuard", "speeed": 1}]}]})",
       "scenes/Broken.json: A: TestGuard.speeed: unknown field"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestGuard", "speed": "fast"}]}]})",
       "scenes/Broken.json: A: TestGuard.speed: expected a number"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
          {"type": "TestGuard", "target": "Nobody"}]}]}]})",
       "scenes/Broken.json: A/B: TestGuard.target: no object at 'Nobody'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestGuard", "mood": "Sleepy"}]}]})",
       "TestGuard.mood: unknown value"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestGuard", "mood": 7}]}]})",
       "TestGuard.mood: unknown value 7"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestGuard", "eyes": "A"}]},
                       {"name": "B", "components": [{"type": "TestGuard", "partner": "A/C"}]}]})",
       "B: TestGuard.partner: no object at 'A/C'"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "A: colour: unknown object setting"},
      {R"({"objects": [{"name": "A", "layer": "Nowhere"}]})", "A: layer: no such layer"},
      {R"({"objects": [{"name": "A", "layer": 40}]})", "A: layer: no such layer"},
      {R"({"objects": [{"prefab": "prefabs/missing.json"}]})", "cannot load prefab"},
      {R"({"objects": )", "not valid JSON"},
  };
  // Gives the failed loads a current scene to leave alone. Menu holds no Guard, so events stays
  // empty unless a broken scene wakes one.
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  for (const Case& c : cases) {
    // The same file is overwritten for each case, so every load has to read it afresh to reach its
    // own error.
    Write("scenes/Broken.json", c.scene);
    size_t before = AllGameObjects().size();
    const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
    EXPECT_FALSE(error.empty()) << c.scene;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // Also covers objects that were fine themselves: in the case with A and B only B's partner is
    // wrong, yet A must not stay behind either.
    EXPECT_EQ(AllGameObjects().size(), before) << c.scene;
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    EXPECT_TRUE(events.empty());
  }
  // This name is absent from the build list, so the error concerns the list and not a file that
  // could not be read.
  const std::string error2 = testing_support::ErrorText(SceneManager::TryLoadScene("missing"));
  EXPECT_FALSE(error2.empty());
  EXPECT_NE(error2.find("not in the build list"), std::string::npos);
}

TEST_F(SceneData, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  Write("scenes/Level.json", kLevel);
  ASSERT_TRUE(SceneManager::LoadScene("Level"));
  // Fetched before the copy is made, while the scene has a single Guard and the search can have
  // only one result.
  auto* original = FindObjectOfType<Guard>();
  GameObject* copy = Instantiate(original->gameObject(), Vector3{9, 0, 0}, Quaternion::identity());
  auto* g = copy->GetComponent<Guard>();
  ASSERT_NE(g, nullptr);
  EXPECT_NE(g, original);
  EXPECT_FLOAT_EQ(g->speed, 2.5f);
  EXPECT_EQ(g->partner.get(), g);  // inside the tree: the copy
  // The copy's eyes must be its own first child, not the original's Head. The condition keeps a
  // copy without children from being dereferenced, and the comparison then fails against null.
  EXPECT_EQ(&g->eyes->gameObject(),
            copy->transform().GetChild(0) ? &copy->transform().GetChild(0)->gameObject() : nullptr);
  EXPECT_EQ(g->target.get(), GameObject::Find("Player"));  // outside: unchanged
  // The original has no position in the file, so the 9 can only come from the argument to
  // Instantiate.
  EXPECT_NEAR(copy->transform().position().x, 9, 1e-5);
}

TEST_F(SceneData, PrefabInstancesTakeOverridesAndWakeWithTheirReferences) {
  // Inside a prefab, paths start at the prefab's root: the child is "Head" here, where the scene
  // above had to write "Guard/Head".
  Write("prefabs/guard.json", R"({"name": "Guard", "components": [
      {"type": "TestGuard", "speed": 4, "eyes": "Head", "partner": ""}],
      "children": [{"name": "Head"}]})");
  // The component entry under the prefab overrides the prefab's TestGuard field by field. It names
  // count and target, so speed keeps the prefab's 4 while count becomes 7. Its target is a path in
  // the scene, unlike the paths in the prefab file.
  Write("scenes/Level.json", R"({"objects": [
      {"name": "Player"},
      {"prefab": "prefabs/guard.json", "name": "G1", "position": [1, 0, 0],
       "components": [{"type": "TestGuard", "count": 7, "target": "Player"}]}]})");
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Level")));
  // Found under the name the scene gave the instance, which replaces the prefab's own name
  // "Guard".
  auto* g = GameObject::Find("G1")->GetComponent<Guard>();
  EXPECT_FLOAT_EQ(g->speed, 4);
  EXPECT_EQ(g->count, 7);
  EXPECT_EQ(g->eyes->gameObject().name(), "Head");
  EXPECT_EQ(g->partner.get(), g);
  auto prefab = Assets::Get<Prefab>("prefabs/guard.json");
  ASSERT_TRUE(prefab) << prefab.error().Text();
  // The first star opens the result and the second the pointer inside it, so the check above has
  // to come first.
  GameObject* spawned = Instantiate(**prefab, Vector3{0, 0, 5}, Quaternion::identity());
  // G1 in the scene has a Head too. Comparing the parent proves that the spawned object refers to
  // its own child and not to that of another instance.
  EXPECT_EQ(spawned->GetComponent<Guard>()->eyes->gameObject().transform().parent(),
            &spawned->transform());
}

TEST_F(SceneData, NamedOperationsTakeTheirArguments) {
  auto* g = Make("g")->AddComponent<Guard>();
  EXPECT_TRUE(CallOperation(*g, "Shout"));
  EXPECT_EQ(g->said, "shout");
  // An operation with two parameters takes them as one pair, since CallOperation is handed a
  // single argument here.
  EXPECT_TRUE(CallOperation(*g, "Say", std::pair<std::string, std::string>{"a", "b"}));
  EXPECT_EQ(g->said, "ab");
  EXPECT_TRUE(CallOperation(*g, "Add", 5));
  EXPECT_EQ(g->count, 5);
  // Speed starts at 1, so scaling by 3 gives 3.
  EXPECT_TRUE(CallOperation(*g, "Scale", 3));  // an integer where a float is wanted
  EXPECT_FLOAT_EQ(g->speed, 3);
  // A string is not converted to the int that Add takes; the call reports false instead.
  EXPECT_FALSE(CallOperation(*g, "Add", std::string("x")));
  // An unknown name gives false as well, and leaves a line in the log.
  EXPECT_FALSE(CallOperation(*g, "Dance"));
  EXPECT_TRUE(log.Contains("No operation Dance"));
}

TEST_F(SceneData, LoadingUnloadsTheOldSceneButKeepsSurvivors) {
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  GameObject* keeper = Make("Keeper");
  KeepAcrossScenes(keeper);
  std::vector<std::string> seen;
  // Only the address of key matters: it identifies the subscriber, so the same address removes
  // both handlers at the end.
  int key = 0;
  SceneManager::sceneUnloaded().Subscribe(&key, [&](Scene s) { seen.push_back("out:" + s.name); });
  SceneManager::sceneLoaded().Subscribe(&key, [&](Scene s) { seen.push_back("in:" + s.name); });
  Write("scenes/Level.json", kLevel);
  // Loads by build index; 1 is Level in this fixture's list.
  ASSERT_TRUE(SceneManager::LoadScene(1));
  EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  // The order is part of the check: the old scene is announced as gone before the new one is
  // announced as loaded.
  EXPECT_EQ(seen, (std::vector<std::string>{"out:Menu", "in:Level"}));
  // The handlers capture seen by reference, so they must be gone before this test's locals are, or
  // a later load would write to a dead vector.
  SceneManager::sceneUnloaded().Unsubscribe(&key);
  SceneManager::sceneLoaded().Unsubscribe(&key);
}

TEST_F(SceneData, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  Write("scenes/Level.json", kLevel);
  auto op = SceneManager::LoadSceneAsync("Level");
  // Set before the first Step, so no frame can pass in which the scene would be free to activate.
  op->allowSceneActivation = false;
  EXPECT_FALSE(op->isDone());
  // Several frames pass, to show that the load stays at 0.9 and does not slip through later.
  Step(5);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
  EXPECT_TRUE(events.empty());  // built but asleep
  op->allowSceneActivation = true;
  Step(2);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1);
  EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
  // A size of 1 also rules out a second Awake for the one Guard in the scene.
  EXPECT_EQ(events.size(), 1u);
}

namespace {

// A small data asset type, as the item definitions will be.
struct Badge {
  std::string title;
  int points = 0;
};

}  // namespace

// Teaches the asset system to read a Badge. Fields of type shared_ptr to Badge, lists of them and
// Resources::LoadAll all depend on it.
template <>
struct engine::AssetLoader<Badge> {
  static Result<std::shared_ptr<Badge>> Load(const std::filesystem::path& file) {
    auto text = ReadDataFile(file, kMaxDataFileBytes);
    if (!text) return text.error();
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // that the next line can test.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    // The order matters: the discarded check comes first, and contains is false for JSON that is
    // not an object, so a list or a number is refused too.
    if (doc.is_discarded() || !doc.contains("title")) return MakeError("not a badge");
    // Points may be left out and are then 0, as in the iron badge below.
    return std::make_shared<Badge>(Badge{doc["title"], doc.value("points", 0)});
  }
};

namespace {
struct Wearer : Component {
  std::shared_ptr<Badge> badge;
  std::vector<std::shared_ptr<Badge>> spares;
};
ENGINE_REGISTER_COMPONENT(Wearer, "TestWearer") {
  t.Field("badge", &Wearer::badge).Field("spares", &Wearer::spares);
}
}  // namespace

TEST_F(SceneData, AssetFieldsAndResourcesShareOneLoadedCopy) {
  std::filesystem::create_directories(dir / "Resources/Badges");
  // The prefixes make name order differ from the order of writing: gold is written first but must
  // come second in LoadAll.
  Write("Resources/Badges/b_gold.json", R"({"title": "Gold", "points": 3})");
  Write("Resources/Badges/a_iron.json", R"({"title": "Iron"})");
  Write("Resources/Badges/c_broken.json", R"({"points": 1})");
  Write("Resources/Badges/notes.txt", "not an asset");
  Write("scenes/Level.json", R"({"objects": [{"name": "W", "components": [{"type": "TestWearer",
      "badge": "Resources/Badges/b_gold.json", "spares": ["Resources/Badges/a_iron.json", null]}]}]})");
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Level")));
  auto* w = FindObjectOfType<Wearer>();
  EXPECT_EQ(w->badge->points, 3);
  ASSERT_EQ(w->spares.size(), 2u);
  // A null in the list keeps its place as an empty pointer, so the positions of the other entries
  // do not shift.
  EXPECT_EQ(w->spares[1], nullptr);

  auto all = Resources::LoadAll<Badge>("Badges");
  ASSERT_EQ(all.size(), 2u);  // name order, the broken one logged and skipped
  EXPECT_EQ(all[0]->title, "Iron");
  // Compares addresses, not contents: the scene's field and the folder scan must give the same
  // object, not two equal ones.
  EXPECT_EQ(all[1].get(), w->badge.get());
  EXPECT_TRUE(log.Contains("c_broken.json: not a badge"));

  Write("scenes/Broken.json", R"({"objects": [{"name": "W", "components": [{"type": "TestWearer",
      "badge": "Resources/Badges/c_broken.json"}]}]})");
  // The same broken file that LoadAll only logs and skips is fatal here, because a field names it
  // directly.
  const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
  EXPECT_FALSE(error.empty());
  EXPECT_NE(error.find("W: TestWearer.badge: cannot load"), std::string::npos);
}
