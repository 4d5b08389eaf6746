/*
 * Feeds timeline JSON to the loader and checks either the tracks that come out or the error text.
 * Valid input goes through the shared test helper, while faulty input goes straight to the parser
 * so that its error can be read. The last test loads the authored timelines from the source tree.
 * No world is needed, since a loaded timeline is plain data.
 */
#include "engine/anim/timeline_loader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "anim_test_assets.h"

using namespace engine;

// The clips, keys and markers stand out of time order in the JSON, so the checks on order show
// that the loader sorts them.
TEST(TimelineLoader, ReadsEveryKindOfTrack) {
  // One transform key may set any subset of the three properties, and one animator key sets a
  // single parameter. The loader splits both into separate curves or lists, which is why the
  // results below are not grouped as the JSON is.
  auto t = anim_test::Timeline(R"({
    "duration": 2,
    "tracks": [
      {"type": "activation", "target": "Panel", "postPlayback": "revert",
       "clips": [{"start": 1, "end": 2}, {"start": 0, "end": 0.5}]},
      {"name": "move", "type": "transform", "target": "/Root/Lid", "ease": "step",
       "keys": [{"time": 1, "localPosition": [0, 1, 0], "localRotation": [0, 90, 0]},
                {"time": 0, "localPosition": [0, 0, 0], "localScale": [2, 2, 2]}]},
      {"type": "animator", "target": "Body",
       "keys": [{"time": 0.5, "parameter": "open", "bool": true},
                {"time": 1.5, "parameter": "Forward", "float": 1},
                {"time": 0.2, "parameter": "Forward", "float": 0},
                {"time": 0.1, "parameter": "Hit", "trigger": true},
                {"time": 0.3, "parameter": "Mode", "int": 2}]},
      {"type": "signal", "component": "MenuController",
       "markers": [{"time": 2, "operation": "Done", "float": 0.5}, {"time": 0, "operation": "Begin"}]},
      {"type": "value", "target": "Glow", "component": "Image", "operation": "SetAlpha", "ease": "smooth",
       "keys": [{"time": 1, "value": 1}, {"time": 0, "value": 0.25}]}
    ]})");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->name, "test");
  EXPECT_EQ(t->duration, 2.0f);
  ASSERT_EQ(t->tracks.size(), 5u);

  const TimelineTrack& act = t->tracks[0];
  EXPECT_EQ(act.type, TimelineTrack::Type::Activation);
  EXPECT_EQ(act.target, "Panel");
  EXPECT_EQ(act.postPlayback, TimelinePostPlayback::Revert);
  ASSERT_EQ(act.clips.size(), 2u);
  // The clip from 0 to 0.5 is written second and comes out first.
  EXPECT_EQ(act.clips[0].start, 0.0f) << "clips come sorted";

  const TimelineTrack& move = t->tracks[1];
  EXPECT_EQ(move.ease, TimelineEase::Step);
  // Each property has a curve of its own that holds just the keys naming it. Position is in both
  // keys, rotation only in the one at 1 and scale only in the one at 0.
  EXPECT_EQ(move.localPosition.times, (std::vector<float>{0, 1})) << "keys come sorted";
  EXPECT_EQ(move.localRotation.times, (std::vector<float>{1}));
  EXPECT_TRUE(move.localRotation.values[0] == Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(move.localScale.values, (std::vector<Vector3>{{2, 2, 2}}));

  const TimelineTrack& anim = t->tracks[2];
  // Float keys become one curve per parameter, since floats can be eased. The two Forward keys, at
  // 1.5 and 0.2, end up sorted in a single curve.
  ASSERT_EQ(anim.floatParameters.size(), 1u);
  EXPECT_EQ(anim.floatParameters[0].parameter, "Forward");
  EXPECT_EQ(anim.floatParameters[0].curve.times, (std::vector<float>{0.2f, 1.5f}));
  // The trigger, int and bool keys stay single events in one list sorted by time: 0.1, 0.3 and
  // 0.5.
  ASSERT_EQ(anim.parameterKeys.size(), 3u);
  EXPECT_EQ(anim.parameterKeys[0].kind, TimelineParameterKey::Kind::Trigger);
  EXPECT_EQ(anim.parameterKeys[1].kind, TimelineParameterKey::Kind::Int);
  EXPECT_EQ(anim.parameterKeys[1].intValue, 2);
  EXPECT_EQ(anim.parameterKeys[2].boolValue, true);

  const TimelineTrack& sig = t->tracks[3];
  // The track names no target, and that is kept as an empty string rather than refused.
  EXPECT_EQ(sig.target, "");
  EXPECT_EQ(sig.component, "MenuController");
  ASSERT_EQ(sig.signals.size(), 2u);
  EXPECT_EQ(sig.signals[0].call.operation, "Begin");
  // The field that carries the value decides the argument's type: "float" on the marker makes it a
  // Float argument.
  EXPECT_EQ(sig.signals[1].call.argument, OperationCall::Argument::Float);

  const TimelineTrack& value = t->tracks[4];
  EXPECT_EQ(value.type, TimelineTrack::Type::Value);
  EXPECT_EQ(value.operation, "SetAlpha");
  EXPECT_EQ(value.component, "Image");
  EXPECT_EQ(value.ease, TimelineEase::Smooth);
  // Times and values are two parallel lists, so sorting has to move both. The value 0.25 belongs
  // to time 0 although it is written second.
  EXPECT_EQ(value.values.times, (std::vector<float>{0, 1}));
  EXPECT_EQ(value.values.values, (std::vector<float>{0.25f, 1}));
}

// Each case holds a single fault, so the message it gets can only be about that one. A new rule in
// the loader needs a case here with the rest of its JSON valid.
TEST(TimelineLoader, RejectsFaultsWithOneMessageSayingWhere) {
  struct Case {
    const char* json;
    // A part of the expected text, searched for anywhere in the error, so a case can leave out the
    // place in front.
    const char* message;
  };
  // A track is named in the message by its "name" if it has one, as in track "lid", and otherwise
  // by its index, as in track 0. Allowed fields depend on the track's type: "clips" is known to
  // activation tracks but refused on a signal track. Clips may not overlap, so one that ends at
  // 0.6 clashes with one that starts at 0.5.
  const Case cases[] = {
      {R"({"tracks": []})", "test.json: missing field \"duration\""},
      {R"({"duration": -1})", "\"duration\" must not be negative"},
      {R"({"duration": 1, "trakcs": []})", "test.json: unknown field \"trakcs\""},
      {R"({"duration": 1, "tracks": [{"type": "audio"}]})", "track 0: unknown type \"audio\""},
      {R"({"duration": 1, "tracks": [{"name": "lid", "type": "signal", "markers": [{"time": 2, "operation": "X"}]}]})",
       "track \"lid\" marker 0: \"time\" 2 lies outside the timeline (0..1)"},
      {R"({"duration": 1, "tracks": [{"type": "signal", "markers": [{"time": 0.5}]}]})",
       "marker 0: missing field \"operation\""},
      {R"({"duration": 1, "tracks": [{"type": "signal", "markers": []}]})",
       "a signal track needs at least one marker"},
      {R"({"duration": 1, "tracks": [{"type": "signal", "clips": [], "markers": [{"time": 0, "operation": "X"}]}]})",
       "track 0: unknown field \"clips\""},
      {R"({"duration": 1, "tracks": [{"type": "activation", "clips": [{"start": 0.5, "end": 0.2}]}]})",
       "clip 0: \"end\" must come after \"start\""},
      {R"({"duration": 1, "tracks": [{"type": "activation", "clips": [{"start": 0, "end": 0.6}, {"start": 0.5, "end": 1}]}]})",
       "two clips overlap"},
      {R"({"duration": 1, "tracks": [{"type": "activation", "postPlayback": "keep"}]})",
       "unknown \"postPlayback\" \"keep\""},
      {R"({"duration": 1, "tracks": [{"type": "transform", "keys": [{"time": 0}]}]})",
       "key 0: a key sets \"localPosition\", \"localRotation\" or \"localScale\""},
      {R"({"duration": 1, "tracks": [{"type": "transform", "keys": [{"time": 0, "localScale": [1, 1, 1]}, {"time": 0, "localScale": [2, 2, 2]}]}]})",
       "two keys of \"localScale\" at the same time"},
      {R"({"duration": 1, "tracks": [{"type": "transform", "keys": [{"time": 0, "localPosition": [1, 1]}]}]})",
       "field \"localPosition\" must be [x, y, z]"},
      {R"({"duration": 1, "tracks": [{"type": "transform", "ease": "bouncy", "keys": [{"time": 0, "localScale": [1, 1, 1]}]}]})",
       "unknown \"ease\" \"bouncy\""},
      {R"({"duration": 1, "tracks": [{"type": "animator", "keys": [{"time": 0, "parameter": "a", "bool": true, "float": 1}]}]})",
       "a key sets exactly one of"},
      {R"({"duration": 1, "tracks": [{"type": "animator", "keys": [{"time": 0, "parameter": "a", "trigger": false}]}]})",
       "\"trigger\" can only be true"},
      {R"({"duration": 1, "tracks": [{"type": "animator", "keys": [{"time": 0, "parameter": "a", "float": 1}, {"time": 0, "parameter": "a", "float": 2}]}]})",
       "two keys of \"a\" at the same time"},
      {R"({"duration": 1, "tracks": [{"type": "signal", "target": 3, "markers": [{"time": 0, "operation": "X"}]}]})",
       "field \"target\" must be a string"},
      {R"({"duration": 1, "tracks": [{"type": "value", "keys": [{"time": 0, "value": 1}]}]})",
       "missing field \"operation\""},
      {R"({"duration": 1, "tracks": [{"type": "value", "operation": "SetAlpha", "keys": []}]})",
       "a value track needs at least one key"},
      {R"({"duration": 1, "tracks": [{"type": "value", "operation": "SetAlpha", "keys": [{"time": 0.5}]}]})",
       "key 0: missing field \"value\""},
  };
  for (const Case& c : cases) {
    auto timeline = ParseTimeline(c.json, "test.json");
    // Stops the test at the first case that parses, because the lines below read an error that
    // would not exist. The JSON is printed to show which case it was.
    ASSERT_FALSE(timeline) << c.json;
    const std::string error = timeline.error().Text();
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    // The source's name is also kept apart from the text, so a caller can tell the file without
    // searching the message.
    EXPECT_EQ(timeline.error().place, "test.json") << error;
  }
}

TEST(TimelineLoader, EveryAuthoredTimelineLoads) {
  // Built from the source directory given at compile time, so the test does not depend on the
  // folder it is run from. A missing folder makes the iterator throw, which also fails the test.
  std::filesystem::path folder = std::filesystem::path(HUSHTOWN_SOURCE_DIR) / "data" / "timelines";
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    auto loaded = LoadTimelineFile(entry.path().string());
    // A check that does not stop the test, so one run lists all the broken files.
    EXPECT_TRUE(loaded) << loaded.error().Text();
    ++count;
  }
  // Without this the test would pass on a folder that holds no timelines.
  EXPECT_GT(count, 0);
}
