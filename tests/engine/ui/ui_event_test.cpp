#include "engine/ui/ui_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Run-time listeners are named by the id AddListener gave: removing one
// removes exactly that one, once, and a stale or empty id removes nothing.
TEST(UiEventListeners, AnIdRemovesItsOwnListenerOnly) {
  UiEvent<int> event;
  std::vector<std::string> heard;
  auto a = event.AddListener([&](int v) { heard.push_back("a" + std::to_string(v)); });
  auto b = event.AddListener([&](int v) { heard.push_back("b" + std::to_string(v)); });
  auto c = event.AddListener([&](int v) { heard.push_back("c" + std::to_string(v)); });
  EXPECT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  EXPECT_FALSE(event.AddListener(nullptr)) << "an empty function is not added";

  event.RemoveListener(b);
  event.RemoveListener(b);                           // already gone
  event.RemoveListener(UiEvent<int>::ListenerId{});  // no listener
  event.Invoke(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "c1"}));
  EXPECT_EQ(event.listenerCount(), 2u);

  // A listener removed by an earlier one during the same call is not run.
  heard.clear();
  event.RemoveAllListeners();
  UiEvent<int>::ListenerId second;
  event.AddListener([&](int) {
    heard.push_back("first");
    event.RemoveListener(second);
  });
  second = event.AddListener([&](int) { heard.push_back("second"); });
  event.Invoke(2);
  EXPECT_EQ(heard, std::vector<std::string>{"first"});
}

}  // namespace
}  // namespace engine
