/*
 * Writes faulty or extreme scene files over scenes/Broken.json and loads them by name, checking
 * the text of the resulting error. A refused load must also leave the world as it was: no new
 * objects, no Awake call, and the earlier scene still active. A registered probe component with
 * one field per numeric type supplies the ranges, and a few files right at the limits confirm that
 * valid data still loads.
 */
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/object_builder.h"
#include "engine/data/register.h"
#include "engine/data/scene_manager.h"
#include "scene_fixture.h"

using namespace engine;
using testing_support::NestedChildren;
using testing_support::SceneFileTest;

namespace {

// Lives outside the component because a refused load leaves no Probe to ask; the fixture's
// constructor sets it back to 0 for each test.
int awakened = 0;

// Each field has a different numeric type, so each has its own range for the loader to enforce.
struct Probe : Component {
  int count = 0;
  unsigned uses = 0;
  float speed = 0;
  double weight = 0;
  std::int64_t serial = 0;
  std::uint8_t small = 0;
  void Awake() override { ++awakened; }
};
// These strings are the names the JSON uses: the type in "type" and the fields as members beside
// it. They also appear in the expected errors, as in TestProbe.count.
ENGINE_REGISTER_COMPONENT(Probe, "TestProbe") {
  t.Field("count", &Probe::count)
      .Field("uses", &Probe::uses)
      .Field("speed", &Probe::speed)
      .Field("weight", &Probe::weight)
      .Field("serial", &Probe::serial)
      .Field("small", &Probe::small);
}

// The text is pasted in as raw JSON members after "type", so it needs no leading or trailing
// comma, and a test can put any value there, however malformed.
std::string ProbeScene(const std::string& fields) {
  return R"({"objects": [{"name": "A", "components": [{"type": "TestProbe", )" + fields + "}]}]}";
}

class BrokenScene : public SceneFileTest {
 protected:
  BrokenScene() { awakened = 0; }
};

}  // namespace

// Several values sit just past a limit: 4294967296 is 2^32, one more than an unsigned field holds,
// and 256 is one more than 8 bits hold. A plain cast would turn both into 0 without a word. 2.5 is
// within range but is refused for its fraction.
TEST_F(BrokenScene, NumbersThatDoNotFitTheirFieldAreRefused) {
  struct Case {
    std::string fields;
    std::string expected;
  } cases[] = {
      {R"("count": 3000000000)",
       "A: TestProbe.count: 3000000000 is out of range (-2147483648 to 2147483647)"},
      {R"("count": -3000000000)", "A: TestProbe.count: -3000000000 is out of range"},
      {R"("count": 1e30)", "A: TestProbe.count: 1e+30 is out of range"},
      {R"("count": 2.5)", "A: TestProbe.count: expected a whole number, got 2.5"},
      {R"("uses": -1)", "A: TestProbe.uses: -1 is out of range (0 to 4294967295)"},
      {R"("uses": 4294967296)", "A: TestProbe.uses: 4294967296 is out of range"},
      {R"("small": 256)", "A: TestProbe.small: 256 is out of range (0 to 255)"},
      // Beyond what 64 bits hold: the conversion itself would be undefined.
      {R"("serial": 1e19)", "A: TestProbe.serial: 1e+19 is out of range"},
      {R"("serial": -1e19)", "A: TestProbe.serial: -1e+19 is out of range"},
      {R"("serial": 18446744073709551615)", "A: TestProbe.serial: 18446744073709551615 is out"},
      {R"("speed": 1e300)", "A: TestProbe.speed: 1e+300 is out of range"},
      {R"("speed": -1e39)", "A: TestProbe.speed: -1e+39 is out of range"},
  };
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  for (const Case& c : cases) {
    Write("scenes/Broken.json", ProbeScene(c.fields));
    const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
    EXPECT_FALSE(error.empty()) << c.fields;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // That lets an expected text stop early, before the range or the end of the sentence.
    EXPECT_EQ(error.rfind("scenes/Broken.json: " + c.expected, 0), 0u) << error;
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 0u) << c.fields;
  }
  EXPECT_EQ(awakened, 0);
}

// The counterpart of the refusals: limits are inclusive. 255.0 is written with a fraction part but
// is whole, so an integer field takes it, and 3.0e38 is still below the largest float, about
// 3.4e38.
TEST_F(BrokenScene, NumbersAtTheEdgesOfTheirFieldsLoad) {
  Write("scenes/Broken.json",
        ProbeScene(R"("count": -2147483648, "uses": 4294967295, "speed": 3.0e38,
                      "weight": 1e300, "serial": -9223372036854775808, "small": 255.0)"));
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Broken")));
  auto* p = FindObjectOfType<Probe>();
  ASSERT_NE(p, nullptr);
  // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
  // sign would have a wider type.
  EXPECT_EQ(p->count, -2147483647 - 1);
  EXPECT_EQ(p->uses, 4294967295u);
  EXPECT_FLOAT_EQ(p->speed, 3.0e38f);
  EXPECT_DOUBLE_EQ(p->weight, 1e300);
  EXPECT_EQ(p->serial, INT64_MIN);
  EXPECT_EQ(p->small, 255);
  // A rotation written with huge components is still that rotation.
  Write("scenes/Broken.json", R"({"objects": [{"name": "R",
      "rotation": {"x": 3e38, "y": 3e38, "z": 0, "w": 0}}]})");
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Broken")));
  // Squaring 3e38 overflows a float to infinity, so a plain float length would give 3e38 /
  // infinity = 0. Two equal components should normalise to 1/√2, about 0.7071, each.
  Quaternion q = GameObject::Find("R")->transform().localRotation();
  EXPECT_NEAR(q.x, 0.70710678f, 1e-6f);
  EXPECT_NEAR(q.y, 0.70710678f, 1e-6f);
  EXPECT_EQ(q.w, 0);
}

// Covers mistakes in the structure of a file as well as in its values. The layer 4294967298 is
// 2^32 + 2, which cut down to 32 bits would pass as layer 2, so the range must be checked before
// narrowing.
TEST_F(BrokenScene, BadFilesGiveOneErrorNamingWhereAndLeaveNothing) {
  struct Case {
    std::string scene;
    std::string expected;
  } cases[] = {
      {R"({"objcts": [{"name": "A"}]})", "scenes/Broken.json: objcts: unknown scene setting"},
      {R"({"objects": [{"name": "A"}], "lights": []})", "scenes/Broken.json: lights: unknown"},
      {ProbeScene(R"("enabled": "yes")"),
       "scenes/Broken.json: A: TestProbe.enabled: expected true or false, got \"yes\""},
      {R"({"objects": [{"name": "A", "position": [0, 1e300, 0]}]})",
       "scenes/Broken.json: A: position: 1e+300 is out of range"},
      {R"({"objects": [{"name": "A", "layer": 4294967298}]})",
       "scenes/Broken.json: A: layer: 4294967298 is out of range"},
      // Deep enough to overflow the stack if the builder went on down.
      {R"({"objects": [)" + NestedChildren(20000) + "]}",
       "objects nested more than 64 levels deep"},
  };
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  // Taken after Menu has loaded, so the comparison below covers Menu's own objects too: a failed
  // load may neither add objects nor remove those already there.
  std::size_t before = AllGameObjects().size();
  for (const Case& c : cases) {
    Write("scenes/Broken.json", c.scene);
    const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
    EXPECT_FALSE(error.empty()) << c.expected;
    // Looks anywhere in the message, since the expected text for the nesting case gives neither
    // the file nor the object path.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(AllGameObjects().size(), before) << c.expected;
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
  }
  EXPECT_EQ(awakened, 0);
}

// 60 wrapping objects plus the leaf make 61 levels, inside the limit of 64. Finding the leaf shows
// the tree was built to the bottom.
TEST_F(BrokenScene, NestingWithinTheLimitLoads) {
  Write("scenes/Broken.json", R"({"objects": [)" + NestedChildren(60) + "]}");
  EXPECT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Broken")));
  EXPECT_NE(GameObject::Find("leaf"), nullptr);
}

// Values of the wrong type are quoted in the error, so their size must not carry over into it. The
// cases stretch a value in three ways: 100000 nested arrays, a string of 1 MiB, and a small mixed
// structure that is cut in the middle.
TEST_F(BrokenScene, ErrorsQuoteAShortCutOfAValueHoweverDeepOrLong) {
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  struct Case {
    std::string value;
    std::string quoted;
  } cases[] = {
      {deep, "got [[[[[[[[[..."},
      {"\"" + std::string(1 << 20, 'x') + "\"", "got \"xxxxxxxxxx"},
      {R"({"a": [1, 2, {"b": [3, 4, 5, 6, 7, 8, 9, 10, 11, 12]}]})",
       R"(got {"a": [1, 2, {"b": [3)"},
  };
  for (const Case& c : cases) {
    Write("scenes/Broken.json", ProbeScene(R"("speed": )" + c.value));
    const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find("A: TestProbe.speed: expected a number, " + c.quoted), std::string::npos)
        << error.substr(0, 200);
    // The bound covers the whole message, file and field names included, so quoting even a modest
    // part of the long values would break it.
    EXPECT_LT(error.size(), 120u) << error.substr(0, 200);
  }
  // A string left open runs to the end of the file; the parser's message
  // would quote all of it.
  Write("scenes/Broken.json", R"({"objects": [{"name": ")" + std::string(1 << 20, 'x'));
  const std::string open = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
  EXPECT_EQ(open.rfind("scenes/Broken.json: not valid JSON: parse error at line 1", 0), 0u)
      << open.substr(0, 200);
  // Looser than the limit above because the parser's own wording is part of this message, yet far
  // below the 1 MiB string.
  EXPECT_LT(open.size(), 250u) << open.substr(0, 300);
}

// Two things a reader could trip over before any JSON is parsed: a path that exists but is a
// folder, and a file one byte over the size limit. The second starts as a valid scene, so its size
// is what gets it refused.
TEST_F(BrokenScene, AFolderOrAHugeFileWhereTheSceneShouldBeIsOneError) {
  std::filesystem::create_directories(dir / "scenes/Broken.json");
  const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error, "scenes/Broken.json: is a folder");

  std::filesystem::remove_all(dir / "scenes/Broken.json");
  Write("scenes/Broken.json", R"({"objects": []})");
  // Sparse: the size alone must refuse it, before any of it is read.
  std::filesystem::resize_file(dir / "scenes/Broken.json", kMaxSceneBytes + 1);
  const std::string error2 = testing_support::ErrorText(SceneManager::TryLoadScene("Broken"));
  EXPECT_FALSE(error2.empty());
  EXPECT_EQ(error2.rfind("scenes/Broken.json: is too large (", 0), 0u) << error2;
}
