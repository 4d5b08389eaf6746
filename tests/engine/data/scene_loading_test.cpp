/*
 * Starts scene loads that overlap, fail or come from inside a frame or an event handler, and
 * checks which scene is left. SceneMark records the scene an object came from and whether it woke,
 * while InFrame runs a piece of work inside an Update. The fixture writes the scene files, loads
 * Start and clears the wake list, so each test begins in a known scene. Loader adds an event whose
 * first handler replaces the scene while the event is still being raised.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/data/register.h"
#include "engine/data/scene_manager.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

// Marks the objects of one scene; counts the ones that ever woke.
struct SceneMark : Component {
  // Static, so it outlasts both the objects and the tests; the fixture and the case loop clear it
  // by hand.
  static inline std::vector<std::string> woke;
  std::string scene;
  void Awake() override { woke.push_back(scene); }
};
ENGINE_REGISTER_COMPONENT(SceneMark, "TestSceneMark") {
  t.Field("scene", &SceneMark::scene);
}

// Runs its work once, in its first Update: code that loads from inside a frame.
struct InFrame : Component {
  std::function<void()> work;
  void Update() override {
    // The work is moved out and the member emptied before the call. It therefore runs once, and
    // the function stays alive as a temporary even if the load it starts destroys this component.
    if (work) std::exchange(work, {})();
  }
};

class SceneLoads : public testing_support::SceneFileTest {
 protected:
  SceneLoads() : SceneFileTest(R"({"scenes": ["Start", "A", "B", "Broken"]})") {
    SceneMark::woke.clear();
    // Each file has one root named after its scene, carrying a mark with the same name, and a
    // child. A lookup by name or by mark therefore tells which scene is present.
    for (const char* name : {"Start", "A", "B"})
      Write(std::string("scenes/") + name + ".json",
            std::string(R"({"objects": [{"name": ")") + name +
                R"(", "components": [{"type": "TestSceneMark", "scene": ")" + name +
                R"("}], "children": [{"name": "Child"}]}]})");
    Write("scenes/Broken.json",
          R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    // An EXPECT because an ASSERT returns from its function, which a constructor does not allow.
    EXPECT_TRUE(SceneManager::LoadScene("Start"));
    // Loading Start has just woken its mark; clearing again leaves only what the test itself
    // wakes.
    SceneMark::woke.clear();
  }
  // Runs `work` inside the next frame.
  void DuringAFrame(std::function<void()> work) {
    // The work is in place before Step, so that frame's Update finds it. Step finishes before this
    // returns, which is why callers may capture their locals by reference.
    Make("in frame")->AddComponent<InFrame>()->work = std::move(work);
    Step();
  }
  // The scenes whose marks exist, awake or asleep.
  static std::vector<std::string> MarkedScenes() {
    std::vector<std::string> out;
    // The argument true includes objects that are not active, so a scene built but still held
    // would show up here.
    for (SceneMark* m : FindObjectsOfType<SceneMark>(true)) out.push_back(m->scene);
    return out;
  }
};

}  // namespace

// Each case ends with B requested last, so the checks after it are shared: B is active, its mark
// is the only one, and the log explains what became of A.
TEST_F(SceneLoads, OverlappingLoadsEachBuildTheirOwnSceneAndTheLatestRequestWins) {
  using Op = std::shared_ptr<AsyncOperation>;
  struct Case {
    const char* name;
    std::function<Op()> run;  // returns the load that must lose, if any
    const char* logLine;
  };
  const Case cases[] = {
      {"a load now while an asynchronous one is held",
       [this] {
         Op held = SceneManager::LoadSceneAsync("A");
         // Keeps A built but asleep at 0.9, so the request for B arrives while A is still pending.
         held->allowSceneActivation = false;
         Step(3);
         EXPECT_FLOAT_EQ(held->progress(), 0.9f);
         EXPECT_TRUE(SceneManager::LoadScene("B"));
         return held;
       },
       "scenes/A.json: cancelled: scene 'B' was requested after it"},
      {"a load during a frame while an asynchronous one is held",
       [this] {
         Op held = SceneManager::LoadSceneAsync("A");
         held->allowSceneActivation = false;
         Step(3);
         DuringAFrame([] { EXPECT_TRUE(SceneManager::LoadScene("B")); });
         return held;
       },
       "scenes/A.json: cancelled: scene 'B' was requested after it"},
      {"two asynchronous loads started in one frame",
       [this] {
         Op first, second;
         // Both requests fall in one Update, so neither has had a frame to itself before the other
         // arrives.
         DuringAFrame([&] {
           first = SceneManager::LoadSceneAsync("A");
           second = SceneManager::LoadSceneAsync("B");
         });
         Step(3);
         EXPECT_TRUE(second->isDone());
         EXPECT_FALSE(second->failed());
         return first;
       },
       "scenes/A.json: cancelled: scene 'B' was requested after it and activates in the same "
       "frame"},
      {"a held load and a later one allowed at once",
       [this] {
         Op held = SceneManager::LoadSceneAsync("A");
         held->allowSceneActivation = false;
         Step();
         // The returned operation is dropped; the load must go on without a holder.
         SceneManager::LoadSceneAsync("B");
         Step(3);
         // Permission comes only after B has had three frames, and must not bring A back.
         held->allowSceneActivation = true;
         return held;
       },
       "scenes/A.json: cancelled: scene 'B' was requested after it"},
      {"a load during a frame and an asynchronous one after it",
       [this] {
         Op later;
         DuringAFrame([&] {
           // Reports true although A is only queued until the frame allows it; B then waits behind
           // it.
           EXPECT_TRUE(SceneManager::LoadScene("A"));
           later = SceneManager::LoadSceneAsync("B");
         });
         Step(3);
         EXPECT_TRUE(later->isDone());
         EXPECT_FALSE(later->failed());
         // Nothing loses here: A activates first and B replaces it, so A's mark may wake and the
         // check on woke is skipped.
         return Op();
       },
       "Scene load of 'B' stays queued: 'A' was requested before it and activates first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SceneManager::LoadScene("Start"));
    SceneMark::woke.clear();
    // Cleared for each case, because several share the same log line and it must be counted
    // exactly once.
    log.Clear();
    Op loser = c.run();
    // Extra frames give a leftover load the chance to activate wrongly before the checks.
    Step(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
    EXPECT_EQ(MarkedScenes(), (std::vector<std::string>{"B"}));
    for (SceneMark* m : FindObjectsOfType<SceneMark>(true))
      EXPECT_EQ(m->gameObject().scene(), SceneManager::GetActiveScene().handle);
    EXPECT_EQ(GameObject::Find("Start"), nullptr);
    if (loser) {
      EXPECT_TRUE(loser->isDone());
      EXPECT_TRUE(loser->failed());
      EXPECT_NE(loser->error().Text().find("cancelled"), std::string::npos);
      // A cancelled scene never woke.
      EXPECT_EQ(SceneMark::woke, (std::vector<std::string>{"B"}));
    }
    EXPECT_EQ(log.Count(c.logLine), 1) << c.logLine;
  }
}

TEST_F(SceneLoads, ABrokenSceneIsRefusedWithItsErrorInsideAFrameAsOutside) {
  const std::string outside = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
  EXPECT_NE(outside.find("scenes/Broken.json: X: Nope: unknown component type"), std::string::npos)
      << outside;
  std::string inside;
  // Starts as true so that the check below fails if the work never ran.
  bool result = true;
  DuringAFrame([&] {
    result = SceneManager::LoadScene("Broken");
    inside = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
  });
  EXPECT_FALSE(result);
  EXPECT_EQ(inside, outside);
  // One more frame shows that the refused load was not left in a queue.
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
  EXPECT_NE(GameObject::Find("Start"), nullptr);
}

TEST_F(SceneLoads, AMissingBuildIndexIsReportedAsGiven) {
  // The build list has four scenes, indices 0 to 3, so 4 is the first one past the end.
  for (int index : {-1, 4, 1000}) {
    SCOPED_TRACE(index);
    const std::string expected = "No scene at build index " + std::to_string(index);
    EXPECT_EQ(testing_support::ErrorText(SceneManager::TryLoadScene(index)), expected);
    auto op = SceneManager::LoadSceneAsync(index);
    // Checked without a Step: a bad index fails at once instead of in a later frame.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(op->error().Text(), expected);
  }
}

namespace {

// Subscribers of one raise: the first loads another scene at once, which
// takes the second (a scene object) away before its turn.
struct Loader : Component {
  static inline Event<> e_Go;
  static inline std::vector<std::string> heard;
  // Subscribing follows the enabled state, so an object taken away with its scene also leaves the
  // static event, which outlives it.
  void OnEnable() override { e_Go.Subscribe(this, &Loader::Go); }
  void OnDisable() override { e_Go.Unsubscribe(this, &Loader::Go); }
  void Go() {
    heard.push_back(name());
    if (name() == "loader") {
      // The load happens in the middle of Raise, so the subscriber in Start is destroyed while the
      // event still has it ahead.
      EXPECT_TRUE(SceneManager::LoadScene("A"));
    }
  }
};

}  // namespace

TEST_F(SceneLoads, ASubscriberGoneWithTheSceneThatAHandlerReplacedIsNotCalled) {
  Loader::heard.clear();
  // This object subscribes before the one in Start and so hears the event first. It also has to
  // survive the load, as its own handler is still running.
  GameObject* keeper = Make("loader");
  KeepAcrossScenes(keeper);
  keeper->AddComponent<Loader>();
  GameObject::Find("Start")->AddComponent<Loader>();
  Loader::e_Go.Raise();
  EXPECT_EQ(Loader::heard, (std::vector<std::string>{"loader"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
  // A kept object does not go with a scene change, so the test removes it itself.
  DestroyImmediate(keeper);
}
