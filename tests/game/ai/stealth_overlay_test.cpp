// The stealth overlay over characters in a world built in code: each one's
// state word over its head, its view cone as its eyes have it now, its path and
// destination, the rings of the noises they heard, and nothing while hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai_world_fixture.h"
#include "engine/core/debug_draw.h"
#include "game/ai/ai_raycaster.h"
#include "game/ai/stealth_overlay.h"

namespace game {
namespace {

using engine::DebugLabel;
using engine::DebugLine;

// Drawing is checked at two levels. Most tests call the overlay's static collecting functions,
// which fill plain vectors of lines and labels, and then count the pieces whose ends match an
// expected shape. The others drive the live component: noises go in through the shared knowledge,
// frames pass, and the kept noises or the world's sink are read. Only the sink depends on the
// global visible switch, so collecting works while the overlay is hidden.
class Overlay : public ControllerTest {
 protected:
  Overlay() { overlay = Make("StealthOverlay")->AddComponent<StealthOverlay>(); }
  // The switch is global, so a test that showed the overlay must not leave it on for the next one.
  ~Overlay() override { engine::DebugDraw::visible(false); }
  // A character with eyes 1.6 m up, looking along +z.
  AI_Controller* Watcher(const std::string& name, Vector3 at, AI_Type type = AI_Type::Enemy) {
    GameObject* go = Make(name);
    // Kept inactive while it is put together, so the eye, the ID and the type are in place when it
    // is switched on.
    go->SetActive(false);
    go->transform().position(at);
    Make("RayEmiter", go)->transform().localPosition(Vector3(0, 1.6f, 0));
    // With no speed the character stays where it was put, and the expected positions hold after a
    // step.
    go->AddComponent<engine::NavMeshAgent>()->speed = 0;
    go->AddComponent<engine::CharacterMotor>();
    auto* c = go->AddComponent<AI_Controller>();
    c->ID = name + ".id";
    c->aiType = type;
    go->AddComponent<AI_Raycaster>();
    go->SetActive(true);
    Step();
    return c;
  }
  struct Drawn {
    std::vector<DebugLine> lines;
    std::vector<DebugLabel> labels;
  };
  static Drawn Of(const AI_Controller& c) {
    Drawn d;
    StealthOverlay::CollectCharacter(c, d.lines, d.labels);
    return d;
  }
  // Counts starting ends only. A cone's right edge runs back to the eye and is not counted, so a
  // cone gives 1 and a full circle 0.
  static int LinesFrom(const Drawn& d, Vector3 p) {
    return static_cast<int>(std::count_if(d.lines.begin(), d.lines.end(), [p](const DebugLine& l) {
      return Vector3::Distance(l.from, p) < 1e-3f;
    }));
  }
  // Lines whose both ends lie `radius` from `center` (a ring round it).
  static int RingPieces(const Drawn& d, Vector3 center, float radius) {
    // Asking for both ends leaves out a cone's edges, which have one end at the center.
    return static_cast<int>(std::count_if(d.lines.begin(), d.lines.end(), [&](const DebugLine& l) {
      return std::abs(Vector3::Distance(l.from, center) - radius) < 1e-3f &&
             std::abs(Vector3::Distance(l.to, center) - radius) < 1e-3f;
    }));
  }
  StealthOverlay* overlay = nullptr;
};

TEST_F(Overlay, AGuardsStateStandsOverItsHeadAndChangesWithIt) {
  AI_Controller* guard = Watcher("Guard", Vector3(0, 0, 10));
  struct Case {
    AI_State state;
    const char* word;
  };
  for (Case c : {Case{AI_State::Wait, "Wait"}, Case{AI_State::Seek, "Seek"},
                 Case{AI_State::Pursuit, "Pursuit"}, Case{AI_State::Run, "Run"}}) {
    guard->StateChanger(c.state);
    // Collected with no frame in between, so the word must come from the state as it is now.
    Drawn d = Of(*guard);
    ASSERT_EQ(d.labels.size(), 1u);
    EXPECT_EQ(d.labels[0].text, c.word);
    EXPECT_EQ(d.labels[0].position, Vector3(0, 2.2f, 10));
  }
}

TEST_F(Overlay, TheConeIsTheEyesConeNowNarrowOnPatrolAllRoundInAPursuit) {
  AI_Controller* guard = Watcher("Guard", Vector3(0, 0, 10));
  const Vector3 eye(0, 0.05f, 10);  // the cone lies on the floor under the eye
  Drawn patrol = Of(*guard);
  EXPECT_EQ(LinesFrom(patrol, eye), 1) << "the left edge leaves the eye";
  EXPECT_GE(RingPieces(patrol, eye, 50), 14) << "the arc at the 50 m range";
  guard->StateChanger(AI_State::Pursuit);
  Drawn pursuit = Of(*guard);
  EXPECT_EQ(LinesFrom(pursuit, eye), 0) << "no edges: a full circle";
  EXPECT_EQ(RingPieces(pursuit, eye, 50), 32);
  // Changed on the eyes directly and collected again at once, so a range remembered from an
  // earlier drawing would fail.
  guard->GetComponent<AI_Raycaster>()->detectionDistance = 12;
  EXPECT_EQ(RingPieces(Of(*guard), eye, 12), 32) << "the range in force";
}

TEST_F(Overlay, AFriendShowsItsStateButNoCone) {
  AI_Controller* friendly = Watcher("Friend", Vector3(3, 0, 10), AI_Type::Friend);
  Drawn d = Of(*friendly);
  EXPECT_EQ(d.labels.size(), 1u);
  EXPECT_EQ(LinesFrom(d, Vector3(3, 0.05f, 10)), 0);
  EXPECT_EQ(RingPieces(d, Vector3(3, 0.05f, 10), 50), 0);
}

TEST_F(Overlay, TheDestinationIsRingedAndThePathLeadsThere) {
  AI_Controller* guard = Watcher("Guard", Vector3(0, 0, 10));
  guard->StateChanger(AI_State::Walk, Vector3(6, 0, 14));
  const Vector3 destination = guard->agent->destination();
  // The agent may settle on a point near the one asked for, so the ring is looked for round the
  // agent's own destination.
  ASSERT_LT(Vector3::Distance(destination, Vector3(6, 0, 14)), 0.5f);
  Drawn d = Of(*guard);
  EXPECT_EQ(RingPieces(d, destination, 0.3f), 12);
  const auto& corners = guard->agent->path().corners;
  // With a single corner the final count would be 0 on both sides and prove nothing.
  ASSERT_GE(corners.size(), 2u);
  int pathPieces = 0;
  // Each pair of neighbouring corners must appear as one line with exactly those ends, so three
  // corners need two lines.
  for (size_t i = 1; i < corners.size(); ++i)
    pathPieces += std::count_if(d.lines.begin(), d.lines.end(), [&](const DebugLine& l) {
      return l.from == corners[i - 1] && l.to == corners[i];
    });
  EXPECT_EQ(pathPieces, static_cast<int>(corners.size()) - 1);
}

TEST_F(Overlay, AHeardNoiseIsARingAsWideAsItWasLoudFadingOverASecond) {
  struct Case {
    float loudness, age, radius, alpha;
    const char* label;
  };
  // The radius is five times the loudness and the alpha is one minus the age: 0.6 gives 3, and
  // after 0.5 s the alpha is 0.5. A loudness of 0.01 would give 0.05 and is raised to 0.15.
  const Case cases[] = {
      {0.6f, 0, 3, 1, "0.60"},
      {0.6f, 0.5f, 3, 0.5f, "0.60"},
      {1, 0.25f, 5, 0.75f, "1.00"},
      {0.01f, 0, 0.15f, 1, "0.01"},  // the smallest ring still shows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loudness << " at " << c.age << " s");
    Drawn d;
    StealthOverlay::CollectNoise(Noise(c.loudness, Vector3(2, 0, 3)), c.age, d.lines, d.labels);
    EXPECT_EQ(RingPieces(d, Vector3(2, 0, 3), c.radius), 24);
    for (const DebugLine& l : d.lines) EXPECT_FLOAT_EQ(l.color.a, c.alpha);
    ASSERT_EQ(d.labels.size(), 1u);
    EXPECT_EQ(d.labels[0].text, c.label);
  }
  Drawn gone;
  // Full loudness, so only the age can be the reason nothing is drawn; exactly one second already
  // counts as gone.
  StealthOverlay::CollectNoise(Noise(1, Vector3()), 1.0f, gone.lines, gone.labels);
  EXPECT_TRUE(gone.lines.empty() && gone.labels.empty());
}

TEST_F(Overlay, OnlyTheNoisesTheCharactersHeardAreKeptAndForASecond) {
  data().noise(Noise(0.8f, Vector3(1, 0, 1)));  // outdoors: nobody heard it
  EXPECT_TRUE(overlay->recentNoises().empty());
  TriggerReactionController::playerIndoor = true;
  data().noise(Noise(0.8f, Vector3(1, 0, 1)));
  ASSERT_EQ(overlay->recentNoises().size(), 1u);
  // 0.9 s and then 1.1 s in all lie on either side of the one second limit, with room for the
  // length of a frame. The overlay stays hidden here, so old noises are dropped without being
  // drawn.
  StepSeconds(0.9);
  EXPECT_EQ(overlay->recentNoises().size(), 1u);
  StepSeconds(0.2);
  EXPECT_TRUE(overlay->recentNoises().empty());
}

TEST_F(Overlay, ShownTheOverlayReachesTheSinkAndHiddenNothingDoes) {
  Watcher("Guard", Vector3(0, 0, 10));
  TriggerReactionController::playerIndoor = true;
  data().noise(Noise(0.5f, Vector3(1, 0, 1)));
  auto& sink = world.GetService<engine::DebugDrawSink>();
  Step();
  // The guard and the noise are both there to draw, so the zero is due to the switch alone.
  EXPECT_EQ(sink.lineCount(), 0u);
  engine::DebugDraw::visible(true);
  Step();
  EXPECT_GT(sink.lineCount(), 20u);
  std::vector<DebugLabel> labels;
  // The labels are searched by word, as the guard's state and the noise's loudness may come in
  // either order.
  sink.DrainLabels(labels);
  std::vector<std::string> words;
  for (const DebugLabel& l : labels) words.push_back(l.text);
  EXPECT_NE(std::find(words.begin(), words.end(), "Wait"), words.end());
  EXPECT_NE(std::find(words.begin(), words.end(), "0.50"), words.end());
}

TEST_F(Overlay, AnOverlayAuthoredToOpenOnStartOpensIt) {
  GameObject* go = Make("Opened");
  go->SetActive(false);
  // Set while the object is inactive, so the choice is made before the component first runs.
  go->AddComponent<StealthOverlay>()->openOnStart = true;
  go->SetActive(true);
  // Activation alone does not open the overlay; that happens in the frame that follows.
  EXPECT_FALSE(engine::DebugDraw::visible());
  Step();
  EXPECT_TRUE(engine::DebugDraw::visible());
}

}  // namespace
}  // namespace game
