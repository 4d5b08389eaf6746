/*
 * Checks the time arithmetic of timelines without a world or components. Sampling turns a time
 * into a curve's value or a clip's on or off state. The playhead turns frame lengths into spans of
 * timeline time, with flags for the start, the wrap and the end. It keeps its time and state from
 * one Advance to the next, so the checks in a playhead test depend on the order of the calls
 * before them.
 */
#include <gtest/gtest.h>

#include "anim_test_assets.h"
#include "engine/anim/timeline_playhead.h"
#include "engine/anim/timeline_sampling.h"

using namespace engine;

TEST(TimelineSampling, CurvesHoldOutsideTheirKeysAndEaseBetween) {
  // The keys lie at times 1 and 3, so time 2 is halfway and times 0 and 9 fall outside.
  TimelineCurve<Vector3> c{{1, 3}, {{0, 0, 0}, {2, 4, 0}}};
  struct Case {
    TimelineEase ease;
    float time;
    Vector3 expected;
  };
  // Step keeps the earlier value until the next key's time is reached. Smooth at 1.5 is a quarter
  // of the way: 3 * 0.0625 - 2 * 0.015625 = 0.15625, which gives 0.3125 of 2 and 0.625 of 4.
  const Case cases[] = {
      {TimelineEase::Linear, 0, {0, 0, 0}},
      {TimelineEase::Linear, 2, {1, 2, 0}},
      {TimelineEase::Linear, 9, {2, 4, 0}},
      {TimelineEase::Step, 2.9f, {0, 0, 0}},
      {TimelineEase::Step, 3, {2, 4, 0}},
      {TimelineEase::Smooth, 2, {1, 2, 0}},
      {TimelineEase::Smooth, 1.5f, {0.3125f, 0.625f, 0}},
  };
  for (const Case& k : cases) {
    Vector3 v = SampleCurve(c, k.time, k.ease);
    EXPECT_NEAR(v.x, k.expected.x, 1e-5f) << k.time;
    EXPECT_NEAR(v.y, k.expected.y, 1e-5f) << k.time;
  }
  TimelineCurve<Quaternion> r{{0, 1}, {Quaternion::identity(), Quaternion::Euler(0, 90, 0)}};
  EXPECT_TRUE(SampleCurve(r, 0.5f, TimelineEase::Linear) == Quaternion::Euler(0, 45, 0));
  TimelineCurve<float> f{{0}, {5}};
  EXPECT_EQ(SampleCurve(f, 3), 5.0f) << "a single key holds";
}

// A clip includes its start and excludes its end, so 0.2 is on and 0.4 is off. A clip that ends
// with the timeline is the exception, since a held timeline would otherwise switch its object off.
TEST(TimelineSampling, ActivationCoversClipsAndTheHeldEnd) {
  TimelineTrack t;
  t.clips = {{0.2f, 0.4f}, {0.6f, 1.0f}};
  EXPECT_FALSE(ActivationAt(t, 0.1f, 1));
  EXPECT_TRUE(ActivationAt(t, 0.2f, 1));
  EXPECT_FALSE(ActivationAt(t, 0.4f, 1));
  EXPECT_TRUE(ActivationAt(t, 1.0f, 1)) << "a clip up to the end covers the end";
}

TEST(TimelinePlayhead, PlaysPausesStopsAndFinishesByWrapMode) {
  TimelinePlayhead h;
  EXPECT_FALSE(h.Advance(0.1, 1, DirectorWrapMode::None).evaluate) << "not playing";
  h.Play();
  auto s = h.Advance(0.25, 1, DirectorWrapMode::None);
  EXPECT_TRUE(s.evaluate);
  EXPECT_TRUE(s.includeFrom) << "the first span includes time 0";
  EXPECT_EQ(s.from, 0);
  EXPECT_EQ(s.to, 0.25);
  h.Pause();
  EXPECT_FALSE(h.playing());
  // A paused playhead drops the frame's time, so the next span starts at 0.25 and not at 0.5.
  EXPECT_FALSE(h.Advance(0.25, 1, DirectorWrapMode::None).evaluate);
  h.Play();
  s = h.Advance(0.25, 1, DirectorWrapMode::None);
  EXPECT_FALSE(s.includeFrom) << "resuming goes on from the pause";
  EXPECT_EQ(s.from, 0.25);
  h.Play();  // while playing: nothing changes
  EXPECT_EQ(h.time(), 0.5);
  // 0.5 + 0.75 would be 1.25. The span ends at 1.0, and the playhead goes back to 0 so that the
  // next Play starts over.
  s = h.Advance(0.75, 1, DirectorWrapMode::None);
  EXPECT_EQ(s.to, 1.0) << "clamped to the end";
  EXPECT_TRUE(s.finished);
  EXPECT_FALSE(h.playing());
  EXPECT_EQ(h.time(), 0);

  h.Play();
  // Six steps of 0.2 come to 1.2, past the end, so the last span starts and ends at 1.0.
  for (int i = 0; i < 6; ++i) s = h.Advance(0.2, 1, DirectorWrapMode::Hold);
  EXPECT_TRUE(h.playing()) << "hold keeps playing at the end";
  EXPECT_FALSE(s.finished);
  EXPECT_EQ(s.from, 1.0);
  EXPECT_EQ(s.to, 1.0);
  h.Stop();
  EXPECT_FALSE(h.playing());
  EXPECT_EQ(h.time(), 0);
}

// 1/60 has no exact binary form, so a plain sum of sixty steps may miss 1.0 by a rounding error.
// The end must still come on frame 60, and a marker at 1.0 must lie in the last span.
TEST(TimelinePlayhead, SixtyFramesReachAOneSecondEndExactly) {
  TimelinePlayhead h;
  h.Play();
  TimelinePlayhead::Span s;
  int frames = 0;
  while (h.playing() && frames < 100) {
    s = h.Advance(1.0 / 60, 1, DirectorWrapMode::None);
    ++frames;
  }
  EXPECT_EQ(frames, 60);
  EXPECT_TRUE(Reached(1.0f, s.from, s.to, s.includeFrom));
}

TEST(TimelinePlayhead, LoopStartsOverAndSaysWhereTheNextPassBegins) {
  TimelinePlayhead h;
  h.Play();
  auto s = h.Advance(0.75, 1, DirectorWrapMode::Loop);
  EXPECT_FALSE(s.wrapped);
  // 0.75 + 0.5 passes the end by 0.25. The span covers the rest of the old pass, up to 1.0, and
  // loopTo says how far the new pass has come.
  s = h.Advance(0.5, 1, DirectorWrapMode::Loop);
  EXPECT_TRUE(s.wrapped);
  EXPECT_EQ(s.from, 0.75);
  EXPECT_EQ(s.to, 1.0);
  EXPECT_NEAR(s.loopTo, 0.25, 1e-9);
  EXPECT_TRUE(h.playing());
  EXPECT_NEAR(h.time(), 0.25, 1e-9);
  // 0.25 + 3.5 = 3.75, so whole passes fall away and 0.75 of the current one remains.
  s = h.Advance(3.5, 1, DirectorWrapMode::Loop);  // passes skipped in one long step
  EXPECT_TRUE(s.wrapped);
  EXPECT_NEAR(s.loopTo, 0.75, 1e-9);
  TimelinePlayhead zero;
  zero.Play();
  s = zero.Advance(0.1, 0, DirectorWrapMode::Loop);
  EXPECT_FALSE(s.wrapped) << "an empty timeline cannot loop";
}
