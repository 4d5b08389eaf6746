/*
 * Checks coroutine routines and timed calls that components own: when they start, when each kind
 * of wait resumes, and what ends them. A routine runs up to its first wait inside StartRoutine,
 * and the scheduler resumes it during later steps. Its life is tied to its object, so deactivating
 * or destroying the object ends it, while disabling the component does not. Components write to
 * logs that the tests compare, and the scheduler's counts show that nothing is left behind.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "support/world_fixture.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

struct Sleeper : Component {
  std::vector<std::string> log;
  bool flag = false;
  Routine Sequence() {
    log.push_back("begin");
    co_await Wait::NextFrame();
    log.push_back("frame " + std::to_string(Time::frameCount()));
    co_await Wait::Seconds(0.5);
    log.push_back("half second");
    // The predicate holds only a pointer to the component. One that owned something would not
    // compile, as the last test of the file shows.
    co_await Wait::Until([this] { return flag; });
    log.push_back("flag");
  }
  Routine Child() {
    co_await Wait::Seconds(0.25);
    log.push_back("child done");
  }
  Routine Parent() {
    // The child is started as a routine of its own on the same component, and the parent waits on
    // its handle.
    co_await StartRoutine(Child());
    log.push_back("parent resumed");
  }
  Routine RealTime() {
    co_await Wait::RealSeconds(0.5);
    log.push_back("real");
  }
  Routine EndOfFrame() {
    co_await Wait::EndOfFrame();
    log.push_back("end of frame");
  }
};

struct Late : Component {
  std::vector<std::string>* log = nullptr;
  void LateUpdate() override { log->push_back("late"); }
};

using Routines = WorldTest;

// True if Wait::Until accepts a predicate of type F. A refusal thus becomes a value that can be
// asserted instead of an error that stops the build.
template <class F>
concept WaitsUntil = requires(F f) {
  Wait::Until(std::move(f));
};
template <class F>
concept WaitsWhile = requires(F f) {
  Wait::While(std::move(f));
};

}  // namespace

TEST_F(Routines, WaitsResumeInOrderAndNeverInTheFrameTheyBegan) {
  auto* s = Make("s")->AddComponent<Sleeper>();
  s->StartRoutine(s->Sequence());
  // The first part has already run, before any frame.
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
  Step();
  EXPECT_EQ(s->log.back(), "frame 1");
  // The half second began in the step above, so 0.4 s is too short; the 0.2 s that follow bring it
  // to 0.6 s.
  StepSeconds(0.4);
  EXPECT_EQ(s->log.back(), "frame 1");
  StepSeconds(0.2);
  EXPECT_EQ(s->log.back(), "half second");
  Step(3);
  EXPECT_EQ(s->log.back(), "half second");
  s->flag = true;
  Step();
  EXPECT_EQ(s->log.back(), "flag");
}

TEST_F(Routines, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeOnesDoNot) {
  auto* s = Make("s")->AddComponent<Sleeper>();
  s->StartRoutine(s->Sequence());
  s->StartRoutine(s->RealTime());
  // This step takes Sequence past its one-frame wait, so it is inside the half-second wait when
  // time stops.
  Step();
  Time::timeScale(0);
  StepSeconds(2);
  EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "real"), 1);
  EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "half second"), 0);
  Time::timeScale(1);
  StepSeconds(0.6);
  EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "half second"), 1);
}

TEST_F(Routines, DeactivationEndsRoutinesForGood) {
  GameObject* go = Make("s");
  auto* s = go->AddComponent<Sleeper>();
  s->StartRoutine(s->Sequence());
  go->SetActive(false);
  // The routine is ended at once, not paused: it is gone before any step, and reactivating the
  // object does not bring it back.
  EXPECT_EQ(world.scheduler().count(), 0u);
  go->SetActive(true);
  StepSeconds(2);
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
}

TEST_F(Routines, DisablingTheComponentKeepsItsRoutines) {
  auto* s = Make("s")->AddComponent<Sleeper>();
  s->StartRoutine(s->Sequence());
  // Only the component is switched off and its object stays active, so the routine goes on.
  s->enabled(false);
  Step();
  EXPECT_EQ(s->log.back(), "frame 1");
}

TEST_F(Routines, DestroyedOwnerNeverResumes) {
  GameObject* go = Make("s");
  auto* s = go->AddComponent<Sleeper>();
  s->StartRoutine(s->Sequence());
  Destroy(go);
  Step();
  EXPECT_EQ(world.scheduler().count(), 0u);
  StepSeconds(1);  // would touch freed memory under the sanitizer if it resumed
}

TEST_F(Routines, StopRoutineByHandleAndAwaitingAnotherRoutine) {
  auto* s = Make("s")->AddComponent<Sleeper>();
  RoutineHandle h = s->StartRoutine(s->Sequence());
  // Sequence wrote "begin" while it was being started, so that entry stays in the log although the
  // routine is stopped here.
  s->StopRoutine(h);
  s->StartRoutine(s->Parent());
  StepSeconds(0.5);
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin", "child done", "parent resumed"}));
}

TEST_F(Routines, EndOfFrameComesAfterLateUpdate) {
  GameObject* go = Make("s");
  auto* s = go->AddComponent<Sleeper>();
  go->AddComponent<Late>()->log = &s->log;
  // Runs the setup frame first and then clears the log, so the list below holds the entries of a
  // single frame.
  Step();
  s->log.clear();
  s->StartRoutine(s->EndOfFrame());
  Step();
  EXPECT_EQ(s->log, (std::vector<std::string>{"late", "end of frame"}));
}

TEST_F(Routines, DelayedAndRepeatingCallsRunOnGameTimeAndCancel) {
  auto* s = Make("s")->AddComponent<Sleeper>();
  int once = 0, repeats = 0;
  s->Invoke([&] { ++once; }, 0.5f);
  TimerHandle rep = s->InvokeRepeating([&] { ++repeats; }, 0.1f, 0.1f);
  EXPECT_EQ(world.scheduler().timerCount(), 2u);
  StepSeconds(1.0);
  EXPECT_EQ(once, 1);
  // One call each 0.1 s makes about 10 in a second, with one either way for where the frames fall.
  EXPECT_NEAR(repeats, 10, 1);
  EXPECT_EQ(world.scheduler().timerCount(), 1u);  // the spent call is gone, the repeat stays
  s->CancelInvoke(rep);
  EXPECT_EQ(world.scheduler().timerCount(), 0u);
  int before = repeats;
  StepSeconds(1.0);
  EXPECT_EQ(repeats, before);
}

namespace {

// A routine that ends its own run before its first wait, in one of the ways
// a game script does.
struct SelfEnder : Component {
  std::vector<std::string> log;
  int how = 0;
  Routine Run() {
    log.push_back("begin");
    // This happens while the routine itself is running, so the code goes on to the wait below. The
    // run has to end there and not resume.
    if (how == 0) gameObject().SetActive(false);
    if (how == 1) StopAllRoutines();
    co_await Wait::NextFrame();
    log.push_back("after the wait");
  }
};

// Child and parent routines on two components of one object: the child's
// component comes first, so it is stopped first when the object goes.
struct ChildHolder : Component {
  RoutineHandle child;
  // Far longer than the few frames the tests run, so the child does not finish by itself and only
  // ending it could wake a waiter.
  Routine Child() { co_await Wait::Seconds(10); }
};
std::vector<std::string> parentLog;  // outlives a destroyed ParentHolder
struct ParentHolder : Component {
  Routine Parent(RoutineHandle child) {
    co_await child;
    parentLog.push_back("parent resumed");
  }
};

}  // namespace

TEST_F(Routines, RoutineThatEndsItsOwnRunBeforeItsFirstWaitStops) {
  const char* ways[] = {"deactivates its object", "stops all routines"};
  for (int how = 0; how < 2; ++how) {
    SCOPED_TRACE(ways[how]);
    GameObject* go = Make("s");
    auto* s = go->AddComponent<SelfEnder>();
    s->how = how;
    s->StartRoutine(s->Run());
    // With the object active again, a routine that had wrongly survived would get its chance to
    // resume in the steps below.
    if (how == 0) go->SetActive(true);
    Step(3);
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(world.scheduler().count(), 0u);
    DestroyImmediate(go);
  }
}

TEST_F(Routines, WaiterNeverResumesAfterItsObjectWent) {
  struct Case {
    const char* name;
    void (*end)(GameObject*);
  };
  const Case cases[] = {
      {"deactivated", [](GameObject* go) { go->SetActive(false); }},
      {"destroyed now", [](GameObject* go) { DestroyImmediate(go); }},
      {"destroyed at the end of the frame", [](GameObject* go) { Destroy(go); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = Make("pair");
    auto* holder = go->AddComponent<ChildHolder>();
    auto* parent = go->AddComponent<ParentHolder>();
    parentLog.clear();
    holder->child = holder->StartRoutine(holder->Child());
    parent->StartRoutine(parent->Parent(holder->child));
    Step();
    // Tells afterwards whether the object still exists. It does when it was only deactivated, and
    // must then be removed before the next case.
    Ref<GameObject> kept(go);
    c.end(go);
    Step(2);
    EXPECT_TRUE(parentLog.empty());
    EXPECT_EQ(world.scheduler().count(), 0u);
    if (kept) DestroyImmediate(kept.get());
  }
}

TEST_F(Routines, AwaitedRoutineOfAnotherObjectEndingResumesTheWaiterInTheRoutineStep) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  auto* holder = a->AddComponent<ChildHolder>();
  auto* parent = b->AddComponent<ParentHolder>();
  parentLog.clear();
  holder->child = holder->StartRoutine(holder->Child());
  parent->StartRoutine(parent->Parent(holder->child));
  // Stopping the child counts as its end for the waiter. Here the waiter sits on another object
  // that is still active, so it does resume, in the next step.
  holder->StopRoutine(holder->child);  // from outside any routine
  EXPECT_TRUE(parentLog.empty());      // not inside the call that ended the child
  Step();
  EXPECT_EQ(parentLog, (std::vector<std::string>{"parent resumed"}));
}

TEST_F(Routines, StaleHandlesReachNothing) {
  auto* s = Make("s")->AddComponent<Sleeper>();
  RoutineHandle first = s->StartRoutine(s->EndOfFrame());
  Step();  // the first ends; its slot is free for the next
  RoutineHandle second = s->StartRoutine(s->Sequence());
  EXPECT_NE(first, second);
  EXPECT_FALSE(world.scheduler().IsRunning(first));
  // The old handle must not reach the routine that came after it, even if that one took over its
  // slot.
  s->StopRoutine(first);
  EXPECT_TRUE(world.scheduler().IsRunning(second));

  int calls = 0;
  TimerHandle once = s->Invoke([&] { ++calls; }, 0);
  Step(2);
  TimerHandle next = s->Invoke([&] { ++calls; }, 0.1f);
  s->CancelInvoke(once);  // already spent: must not cancel the next one
  StepSeconds(0.5);
  // One call from each timer: the second still ran, so the spent handle did not cancel it.
  EXPECT_EQ(calls, 2);
  EXPECT_NE(once, next);
}

TEST_F(Routines, StartingOnAnInactiveObjectSaysWhyNothingRuns) {
  GameObject* go = Make("Sleepy");
  auto* s = go->AddComponent<Sleeper>();
  go->SetActive(false);
  // The returned handle tests false, and the empty log shows that not even the part before the
  // first wait was run.
  EXPECT_FALSE(s->StartRoutine(s->Sequence()));
  EXPECT_TRUE(s->log.empty());
  // This log is the fixture's, not the component's list of the same name.
  EXPECT_EQ(log.Count("StartRoutine on Sleepy: the object is inactive"), 1);
}

// A wait predicate that owns something is refused where it is written: our
// compiler destroys a temporary in a co_await expression twice, and an owned
// shared pointer was released once too often when the routine ended.
TEST(RoutineWaits, APredicateThatOwnsStateIsRefusedOneThatBorrowsIsTaken) {
  // Holds a shared pointer by value, so copying or destroying the predicate changes the reference
  // count. The other one below holds just a reference to a local flag.
  auto owning = [p = std::make_shared<bool>(true)] { return *p; };
  bool flag = true;
  auto borrowing = [&flag] { return flag; };
  // Checked when the test is compiled, so a change in what the waits accept stops the build
  // instead of failing a run.
  static_assert(!WaitsUntil<decltype(owning)> && !WaitsWhile<decltype(owning)>);
  static_assert(WaitsUntil<decltype(borrowing)> && WaitsWhile<decltype(borrowing)>);
  EXPECT_TRUE(owning() && borrowing());
}
