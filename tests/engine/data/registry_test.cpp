/*
 * Checks the registry that ties component names to C++ types, and the operations called by name on
 * a component. Refused registrations must leave earlier entries alone, and the start-up helper
 * ends the program on one. Operation calls are matched against the parameters of the bound method.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>

#include "engine/data/register.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

struct Lamp : Component {
  int lit = 0;
  bool on = false;
  void Toggle() { ++lit; }
};
struct StreetLamp : Lamp {
  void Switch(bool value) { on = value; }
};
ENGINE_REGISTER_COMPONENT(Lamp, "TestLamp") {
  t.Op("Toggle", &Lamp::Toggle);
}
// An operation declared by a base registers on the derived type as well.
ENGINE_REGISTER_COMPONENT(StreetLamp, "TestStreetLamp") {
  // Flick is a second name for Toggle, bound here on the derived type, while the name Toggle
  // itself is known through the base.
  t.Base<Lamp>().Op("Flick", &StreetLamp::Toggle).Op("Switch", &StreetLamp::Switch);
}

struct Impostor : Component {};
// An empty description, needed just to give the start-up helper a function to pass on.
void DescribeImpostor(TypeBuilder<Impostor>&) {}

using Registration = testing_support::WorldTest;

}  // namespace

TEST_F(Registration, ASecondTypeUnderATakenNameOrATakenTypeIsRefused) {
  const TypeInfo* lamp = Registry::Get().Find("TestLamp");
  ASSERT_NE(lamp, nullptr);
  auto byName = Registry::Get().Add("TestLamp", std::type_index(typeid(Impostor)));
  ASSERT_FALSE(byName.ok());
  EXPECT_NE(byName.error().message.find("\"TestLamp\" is already the name of another"),
            std::string::npos);
  auto byType = Registry::Get().Add("TestLampAgain", std::type_index(typeid(Lamp)));
  ASSERT_FALSE(byType.ok());
  EXPECT_NE(byType.error().message.find("already registered as \"TestLamp\""), std::string::npos);
  // Neither refusal changed what was there.
  EXPECT_EQ(Registry::Get().Find("TestLamp"), lamp);
  EXPECT_EQ(Registry::Get().Find(std::type_index(typeid(Lamp))), lamp);
  EXPECT_EQ(Registry::Get().Find("TestLampAgain"), nullptr);
}

// In the threadsafe style the child process runs the test binary afresh, and the expected text is
// matched as a pattern against its error output.
TEST(RegistrationDeathTest, ATakenNameStopsTheProgramAtStartUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(detail::RegisterComponentType<Impostor>("TestLamp", &DescribeImpostor),
               "Type registration refused: .*\"TestLamp\" is already the name of another");
}

TEST_F(Registration, OperationsTakeTheArgumentTheirParametersAsk) {
  auto* street = Make("street")->AddComponent<StreetLamp>();
  EXPECT_TRUE(CallOperation(*street, "Flick"));
  EXPECT_TRUE(CallOperation(*street, "Toggle"));  // found on the base's registration
  // Both names reach the same method, so two calls count to 2.
  EXPECT_EQ(street->lit, 2);
  EXPECT_TRUE(CallOperation(*street, "Switch", 1));  // a flag is written as 0 or 1
  EXPECT_TRUE(street->on);
  // A whole number converts to a flag, but a float is refused even when it equals 1. Flick takes
  // no parameter, so passing it 3 fails as well.
  EXPECT_FALSE(CallOperation(*street, "Switch", 1.0f));
  EXPECT_FALSE(CallOperation(*street, "Flick", 3));
  EXPECT_TRUE(log.Contains("Operation Flick on street called with the wrong argument"));
}
