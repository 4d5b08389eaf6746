/*
 * Checks what an Event does when its subscriber list changes, above all while a raise is running.
 * The first part uses plain listeners whose handlers add or remove subscriptions. The second uses
 * components that subscribe when enabled and unsubscribe when disabled, and that destroy each
 * other from inside a handler. Handlers write to lists at file scope, which outlive a test, so
 * each test clears its list before it raises.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "support/world_fixture.h"

using engine::Event;

namespace {

std::vector<std::string> heard;

// An owner whose handler can alter the event in the middle of a raise: it removes victim, or adds
// its own second handler if its id is "adder". A listener given a victim must be given the event
// too.
struct Listener {
  std::string id;
  Event<int>* event = nullptr;
  Listener* victim = nullptr;
  void OnValue(int v) {
    heard.push_back(id + ":" + std::to_string(v));
    if (victim) event->Unsubscribe(victim, &Listener::OnValue);
    if (event && id == "adder") event->Subscribe(this, &Listener::Other);
  }
  void Other(int) { heard.push_back(id + ":other"); }
};

}  // namespace

TEST(Event, RaiseCallsTheSubscribersPresentWhenItBegins) {
  heard.clear();
  Event<int> e;
  Listener a{"a"}, b{"b"}, adder{"adder"};
  adder.event = &e;
  a.event = &e;
  a.victim = &b;  // a removes b during the raise: b is still called this time
  e.Subscribe(&a, &Listener::OnValue);
  e.Subscribe(&b, &Listener::OnValue);
  e.Subscribe(&adder, &Listener::OnValue);
  e.Raise(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "b:1", "adder:1"}));
  heard.clear();
  // With further changes switched off, this raise shows what the first one left behind: b is gone,
  // and the handler that adder added now runs after the older ones.
  a.victim = nullptr;
  adder.event = nullptr;
  e.Raise(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:2", "adder:2", "adder:other"}));
}

TEST(Event, UnsubscribeNeedsTheSameOwnerAndMethod) {
  heard.clear();
  Event<int> e;
  Listener a{"a"};
  e.Subscribe(&a, &Listener::OnValue);
  // The owner matches but the method does not, so the subscription stays.
  e.Unsubscribe(&a, &Listener::Other);
  EXPECT_EQ(e.Count(), 1u);
  e.Unsubscribe(&a, &Listener::OnValue);
  EXPECT_FALSE(e.HasSubscribers());
  e.Raise(3);  // nothing to call
  EXPECT_TRUE(heard.empty());
  e.Subscribe(&a, &Listener::OnValue);
  e.Clear();
  EXPECT_EQ(e.Count(), 0u);
}

namespace {

std::vector<int> raisedBy;  // ids of the components a raise reached

struct Subscriber : engine::Component {
  // One event shared by all Subscribers, so each case below must destroy its objects or the next
  // would start with their subscriptions.
  static inline Event<> e_Ping;
  int id = 0;
  engine::Object* victim = nullptr;  // destroyed by this one's handler
  void OnEnable() override { e_Ping.Subscribe(this, &Subscriber::Ping); }
  void OnDisable() override { e_Ping.Unsubscribe(this, &Subscriber::Ping); }
  void Ping() {
    raisedBy.push_back(id);
    // The pointer is cleared before the destruction, so a later raise cannot destroy the same
    // object again.
    if (victim) engine::DestroyImmediate(std::exchange(victim, nullptr));
  }
};

using EventOwners = testing_support::WorldTest;

}  // namespace

TEST_F(EventOwners, RaiseSkipsSubscribersDestroyedDuringItAndKeepsTheLiving) {
  struct Case {
    const char* name;
    bool wholeObject;
  };
  for (const Case c :
       {Case{"its object destroyed", true}, Case{"the component destroyed", false}}) {
    SCOPED_TRACE(c.name);
    raisedBy.clear();
    auto* first = Make("first")->AddComponent<Subscriber>();
    auto* doomed = Make("doomed")->AddComponent<Subscriber>();
    auto* last = Make("last")->AddComponent<Subscriber>();
    first->id = 1;
    doomed->id = 2;
    last->id = 3;
    first->victim = c.wholeObject ? static_cast<engine::Object*>(&doomed->gameObject()) : doomed;
    Subscriber::e_Ping.Raise();
    EXPECT_EQ(raisedBy, (std::vector<int>{1, 3}));
    engine::DestroyImmediate(&first->gameObject());
    engine::DestroyImmediate(&last->gameObject());
    // Only the component went in this case, so its object can still be found by name and has to be
    // removed here.
    if (!c.wholeObject) engine::DestroyImmediate(engine::GameObject::Find("doomed"));
    EXPECT_FALSE(Subscriber::e_Ping.HasSubscribers());
  }
}
