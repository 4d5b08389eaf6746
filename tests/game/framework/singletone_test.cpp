#include <fstream>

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

class Singletones : public WorldTest {
 protected:
  Singletones() : dir(testing_support::FreshTempDir("single")) {
    Application::dataPath(dir);
    Assets::Clear();
    Hub::inits = 0;
    Listener::pings = 0;
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "build.json") << R"({"scenes": ["Menu", "Game"]})";
    std::ofstream(dir / "scenes/Menu.json") << R"({"objects": [{"name": "M"}]})";
    std::ofstream(dir / "scenes/Game.json") << R"({"objects": [
        {"name": "First", "components": [{"type": "TestHub"}]},
        {"name": "Second", "components": [{"type": "TestHub"}, {"type": "UpdateEngine"}]}]})";
  }
  ~Singletones() override {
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
  u->managedNotBehaviourBases.resize(2);
  Step(3);
  EXPECT_EQ(u->frameCallbacks(), 0);
}
