/*
 * Checks how controller JSON becomes an in-memory controller, and how faulty JSON is turned down.
 * One rich document, kEyes, is parsed and checked field by field, then written to disk and loaded
 * again, so the text path and the file path share an input. A table of small broken documents goes
 * to ParseAnimatorController, where only the error is of interest. The last test walks the
 * authored controllers in the source tree, so it needs that tree at run time. Lookups by name give
 * indices, which the tests then use directly on the vectors of parameters and states.
 */
#include "engine/anim/animator_controller_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "anim_test_assets.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

// Leaves fields out as deliberately as it sets them: the assertions below also cover what the
// loader fills in, so adding a field here can change what is tested. The order matters too: "Open"
// comes before the default state "Closed", and the event at 0.75 comes before the one at 0.25.
const char* kEyes = R"({
  "parameters": [
    {"name": "open", "type": "bool"},
    {"name": "close", "type": "bool", "default": true},
    {"name": "Speed", "type": "float", "default": 0.5},
    {"name": "Level", "type": "int", "default": 3},
    {"name": "Hit", "type": "trigger"}
  ],
  "layers": [{
    "name": "Base",
    "defaultState": "Closed",
    "states": [
      {"name": "Open", "length": 0.5,
       "behaviours": [{"when": "exit", "setBool": "open", "value": false}],
       "transitions": [{"to": "Closed", "exitTime": 1}]},
      {"name": "Closed", "loop": true, "speed": 2,
       "rootMotion": {"velocity": [{"parameter": "Speed", "scale": 2, "direction": [1, 0, 0]},
                                   {"scale": 0.5}],
                      "turn": [{"parameter": "Speed", "scale": 90}]},
       "events": [{"time": 0.75, "operation": "B", "strings": ["x", "y"]},
                  {"time": 0.25, "operation": "A", "int": 4}],
       "transitions": [{"to": "Open", "conditions": [{"parameter": "open"},
                                                      {"parameter": "Level", "mode": "greater", "threshold": 2}],
                        "duration": 0.25, "offset": 0.1}]}
    ],
    "anyState": [{"to": "Open", "conditions": [{"parameter": "Hit"}], "canTransitionToSelf": true}]
  },
  {"name": "Face", "weight": 0.5, "states": [{"name": "Still"}]}]
})";

}  // namespace

TEST(AnimatorControllerLoader, ReadsEveryPartOfTheFormat) {
  auto c = anim_test::Controller(kEyes);
  // Everything below reads through c, so a failed parse has to end the test here.
  ASSERT_TRUE(c);
  // The JSON carries no name for the controller, so this one comes from outside the text.
  EXPECT_EQ(c->name, "test");
  ASSERT_EQ(c->parameters.size(), 5u);
  // FindParameter gives -1 for an unknown name, which would index outside the vector, so names
  // used as an index must exist in kEyes.
  EXPECT_EQ(c->parameters[c->FindParameter("close")].defaultBool, true);
  EXPECT_EQ(c->parameters[c->FindParameter("Speed")].defaultFloat, 0.5f);
  EXPECT_EQ(c->parameters[c->FindParameter("Level")].defaultInt, 3);
  EXPECT_EQ(c->parameters[c->FindParameter("Hit")].type, AnimatorParameterType::Trigger);
  EXPECT_EQ(c->FindParameter("missing"), -1);

  ASSERT_EQ(c->layers.size(), 2u);
  const AnimatorLayer& base = c->layers[0];
  // Neither layer mentions ikPass in the JSON. The value filled in depends on the layer's
  // position: true for the first, false for the second.
  EXPECT_TRUE(base.ikPass);
  EXPECT_FALSE(c->layers[1].ikPass);
  EXPECT_EQ(c->layers[1].weight, 0.5f);
  // "Open" is listed first, so this fails if the loader takes the first state listed instead of
  // the one named by defaultState.
  EXPECT_EQ(base.defaultState, c->FindState(0, "Closed"));

  const AnimatorState& open = base.states[c->FindState(0, "Open")];
  EXPECT_EQ(open.length, 0.5f);
  EXPECT_FALSE(open.loop);
  ASSERT_EQ(open.behaviours.size(), 1u);
  EXPECT_EQ(open.behaviours[0].when, StateBehaviour::When::Exit);
  ASSERT_EQ(open.transitions.size(), 1u);
  // The presence of "exitTime" in the JSON is what switches this flag on; the transition out of
  // "Closed" has no such field and is expected to have it off.
  EXPECT_TRUE(open.transitions[0].hasExitTime);

  const AnimatorState& closed = base.states[c->FindState(0, "Closed")];
  EXPECT_TRUE(closed.loop);
  EXPECT_EQ(closed.speed, 2.0f);
  ASSERT_EQ(closed.rootMotion.velocity.size(), 2u);
  // The second velocity term gives only a scale. Without a parameter its index is -1, and without
  // a direction it points forward, so it stands for a constant forward speed.
  EXPECT_EQ(closed.rootMotion.velocity[1].parameter, -1);
  EXPECT_EQ(closed.rootMotion.velocity[1].direction, Vector3::forward());
  // Events come sorted by time, whatever order the file lists them in.
  ASSERT_EQ(closed.events.size(), 2u);
  EXPECT_EQ(closed.events[0].call.operation, "A");
  // The kind of argument follows from which field the event has: "int" gives Int, and a
  // two-element "strings" gives TwoStrings with the second element in stringValue2.
  EXPECT_EQ(closed.events[0].call.argument, OperationCall::Argument::Int);
  EXPECT_EQ(closed.events[0].call.intValue, 4);
  EXPECT_EQ(closed.events[1].call.argument, OperationCall::Argument::TwoStrings);
  EXPECT_EQ(closed.events[1].call.stringValue2, "y");
  const AnimatorTransition& t = closed.transitions[0];
  EXPECT_FALSE(t.hasExitTime);
  EXPECT_EQ(t.duration, 0.25f);
  // 0.1 has no exact binary form, so the comparison holds only while the loader rounds it to the
  // same float as this literal.
  EXPECT_EQ(t.offset, 0.1f);
  ASSERT_EQ(t.conditions.size(), 2u);
  // This condition names no mode; on a bool parameter that means If, so the transition waits for
  // the bool to be true.
  EXPECT_EQ(t.conditions[0].mode, AnimatorCondition::Mode::If);
  EXPECT_EQ(t.conditions[1].mode, AnimatorCondition::Mode::Greater);
  // Thresholds are held as floats even when the parameter is an int, as "Level" is.
  EXPECT_EQ(t.conditions[1].threshold, 2.0f);
  ASSERT_EQ(base.anyStateTransitions.size(), 1u);
  EXPECT_TRUE(base.anyStateTransitions[0].canTransitionToSelf);
}

// Each faulty controller gives no controller and one message that names the
// file, where the fault is and what it is.
TEST(AnimatorControllerLoader, RejectsFaultsWithOneMessageSayingWhere) {
  // message is a fragment of the expected text, so a case can pin the location, the reason or
  // both.
  struct Case {
    const char* json;
    const char* message;
  };
  // A case should break the one rule it is about. The unknown target "C", for example, comes with
  // an exitTime, so that it cannot be turned down for lacking conditions and an exit time instead.
  const Case cases[] = {
      {R"({"layers": [)", "test.json: not valid JSON"},
      {R"([1, 2])", "test.json: expected an object"},
      {R"({"layers": []})", "needs at least one layer"},
      {R"({"layers": [{"name": "Base", "states": []}]})",
       "layer \"Base\": a layer needs at least one state"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A", "lenght": 2}]}]})",
       "layer \"Base\" state \"A\": unknown field \"lenght\""},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A", "length": 0}]}]})",
       "state \"A\": \"length\" must be at least 0.001 s"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A", "length": "1"}]}]})",
       "field \"length\" must be a number"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A", "speed": -1}]}]})",
       "\"speed\" must not be negative"},
      // Too short or too fast to count its loops.
      {R"({"layers": [{"name": "Base", "states": [{"name": "A", "loop": true, "length": 1e-9}]}]})",
       "state \"A\": \"length\" must be at least 0.001 s"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A", "loop": true, "speed": 1e30}]}]})",
       "state \"A\": \"speed\" must be at most 1000"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "A"}]}]})",
       "a second state is named \"A\""},
      {R"({"layers": [{"name": "Base", "defaultState": "B", "states": [{"name": "A"}]}]})",
       "layer \"Base\": no state named \"B\""},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A", "transitions": [{"to": "C", "exitTime": 1}]}]}]})",
       "state \"A\" transition 0: no state named \"C\""},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})",
       "transition 0: a transition needs conditions or an exit time"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "nope"}]}]}]}]})",
       "condition 0: no parameter named \"nope\""},
      {R"({"parameters": [{"name": "f", "type": "float"}], "layers": [{"name": "Base", "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "f", "mode": "if"}]}]}]}]})",
       "mode \"if\" does not apply to a float parameter"},
      {R"({"parameters": [{"name": "f", "type": "float"}], "layers": [{"name": "Base", "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "f", "mode": "greater"}]}]}]}]})",
       "missing field \"threshold\""},
      {R"({"parameters": [{"name": "i", "type": "int"}], "layers": [{"name": "Base", "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "i", "mode": "equals", "threshold": 1.5}]}]}]}]})",
       "\"threshold\" must be a whole number"},
      {R"({"parameters": [{"name": "x", "type": "vector"}], "layers": [{"name": "Base", "states": [{"name": "A"}]}]})",
       "parameter \"x\": unknown type \"vector\""},
      {R"({"parameters": [{"name": "x", "type": "bool"}, {"name": "x", "type": "float"}], "layers": [{"name": "Base", "states": [{"name": "A"}]}]})",
       "parameter \"x\": a second parameter has this name"},
      {R"({"parameters": [{"name": "t", "type": "trigger", "default": true}], "layers": [{"name": "Base", "states": [{"name": "A"}]}]})",
       "a trigger has no default"},
      {R"({"parameters": [{"name": "f", "type": "float"}], "layers": [{"name": "Base", "states": [{"name": "A", "behaviours": [{"when": "exit", "setBool": "f"}]}]}]})",
       "behaviour 0: \"setBool\" names a float parameter"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A", "events": [{"time": 1.5, "operation": "X"}]}]}]})",
       "event 0: \"time\" is a normalised time within 0..1"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A", "events": [{"time": 0.5, "operation": "X", "int": 1, "string": "s"}]}]}]})",
       "give at most one of"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A", "rootMotion": {"velocity": [{"direction": [1, 0]}]}}]}]})",
       "root motion velocity term 0: field \"direction\" must be [x, y, z]"},
      {R"({"parameters": [{"name": "b", "type": "bool"}], "layers": [{"name": "Base", "states": [{"name": "A", "rootMotion": {"turn": [{"parameter": "b"}]}}]}]})",
       "a root motion term reads a float parameter"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A"}], "anyState": [{"to": "A", "exitTime": 1}]}]})",
       "an any-state transition has no exit time"},
      {R"({"layers": [{"name": "Base", "weight": 2, "states": [{"name": "A"}]}]})",
       "\"weight\" must be within 0..1"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A"}]}, {"name": "Base", "states": [{"name": "A"}]}]})",
       "a second layer is named \"Base\""},
  };
  for (const Case& c : cases) {
    // Nothing is read from disk here: "test.json" is only the name to report, and it must come
    // back as the place of the error.
    auto controller = ParseAnimatorController(c.json, "test.json");
    // Ends the whole test at the first document that is wrongly accepted, since the next line
    // needs an error to read. The JSON is printed because the cases have no names.
    ASSERT_FALSE(controller) << c.json;
    const std::string error = controller.error().Text();
    // find gives npos when the fragment is absent, so the text around the fragment may be reworded
    // without breaking the case.
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    EXPECT_EQ(controller.error().place, "test.json") << error;
  }
}

TEST(AnimatorControllerLoader, LoadsFromAFileAndNamesAMissingOne) {
  auto dir = testing_support::FreshTempDir("anim-loader");
  auto path = (dir / "eyes.json").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loader opens it.
  std::ofstream(path) << kEyes;
  auto c = LoadAnimatorControllerFile(path);
  ASSERT_TRUE(c) << c.error().Text();
  // The name is the file name without its extension: eyes.json gives "eyes".
  EXPECT_EQ((*c)->name, "eyes");

  // Lies in the folder that was just created, so it is the file that is missing and not the
  // directory.
  auto missing = (dir / "nope.json").string();
  auto none = LoadAnimatorControllerFile(missing);
  ASSERT_FALSE(none);
  // Compares the whole text, unlike the table above, so the path, the separator and the reason are
  // all fixed.
  EXPECT_EQ(none.error().Text(), missing + ": cannot be read: No such file or directory");
  std::filesystem::remove_all(dir);
}

// The authored controllers in data/ must all load; a broken one names itself here.
TEST(AnimatorControllerLoader, EveryAuthoredControllerLoads) {
  std::filesystem::path folder = std::filesystem::path(HUSHTOWN_SOURCE_DIR) / "data" / "animators";
  int count = 0;
  // This iterator throws when the folder does not exist, which also fails the test. Subfolders are
  // searched as well.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    auto loaded = LoadAnimatorControllerFile(entry.path().string());
    // A non-fatal check, so one run reports every broken controller. The streamed text is
    // evaluated only on failure, so error() is not called on a good result.
    EXPECT_TRUE(loaded) << loaded.error().Text();
    ++count;
  }
  // Without this the test would pass on a folder that holds no controllers.
  EXPECT_GT(count, 0);
}
