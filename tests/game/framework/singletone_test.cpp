/*
 * Checks the one-instance rule of Singletone: the first component to wake takes the slot, and a
 * later one takes its whole object out of the world. Hub is the singleton under test and counts
 * its set-ups, Listener hangs on its static event, and LifeRecorder shows whether neighbours of a
 * duplicate ever ran. The fixture writes three small scenes to a temporary directory and points
 * the application there, so duplicates arrive through scene loading as well as through
 * AddComponent. The counters are static and outlive a test, so they have to be reset before use.
 */
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/assets.h"
#include "engine/data/register.h"
#include "engine/data/scene_manager.h"
#include "game/framework/singletone.h"
#include "game/framework/update_engine.h"
#include "support/world_fixture.h"

using namespace engine;
using game::Singletone;
using testing_support::WorldTest;

namespace {

// inits counts instances that were set up as the singleton; a duplicate must not add to it. The
// event is static and would keep its subscribers across scenes if ResetStaticFields did not clear
// it.
struct Hub : Singletone<Hub> {
  static inline Event<> e_Ping;
  static inline int inits = 0;
  void AwakeInit() override { ++inits; }
  void ResetStaticFields() override { e_Ping.Clear(); }
};
ENGINE_REGISTER_COMPONENT(Hub, "TestHub") {}

struct Listener : Component {
  static inline int pings = 0;
  void OnEnable() override { Hub::e_Ping.Subscribe(this, &Listener::Ping); }
  void OnDisable() override { Hub::e_Ping.Unsubscribe(this, &Listener::Ping); }
  void Ping() { ++pings; }
};

// Notes every callback of a component that shares an object with a duplicate.
struct LifeRecorder : Component {
  // Static, so the notes survive the components that made them. The fixture does not clear the
  // list, so a test that reads it has to do so first.
  static inline std::vector<std::string> calls;
  void Awake() override { calls.push_back(name() + ".Awake"); }
  void OnEnable() override { calls.push_back(name() + ".OnEnable"); }
  void Start() override { calls.push_back(name() + ".Start"); }
  void Update() override { calls.push_back(name() + ".Update"); }
};
ENGINE_REGISTER_COMPONENT(LifeRecorder, "TestLifeRecorder") {}

// Runs its work once, in its first Update.
struct InFrame : Component {
  std::function<void()> work;
  void Update() override {
    // The exchange empties work before the call, so it runs once. The function then lives in a
    // temporary, which matters because the work may load a scene and destroy this component while
    // it is still running.
    if (work) std::exchange(work, {})();
  }
};

class Singletones : public WorldTest {
 protected:
  Singletones() : dir(testing_support::FreshTempDir("single")) {
    Application::dataPath(dir);
    Assets::Clear();
    Hub::inits = 0;
    Listener::pings = 0;
    std::filesystem::create_directories(dir / "scenes");
    // The directory has to exist by now, since a file stream does not create it. Each stream is a
    // temporary that closes at the end of its statement, so the files are complete before a scene
    // is loaded.
    std::ofstream(dir / "build.json") << R"({"scenes": ["Menu", "Game", "Dupes"]})";
    std::ofstream(dir / "scenes/Menu.json") << R"({"objects": [{"name": "M"}]})";
    // The second object also carries an UpdateEngine, to show that an unrelated component goes
    // along with the duplicate.
    std::ofstream(dir / "scenes/Game.json") << R"({"objects": [
        {"name": "First", "components": [{"type": "TestHub"}]},
        {"name": "Second", "components": [{"type": "TestHub"}, {"type": "UpdateEngine"}]}]})";
    // Duplicates before and after other components, with a child.
    std::ofstream(dir / "scenes/Dupes.json") << R"({"objects": [
        {"name": "First", "components": [{"type": "TestHub"}]},
        {"name": "Before", "components": [{"type": "TestLifeRecorder"}, {"type": "TestHub"}],
         "children": [{"name": "Child", "components": [{"type": "TestLifeRecorder"}]}]},
        {"name": "After", "components": [{"type": "TestHub"}, {"type": "TestLifeRecorder"}]}]})";
  }
  ~Singletones() override {
    // The data path is a global setting, so it goes back to the default before the directory is
    // deleted.
    Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

}  // namespace

TEST_F(Singletones, FirstRegistersAndADuplicateTakesItsWholeObjectAway) {
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Game")));
  ASSERT_NE(Hub::Instance(), nullptr);
  EXPECT_EQ(Hub::Instance()->gameObject().name(), "First");
  EXPECT_EQ(Hub::inits, 1);
  Step();
  EXPECT_EQ(GameObject::Find("Second"), nullptr);
  EXPECT_EQ(FindObjectOfType<game::UpdateEngine>(), nullptr);
}

TEST_F(Singletones, UnloadEmptiesTheSlotAndTheStaticEvents) {
  ASSERT_TRUE(SceneManager::LoadScene("Game"));
  GameObject* l = Make("listener");
  l->AddComponent<Listener>();
  Hub::e_Ping.Raise();
  EXPECT_EQ(Listener::pings, 1);
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  EXPECT_EQ(Hub::Instance(), nullptr);
  EXPECT_FALSE(Hub::e_Ping.HasSubscribers());
  // Back in the game scene: the first visit's subscribers are not called.
  ASSERT_TRUE(SceneManager::LoadScene("Game"));
  // The count stays at 1 because the listener of the first visit is no longer subscribed, while
  // inits reaches 2 with one set-up per visit.
  Hub::e_Ping.Raise();
  EXPECT_EQ(Listener::pings, 1);
  EXPECT_NE(Hub::Instance(), nullptr);
  EXPECT_EQ(Hub::inits, 2);
}

TEST_F(Singletones, SlotReadsNoneOnceItsComponentIsDestroyed) {
  GameObject* go = Make("hub");
  go->AddComponent<Hub>();
  DestroyImmediate(go);
  EXPECT_EQ(Hub::Instance(), nullptr);
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));  // no call into the dead component
}

TEST_F(Singletones, UpdateEngineDoesNothingWithOrWithoutItsLists) {
  auto* u = Make("u")->AddComponent<game::UpdateEngine>();
  EXPECT_EQ(u->a, 3);
  // The list is filled before the frames run, so an engine that walked it would have something to
  // meet.
  u->managedNotBehaviourBases.resize(2);
  Step(3);
  EXPECT_EQ(u->frameCallbacks(), 0);
}

TEST_F(Singletones, ADuplicateAndItsObjectRunNothingButTheirRemoval) {
  struct Case {
    const char* name;
    std::function<void()> load;
  };
  // Three ways to reach the same scene; the checks after the load are shared.
  const Case cases[] = {
      {"loaded outside a frame", [] { EXPECT_TRUE(SceneManager::LoadScene("Dupes")); }},
      {"loaded during a frame",
       [this] {
         Make("loader")->AddComponent<InFrame>()->work = [] {
           EXPECT_TRUE(SceneManager::LoadScene("Dupes"));
         };
         Step();
       }},
      {"loaded in the background",
       [this] {
         SceneManager::LoadSceneAsync("Dupes");
         // A background load needs frames to finish, so the active scene is checked after them.
         Step(3);
         EXPECT_EQ(SceneManager::GetActiveScene().name, "Dupes");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Going through Menu unloads the hub of the previous case, which would otherwise make First
    // the duplicate. The counters are reset only after that.
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    Hub::inits = 0;
    LifeRecorder::calls.clear();
    c.load();
    EXPECT_EQ(GameObject::Find("Before"), nullptr);
    EXPECT_EQ(GameObject::Find("After"), nullptr);
    Step(2);
    EXPECT_TRUE(LifeRecorder::calls.empty()) << LifeRecorder::calls.front();
    EXPECT_TRUE(FindObjectsOfType<LifeRecorder>(true).empty());
    EXPECT_EQ(FindObjectsOfType<Hub>(true).size(), 1u);
    EXPECT_EQ(Hub::inits, 1);
    ASSERT_NE(Hub::Instance(), nullptr);
    EXPECT_EQ(Hub::Instance()->gameObject().name(), "First");
  }
}

TEST_F(Singletones, ADuplicateAddedToAnAwakeObjectTakesItAway) {
  GameObject* first = Make("first");
  first->AddComponent<Hub>();
  GameObject* other = Make("other");
  other->AddComponent<LifeRecorder>();
  // Drops the notes made while the recorder was added, so that only callbacks after the
  // duplicate's arrival count.
  LifeRecorder::calls.clear();
  // The Ref can be asked after the object is destroyed; the plain pointer could not.
  Ref<GameObject> gone(other);
  other->AddComponent<Hub>();
  Step();
  EXPECT_FALSE(gone);
  EXPECT_TRUE(LifeRecorder::calls.empty()) << LifeRecorder::calls.front();
  EXPECT_EQ(Hub::inits, 1);
}
