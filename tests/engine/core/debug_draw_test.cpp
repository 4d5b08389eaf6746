/*
 * Drives the debug overlay through its static DebugDraw calls and reads the result back from the
 * sink, with the test in the renderer's place. Lines and text come out through Drain and labels
 * through DrainLabels, so a test decides in which frame, if any, drawing happens. What is
 * submitted while the overlay is hidden is not kept, so a test that expects output has to make it
 * visible first. World steps between submitting and draining show how long each kind of item
 * waits.
 */
#include "engine/core/debug_draw.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/world_fixture.h"

namespace {

using engine::DebugDraw;
using engine::DebugDrawSink;
using engine::DebugLine;
using engine::Vector3;

class DebugDrawTest : public testing_support::WorldTest {
 protected:
  DebugDrawSink& sink() { return world.GetService<DebugDrawSink>(); }
  // What a renderer drawing now would get.
  std::vector<DebugLine> DrawNow(std::vector<std::string>* text = nullptr) {
    // Both lists start empty on each call, so a count is what this one drain handed over, not a
    // running total.
    std::vector<DebugLine> lines;
    std::vector<std::string> words;
    sink().Drain(lines, words);
    if (text) *text = words;
    return lines;
  }
};

TEST_F(DebugDrawTest, NothingIsKeptWhileTheOverlayIsHidden) {
  DebugDraw::Line({0, 0, 0}, {1, 0, 0});
  DebugDraw::Text("hidden");
  EXPECT_FALSE(DebugDraw::visible());
  EXPECT_EQ(sink().lineCount(), 0u);
  std::vector<std::string> text;
  EXPECT_TRUE(DrawNow(&text).empty());
  EXPECT_TRUE(text.empty());
}

TEST_F(DebugDrawTest, TheRendererGetsLinesWithTheirColourAndTextOnce) {
  DebugDraw::visible(true);
  DebugDraw::Line({0, 0, 0}, {1, 2, 3}, engine::Color::red(), 0, false);
  DebugDraw::Text("Guard: searching");
  std::vector<std::string> text;
  std::vector<DebugLine> lines = DrawNow(&text);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].to.y, 2);
  EXPECT_EQ(lines[0].color, engine::Color::red());
  EXPECT_FALSE(lines[0].depthTest);
  EXPECT_EQ(text, std::vector<std::string>{"Guard: searching"});
  // Drawing again in the same frame shows the line again, the text only once.
  EXPECT_EQ(DrawNow(&text).size(), 1u);
  EXPECT_TRUE(text.empty());
}

TEST_F(DebugDrawTest, LinesLastTheirSecondsOfGameTime) {
  DebugDraw::visible(true);
  // Both lines show in the first drain; after one frame only this one is left, as its half second
  // is not yet used up.
  DebugDraw::Line({0, 0, 0}, {1, 0, 0}, engine::Color::white(), 0.5f);
  DebugDraw::Line({0, 0, 0}, {0, 1, 0});  // this frame only
  EXPECT_EQ(DrawNow().size(), 2u);
  Step();
  EXPECT_EQ(DrawNow().size(), 1u);
  StepSeconds(0.6);
  // The line is past its 0.5 s by now, but this drain is not checked: the test only asks that the
  // line is gone one frame later.
  DrawNow();
  Step();
  EXPECT_TRUE(DrawNow().empty());
}

TEST_F(DebugDrawTest, ALineDrawnAfterTheRendererShowsNextFrameAndNothingPilesUpWithoutOne) {
  DebugDraw::visible(true);
  DebugDraw::Line({0, 0, 0}, {1, 0, 0});
  DebugDraw::Text("late");
  Step();  // nobody drew this frame
  std::vector<std::string> text;
  EXPECT_EQ(DrawNow(&text).size(), 1u);
  EXPECT_EQ(text.size(), 1u);
  // With no renderer at all, a source drawing every frame keeps at most two frames' worth.
  for (int frame = 0; frame < 10; ++frame) {
    // Five lines a frame make 50 over the loop. Two frames' worth is the 10 allowed below, and
    // likewise two of the ten texts.
    for (int i = 0; i < 5; ++i) DebugDraw::Line({0, 0, 0}, {1, 0, 0});
    DebugDraw::Text("every frame");
    Step();
  }
  EXPECT_LE(sink().lineCount(), 10u);
  DrawNow(&text);
  EXPECT_LE(text.size(), 2u);
}

TEST_F(DebugDrawTest, HidingTheOverlayDropsWhatWaits) {
  DebugDraw::visible(true);
  // Ten seconds far outlast this test, in which no time passes, so only hiding the overlay can
  // have removed the line.
  DebugDraw::Line({0, 0, 0}, {1, 0, 0}, engine::Color::white(), 10);
  DebugDraw::visible(false);
  DebugDraw::visible(true);
  EXPECT_TRUE(DrawNow().empty());
}

TEST_F(DebugDrawTest, LabelsAreKeptOnlyWhileShownAndLastUntilDrawnOnce) {
  DebugDraw::Label({1, 2, 3}, "hidden");
  std::vector<engine::DebugLabel> labels;
  sink().DrainLabels(labels);
  EXPECT_TRUE(labels.empty());

  DebugDraw::visible(true);
  DebugDraw::Label({1, 2, 3}, "Pursuit", engine::Color::red());
  Step();  // not drawn in its frame: it waits one more
  sink().DrainLabels(labels);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "Pursuit");
  EXPECT_EQ(labels[0].position, Vector3(1, 2, 3));
  EXPECT_EQ(labels[0].color, engine::Color::red());
  // Emptied by hand, so the check below sees only what the second drain adds.
  labels.clear();
  sink().DrainLabels(labels);
  EXPECT_TRUE(labels.empty()) << "drawn once, gone";

  DebugDraw::Label({0, 0, 0}, "never drawn");
  // One step more than the label above was given, which takes this one past its extra frame of
  // waiting.
  Step(2);
  sink().DrainLabels(labels);
  EXPECT_TRUE(labels.empty()) << "nothing piles up without a renderer";
  DebugDraw::Label({0, 0, 0}, "dropped when hidden");
  DebugDraw::visible(false);
  DebugDraw::visible(true);
  sink().DrainLabels(labels);
  EXPECT_TRUE(labels.empty());
}

}  // namespace
