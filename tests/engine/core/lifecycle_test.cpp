/*
 * Pins down the order in which the world calls components and services, from creation through the
 * phases of a frame to destruction. Recorder components and small services append a word to one
 * shared list at each callback, and the tests compare that list with the expected sequence. Many
 * tests clear the list after setting up, so that only the calls under test remain. A change to the
 * frame loop that moves, adds or drops a callback shows up here as a different list.
 */
#include <string>
#include <vector>

#include "support/world_fixture.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// One list for components and services alike, so their relative order is kept. It outlives a test,
// which is why the fixture's constructor clears it.
std::vector<std::string> calls;

struct Recorder : Component {
  std::string id = "r";
  void Awake() override { calls.push_back(id + ".Awake"); }
  void OnEnable() override { calls.push_back(id + ".OnEnable"); }
  void Start() override { calls.push_back(id + ".Start"); }
  void FixedUpdate() override { calls.push_back(id + ".FixedUpdate"); }
  void Update() override { calls.push_back(id + ".Update"); }
  void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

// Marks where the service phases fall between the component callbacks of a frame.
struct Hooks : Service {
  explicit Hooks(World&) {}
  void OnFixedStep() override { calls.push_back("physics"); }
  void OnInput() override { calls.push_back("input"); }
  void OnAnimate() override { calls.push_back("animate"); }
  void OnDraw() override { calls.push_back("draw"); }
};

class Lifecycle : public WorldTest {
 protected:
  Lifecycle() {
    calls.clear();
    // A fixed step as long as one frame gives one FixedUpdate per frame, so the expected lists can
    // name it once.
    Time::fixedDeltaTime(1.0f / 60.0f);
  }
};

}  // namespace

TEST_F(Lifecycle, OneFrameRunsEveryPhaseInOrder) {
  world.GetService<Hooks>();
  Make("a")->AddComponent<Recorder>();
  // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first step.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  calls.clear();
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "physics", "input",
                                             "r.Update", "animate", "r.LateUpdate", "draw"}));
}

TEST_F(Lifecycle, InactiveObjectWakesAtFirstActivation) {
  GameObject* parent = Make("parent");
  parent->SetActive(false);
  // The child itself is not switched off. It is inactive only through its parent, and that is
  // enough to hold back Awake.
  GameObject* child = Make("child", parent);
  child->AddComponent<Recorder>();
  Step();
  EXPECT_TRUE(calls.empty());
  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(Lifecycle, DisabledComponentStartsOnlyOnceEnabled) {
  auto* r = Make("a")->AddComponent<Recorder>();
  r->enabled(false);
  calls.clear();
  Step();
  // The message is built only when the check fails, so front() is not reached on an empty list.
  EXPECT_TRUE(calls.empty()) << calls.front();
  r->enabled(true);
  Step();
  EXPECT_EQ(calls.front(), "r.OnEnable");
  EXPECT_EQ(calls[1], "r.Start");
}

TEST_F(Lifecycle, DeactivationCallsOnDisableDownTheHierarchy) {
  GameObject* a = Make("a");
  GameObject* b = Make("b", a);
  a->AddComponent<Recorder>()->id = "a";
  b->AddComponent<Recorder>()->id = "b";
  calls.clear();
  a->SetActive(false);
  // The parent is told before the child. Below, b is inactive in the hierarchy while its own
  // switch is still on, so reactivating a would bring it back.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "b.OnDisable"}));
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(b->activeSelf());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* a = Make("a");
  a->AddComponent<Recorder>();
  Ref<GameObject> ref(a);
  Step();
  calls.clear();
  Destroy(a);
  EXPECT_TRUE(ref);
  // The doomed object still gets this whole frame, and OnDisable and OnDestroy follow after
  // LateUpdate. Start is missing from the list because it ran in the earlier step.
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate",
                                             "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingAParentEndsItsChildrenAndTheirRefs) {
  GameObject* a = Make("a");
  GameObject* b = Make("b", a);
  auto* rb = b->AddComponent<Recorder>();
  Ref<Recorder> ref(rb);
  Ref<Transform> childTransform(&b->transform());
  // No step is needed: the refs to the child's component and transform are empty as soon as this
  // returns.
  DestroyImmediate(a);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childTransform);
  EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(Lifecycle, DestroyedComponentLeavesItsObject) {
  GameObject* a = Make("a");
  auto* r = a->AddComponent<Recorder>();
  Destroy(r);
  Step();
  EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(a->GetComponent<Transform>(), nullptr);
}

TEST_F(Lifecycle, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
  Make("a")->AddComponent<Recorder>();
  Time::fixedDeltaTime(0.02f);
  Step();  // Start, then steps for the first 1/60 s
  calls.clear();
  // One second at 0.02 s a step is 50 fixed steps. Frames of 1/60 s do not line up with them, so
  // one more or less is accepted.
  StepSeconds(1.0);
  auto fixed = std::count(calls.begin(), calls.end(), "r.FixedUpdate");
  EXPECT_NEAR(static_cast<double>(fixed), 50.0, 1.0);
  calls.clear();
  Time::timeScale(0);
  // Update still runs in each of the 30 frames, with a delta time of zero; only the fixed steps
  // stop.
  Step(30);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.FixedUpdate"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Update"), 30);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
  EXPECT_GT(Time::unscaledDeltaTime(), 0);
}

TEST_F(Lifecycle, ComponentWithoutFrameHooksIsNotScheduled) {
  struct Quiet : Component {};
  auto* q = Make("q")->AddComponent<Quiet>();
  EXPECT_EQ(q->frameCallbacks(), 0);
  auto* r = Make("r")->AddComponent<Recorder>();
  // Recorder overrides Awake, Start and others as well, but the mask holds just the three
  // callbacks that recur with the frames.
  EXPECT_EQ(r->frameCallbacks(), kUpdate | kFixedUpdate | kLateUpdate);
}

namespace {

// Services that note their name in each phase; `Spawner` makes another
// service while a pass runs.
template <ServicePlace P, char Name>
struct Placed : Service {
  static constexpr ServicePlace kPlace = P;
  explicit Placed(World&) {}
  void OnAnimate() override { calls.push_back(std::string(1, Name)); }
  void OnEndFrame() override { calls.push_back(std::string("end ") + Name); }
};
using Nav = Placed<ServicePlace::Navigation, 'n'>;
using Anim = Placed<ServicePlace::Animation, 'a'>;
using Audio = Placed<ServicePlace::Audio, 'u'>;
using Render = Placed<ServicePlace::Render, 'r'>;
// Declares no kPlace and ends up behind the placed services. It has no OnEndFrame either, so it
// leaves no "end" entry.
struct Unplaced : Service {
  explicit Unplaced(World&) {}
  void OnAnimate() override { calls.push_back("x"); }
};
struct Spawner : Service {
  static constexpr ServicePlace kPlace = ServicePlace::Interface;
  explicit Spawner(World& w) : world(w) {}
  void OnAnimate() override {
    calls.push_back("s");
    world.GetService<Nav>();     // before this one in the order: from the next pass
    world.GetService<Render>();  // after it: in this pass already
  }
  World& world;
};

}  // namespace

TEST_F(Lifecycle, ServicesRunInTheirFixedPlaceWhicheverWasUsedFirst) {
  // The services are made in nearly the reverse of the order expected below, so running them in
  // order of first use would fail.
  world.GetService<Unplaced>();
  world.GetService<Audio>();
  world.GetService<Anim>();
  world.GetService<Nav>();
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"n", "a", "u", "x", "end n", "end a", "end u"}));
}

TEST_F(Lifecycle, ServiceMadeDuringAPassKeepsThePassInOrder) {
  world.GetService<Anim>();
  world.GetService<Spawner>();
  Step();
  // Nav is made too late for this animate pass but in time for the end of the frame, so "end n"
  // appears without an "n" before it. From the next frame on, both are there.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "s", "r", "end n", "end a", "end r"}));
  calls.clear();
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"n", "a", "s", "r", "end n", "end a", "end r"}));
}
