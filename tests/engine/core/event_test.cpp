#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/event.h"

using engine::Event;

namespace {

std::vector<std::string> heard;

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
